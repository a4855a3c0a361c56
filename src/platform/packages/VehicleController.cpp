#include "platform/packages/VehicleController.h"

#include "platform/core/Engine.h"
#include "platform/packages/CameraPullIn.h"
#include "platform/packages/TouchControls.h"
#include "platform/packages/WholeInView.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/view/Camera.h"

#include <algorithm>
#include <cmath>

namespace rf {
namespace {
unsigned long long gEnableSerial = 0;
constexpr float kGravity = 9.81f;
}  // namespace

void TouchPedal::Start() {
    if (auto* button = GetComponent<Button>()) {
        Ref<TouchPedal> self(this);
        button->AddPointerDownListener([self] {
            if (auto* live = self.Get()) live->SetPressed(true);
        });
        button->AddPointerUpListener([self] {
            if (auto* live = self.Get()) live->SetPressed(false);
        });
    }
}

VehicleController* VehicleController::Active() {
    VehicleController* best = nullptr;
    Engine::Current().ForEachLiveComponent([&](Component& c) {
        if (auto* v = dynamic_cast<VehicleController*>(&c))
            if (!best || v->serial_ > best->serial_) best = v;
    });
    return best;
}

void VehicleController::OnEnable() { serial_ = ++gEnableSerial; }

float VehicleController::forwardSpeed() const {
    auto* body = GetComponent<Rigidbody>();
    return body ? glm::dot(body->velocity(), transform().forward()) : 0.f;
}

void VehicleController::Update() {
    const float v = CrossPlatformInput::GetAxis("Vertical");
    const bool gas = (gasPedal && gasPedal->pressed) || v > 0.f;
    braking_ = (brakePedal && brakePedal->pressed) || v < 0.f;
    throttle_ = gas ? std::max(v, (gasPedal && gasPedal->pressed) ? 1.f : 0.f) : 0.f;
    steering_ = std::clamp(CrossPlatformInput::GetAxis("Horizontal"), -1.f, 1.f);
}

void VehicleController::FixedUpdate() {
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body || body->isKinematic()) return;
    const float dt = Time::deltaTime();
    const float m = body->mass();
    const glm::vec3 up = transform().up();
    const glm::vec3 forward = transform().forward();
    const glm::vec3 right = transform().right();
    glm::vec3 velocity = body->velocity();

    // Springs: each grounded wheel carries a quarter of the weight at rest.
    grounded_ = 0;
    const float stiffness = m * kGravity / 4.f / suspensionTravel;
    const float damper = 2.f * std::sqrt(stiffness * m / 4.f);
    float lift = 0.f;
    for (const glm::vec3& point : wheelPoints) {
        RaycastHit hit;
        const glm::vec3 from = transform().TransformPoint(point);
        if (!Physics::Raycast(from, -up, hit, suspensionReach, kAllLayers, QueryTriggers::Ignore))
            continue;
        if (hit.collider && hit.collider->attachedRigidbody() == body) continue;
        ++grounded_;
        const float compression = suspensionReach - hit.distance;
        lift += std::max(0.f, stiffness * compression - damper * velocity.y);
    }
    body->AddForce(glm::vec3(0, lift, 0));
    if (grounded_ == 0) return;
    const float share = static_cast<float>(grounded_) / 4.f;

    float along = glm::dot(velocity, forward);
    float drive = 0.f;
    if (throttle_ > 0.f && along < maxSpeed) drive += motorForce * throttle_;
    if (braking_) drive -= along > 0.5f ? brakeForce : (along > -maxSpeed * 0.3f ? reverseForce : 0.f);
    if (throttle_ == 0.f && !braking_) drive -= along * 0.4f;  // rolling resistance
    along += drive * share * dt;
    float sideways = glm::dot(velocity, right);
    sideways *= std::max(0.f, 1.f - grip * share * dt);
    velocity = forward * along + right * sideways + glm::vec3(0, velocity.y, 0);
    body->SetVelocity(velocity);

    const float turning = std::clamp(along / fullTurnSpeed, -1.f, 1.f);
    glm::vec3 spin = body->angularVelocity();
    spin.y = steering_ * turnRate * turning;
    body->SetAngularVelocity(spin);
}

Transform* VehicleCamera::Following() const {
    if (target && target->gameObject().activeInHierarchy()) return target.Get();
    VehicleController* active = VehicleController::Active();
    return active ? &active->transform() : nullptr;
}

glm::vec3 VehicleCamera::LiftedOverScenery(glm::vec3 focus, glm::vec3 back, const Transform* own) {
    // The plain place, raised by `lift` degrees about the focus along its arc.
    const float arm = std::hypot(TPSDistance, TPSHeight - TPSOffsetY);
    const float plain = glm::degrees(std::atan2(TPSHeight - TPSOffsetY, TPSDistance));
    auto place = [&](float lift) {
        const float pitch = glm::radians(std::min(plain + lift, kHighestView));
        return focus + back * (arm * std::cos(pitch)) + glm::vec3(0, arm * std::sin(pitch), 0);
    };
    // The least raise, in steps, that sees the car past the scenery.
    // Seen past from the focus and from low on the car: a view that just clears a
    // roof's edge from the focus still loses the car's body behind it.
    const glm::vec3 low = focus - glm::vec3(0, 0.8f * TPSOffsetY, 0);
    auto blocked = [&](glm::vec3 to) {
        RaycastHit hit;
        return CameraPullIn::SceneryBetween(focus, to, own, hit) || CameraPullIn::SceneryBetween(low, to, own, hit);
    };
    float needed = 0.f;
    if (blocked(place(0.f))) {
        needed = kHighestView - plain;
        for (float lift = kLiftStep; lift < kHighestView - plain; lift += kLiftStep)
            if (!blocked(place(lift))) {
                needed = lift;
                break;
            }
    }
    // Up at once, down slowly, so a lamp post passing by does not make the view bob.
    if (needed > lift_) lift_ = needed;
    else lift_ += (needed - lift_) * std::clamp(Time::deltaTime() * 1.5f, 0.f, 1.f);
    return place(lift_ < 0.01f ? 0.f : lift_);
}

void VehicleCamera::LateUpdate() {
    Transform* followed = Following();
    if (!followed) return;
    glm::vec3 back = -followed->forward();
    back.y = 0.f;
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : glm::vec3(0, 0, -1);
    const glm::vec3 focus = followed->position() + glm::vec3(0, TPSOffsetY, 0);
    const Transform* own = &followed->root();
    const glm::vec3 wanted = LiftedOverScenery(focus, back, own);
    const float t = std::clamp(damping * Time::deltaTime(), 0.f, 1.f);
    glm::vec3 at = glm::mix(transform().position(), wanted, t);
    // A wall between the car and its wanted place (one that no raise of the view sees
    // past) pulls the camera in to it; a wall between the car and where the camera is
    // on its way from (a turn beside a building, the form's view before) is jumped
    // past to the wanted place.
    bool pulled = false;
    const glm::vec3 clear = CameraPullIn::PulledIn(focus, wanted, own, wallMargin, &pulled);
    RaycastHit hit;
    if (pulled) {
        // Eased in from further out, snapped in from nearer the car than the wall.
        const bool outside = glm::distance(at, focus) > glm::distance(clear, focus);
        if (outside || CameraPullIn::SceneryBetween(focus, at, own, hit)) at = clear;
    } else if (CameraPullIn::SceneryBetween(focus, at, own, hit) ||
               CameraPullIn::SceneryBetween(followed->position(), at, own, hit)) {
        at = wanted;
    }
    Camera* camera = GetComponent<Camera>();
    if (camera) {
        float speed = 0.f;
        if (auto* body = followed->gameObject().GetComponent<Rigidbody>()) speed = body->speed();
        const float k = std::clamp(speed / std::max(fovSpeed, 0.1f), 0.f, 1.f);
        camera->fieldOfView = minimumFOV + (maximumFOV - minimumFOV) * k;
    }
    // Too near to see the whole vehicle (come in from another form's view, pulled in
    // to a wall): back along the line to the focus, where that is clear.
    glm::vec3 low, high;
    const float near = glm::distance(at, focus);
    if (near > 1e-4f && WholeInView::DrawnBounds(*own, low, high)) {
        const glm::vec3 direction = (at - focus) / near;
        const glm::vec3 back = focus + direction * WholeInView::DistanceToSee(
                                                       camera, focus, direction, low, high, 0.f);
        if (glm::distance(back, focus) > near &&
            !CameraPullIn::SceneryBetween(focus, back, own, hit) &&
            !CameraPullIn::SceneryBetween(followed->position(), back, own, hit))
            at = back;
    }
    transform().SetPosition(at);
    if (glm::distance(at, focus) > 1e-4f) transform().LookAt(focus);

    // Lines to the vehicle low, at the point looked at and above it.
    const glm::vec3 base = followed->position();
    const glm::vec3 points[] = {base + glm::vec3(0, 0.3f * TPSOffsetY, 0), focus,
                                base + glm::vec3(0, 1.6f * TPSOffsetY, 0)};
    fade_.layers = fadeLayers;
    fade_.alpha = fadeAlpha;
    fade_.Update(at, points);
}

void VehicleCamera::OnDisable() { fade_.Restore(); }

}  // namespace rf
