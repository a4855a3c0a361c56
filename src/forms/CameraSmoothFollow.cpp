#include "forms/CameraSmoothFollow.h"

#include "forms/CamStats.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputFrame.h"
#include "platform/packages/CameraPullIn.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"
#include "platform/ui/UiPointer.h"
#include "platform/view/Camera.h"
#include "platform/view/Screen.h"

#include <algorithm>
#include <cmath>

namespace rf {
namespace {
// The rotation whose forward is `dir` and whose up leans toward `up`.
glm::quat LookRotation(glm::vec3 dir, glm::vec3 up) {
    dir = glm::normalize(dir);
    glm::vec3 side = glm::cross(up, dir);
    if (glm::dot(side, side) < 1e-12f) side = glm::cross(glm::vec3(0, 0, -1), dir);
    side = glm::normalize(side);
    return glm::quat_cast(glm::mat3(side, glm::cross(dir, side), dir));
}

// From `from` toward `to` by the fraction `t`, around `focus` rather than straight:
// the heading about the focus, the distance across and the height each eased, so a
// form turning on the spot keeps the camera at its distance instead of drawing it in
// across the circle.
glm::vec3 EasedAround(glm::vec3 focus, glm::vec3 from, glm::vec3 to, float t) {
    const glm::vec2 a{from.x - focus.x, from.z - focus.z}, b{to.x - focus.x, to.z - focus.z};
    const float ra = glm::length(a), rb = glm::length(b);
    if (ra < 1e-3f || rb < 1e-3f) return glm::mix(from, to, t);
    const float angleA = std::atan2(a.y, a.x);
    const float turn = std::remainder(std::atan2(b.y, b.x) - angleA, 2.f * glm::pi<float>());
    const float angle = angleA + turn * t;
    const float r = ra + (rb - ra) * t;
    return {focus.x + r * std::cos(angle), from.y + (to.y - from.y) * t, focus.z + r * std::sin(angle)};
}

// The heading of a transform in degrees: 0 facing +Z, growing toward +X.
float Heading(const Transform& t) {
    const glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}
}  // namespace

void CameraSmoothFollow::OnEnable() {
    haveTargetYaw_ = false;
    if (takeOverView) TakeOverView();
    followStats = target ? target->gameObject().GetComponent<CamStats>() : nullptr;
    if (!followStats) return;
    distance = followStats->distance;
    height = followStats->height;
    damping = followStats->heightDamping;
}

void CameraSmoothFollow::TakeOverView() {
    Camera::allCameras(cameras_);
    for (Camera* other : cameras_) {
        if (&other->gameObject() == &gameObject()) continue;
        // From where that view was, turned to this camera's own focus at once: the
        // other camera may have looked elsewhere (ahead of a flying dragon).
        glm::vec3 from = other->transform().position();
        // Not from behind a wall (the car camera does not pull in): from the wanted place.
        RaycastHit hit;
        if (target && liftOverScenery && Blocked(Focus(), from, hit)) from = WantedPosition();
        const glm::vec3 toFocus = Focus() - from;
        transform().SetPositionAndRotation(
            from, glm::length(toFocus) > 1e-4f && target ? LookRotation(toFocus, target->up())
                                                          : other->transform().rotation());
        return;
    }
    // Nothing else shown: straight to its place, and again at its first step, as on
    // the level's first view the target may still be on its way to its start point.
    placeAtFirstStep_ = true;
    if (!target) return;
    const glm::vec3 wanted = WantedPosition();
    const glm::vec3 toFocus = Focus() - wanted;
    if (glm::length(toFocus) > 1e-4f)
        transform().SetPositionAndRotation(wanted, LookRotation(toFocus, target->up()));
}

glm::vec3 CameraSmoothFollow::WantedPosition() const {
    const float side = followBehind ? -1.f : 1.f;
    const glm::quat orbit = glm::angleAxis(glm::radians(orbitYaw), glm::vec3(0, 1, 0)) *
                            glm::angleAxis(glm::radians(-side * orbitPitch), glm::vec3(1, 0, 0));
    return target->TransformPoint(orbit * glm::vec3(0.f, height, side * distance));
}

void CameraSmoothFollow::OnDisable() { RestoreFaded(); }

glm::vec3 CameraSmoothFollow::Focus() const {
    if (!target) return transform().position();
    return target->position() + target->up() * focusHeight;
}

glm::vec2 CameraSmoothFollow::FingerLook() {
    glm::vec2 drag{0.f};
    bool stillDown = false;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        if (fingerLooking_ && touch.fingerId == lookFinger_) {
            stillDown = touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
            // The settings' touch sensitivity quickens the look as it does the joystick.
            drag = touch.deltaPosition * Input::touchSensitivity();
        } else if (!fingerLooking_ && touch.phase == TouchPhase::Began &&
                   touch.position.x > 0.5f * static_cast<float>(Screen::width()) &&
                   !UiPointer::ButtonAt(UiPointer::ScreenToReference(touch.position))) {
            lookFinger_ = touch.fingerId;
            stillDown = true;
        }
    }
    fingerLooking_ = stillDown;
    return drag;
}

void CameraSmoothFollow::Update() {
    const glm::vec2 drag = FingerLook();
    if (Time::timeScale() == 0.f) return;
    const float lookX = Input::GetAxis("Mouse X") * orbitDegreesPerLook + drag.x * orbitDegreesPerPixel;
    const float lookY = Input::GetAxis("Mouse Y") * orbitDegreesPerLook + drag.y * orbitDegreesPerPixel;
    if (lookX == 0.f && lookY == 0.f && !fingerLooking_) {
        sinceLook_ += Time::deltaTime();
        return;
    }
    sinceLook_ = 0.f;
    orbitYaw = std::remainder(orbitYaw + lookX, 360.f);
    // Looking up lowers the camera.
    const float pitch = std::clamp(orbitPitch - lookY, orbitPitchMin, orbitPitchMax);
    swing_ += glm::vec2(lookX, pitch - orbitPitch);
    orbitPitch = pitch;
}

void CameraSmoothFollow::FixedUpdate() {
    if (!target) return;
    const float dt = Time::deltaTime();

    // While the player looks around, the view keeps its heading in the world when the
    // target turns; afterwards the offset eases back behind the target.
    const float targetYaw = Heading(*target);
    if (haveTargetYaw_ && IsOrbiting())
        orbitYaw = std::remainder(orbitYaw - std::remainder(targetYaw - lastTargetYaw_, 360.f), 360.f);
    lastTargetYaw_ = targetYaw;
    haveTargetYaw_ = true;
    if (!IsOrbiting()) {
        const float keep = 1.f - std::clamp(dt * orbitReturnRate, 0.f, 1.f);
        orbitYaw *= keep;
        orbitPitch *= keep;
    }

    glm::vec3 wanted = WantedPosition();
    Transform& self = transform();
    const glm::vec3 focus = Focus();
    if (liftOverScenery) wanted = LiftedOverScenery(focus, wanted, dt);
    if (placeAtFirstStep_) {
        placeAtFirstStep_ = false;
        self.SetPosition(wanted);
        if (glm::distance(wanted, focus) > 1e-4f) self.LookAt(focus, target->up());
    }
    if (swing_ != glm::vec2(0.f)) {
        // Along the arc around the focus: yaw about the target's up, pitch about the
        // camera's own side.
        const glm::vec3 up = target->up();
        glm::quat turn = glm::angleAxis(glm::radians(swing_.x), up);
        glm::vec3 arm = turn * (self.position() - focus);
        const glm::vec3 sideAxis = glm::cross(up, arm);
        if (glm::dot(sideAxis, sideAxis) > 1e-8f) {
            const glm::quat tilt = glm::angleAxis(glm::radians(-swing_.y), glm::normalize(sideAxis));
            arm = tilt * arm;
            turn = tilt * turn;
        }
        // The view turns with the swing, so the form stays where it was in the picture.
        self.SetPositionAndRotation(focus + arm, turn * self.rotation());
        swing_ = glm::vec2(0.f);
    }
    self.SetPosition(EasedAround(focus, self.position(), wanted, std::clamp(dt * damping, 0.f, 1.f)));

    // Scenery between the focus and the wanted place pulls the camera in to it.
    // Scenery between the focus and where the camera is on its way from (another
    // form's view, a swing round a parked car) is jumped past to the wanted place,
    // which is in the clear: the view never stops behind a wall.
    RaycastHit hit;
    bool moved = false;
    if (Blocked(focus, wanted, hit)) {
        const glm::vec3 back = focus - hit.point;
        const float room = glm::length(back);
        self.SetPosition(room > wallMargin ? hit.point + back / room * wallMargin : focus);
        moved = true;
    } else if (liftOverScenery && Blocked(focus, self.position(), hit)) {
        self.SetPosition(wanted);
        moved = true;
    }

    // Aimed from where the camera ends up this step. Pulled in to a wall (a form
    // turning on the spot beside a building swings its place behind it) the camera
    // stands close to the form and slides along the wall, and a look that trails,
    // or one eased from before the move, would leave the form out of the picture:
    // after a move it looks straight at the focus.
    const glm::vec3 toTarget = focus - self.position();
    if (glm::length(toTarget) > 1e-4f) {
        const glm::quat look = LookRotation(toTarget, target->up());
        if (smoothRotation && !moved) {
            glm::quat eased = glm::slerp(self.rotation(), look, std::clamp(dt * rotationDamping, 0.f, 1.f));
            // However the camera swoops, the focus never trails further than this
            // from the middle of the picture.
            float lag = glm::degrees(glm::angle(eased * glm::inverse(look)));
            if (lag > 180.f) lag = 360.f - lag;  // the same turn the short way round
            if (lag > maxLookLag) eased = glm::slerp(look, eased, maxLookLag / lag);
            self.SetRotation(eased);
        } else {
            self.SetRotation(look);
        }
    }

    FadeWhatStandsBetween();
}

bool CameraSmoothFollow::Blocked(glm::vec3 from, glm::vec3 to, RaycastHit& hit) const {
    const Transform* own = target ? &target->root() : nullptr;
    if (CameraPullIn::SceneryBetween(from, to, own, hit)) return true;
    // A view that just clears a roof's edge from the focus still loses the form's lower
    // body behind it: the line from low on the body must be clear as well.
    if (!target || focusHeight <= 0.f) return false;
    return CameraPullIn::SceneryBetween(target->position() + target->up() * (0.25f * focusHeight),
                                        to, own, hit);
}

glm::vec3 CameraSmoothFollow::LiftedOverScenery(glm::vec3 focus, glm::vec3 wanted, float dt) {
    // The least raise of the view, in steps, that sees the focus past the scenery.
    float needed = 0.f;
    RaycastHit hit;
    const float pitch = orbitPitch;
    // Never past looking straight down.
    const float most = std::max(
        0.f, kHighestView - glm::degrees(std::atan2(height, std::max(distance, 1e-3f))) - pitch);
    if (Blocked(focus, wanted, hit)) {
        needed = most;
        for (float lift = kLiftStep; lift < most + kLiftStep; lift += kLiftStep) {
            lift = std::min(lift, most);
            orbitPitch = pitch + lift;
            const bool clear = !Blocked(focus, WantedPosition(), hit);
            orbitPitch = pitch;
            if (clear) {
                needed = lift;
                break;
            }
        }
    }
    // Up at once, so the camera is never pulled in against scenery a raise sees past
    // (the place still eases there); down slowly, so that a lamp post passing by does
    // not make it bob.
    if (needed > lift_)
        lift_ = needed;
    else
        lift_ += (needed - lift_) * std::clamp(dt * 1.5f, 0.f, 1.f);
    if (lift_ < 0.01f) return wanted;
    orbitPitch = pitch + lift_;
    const glm::vec3 lifted = WantedPosition();
    orbitPitch = pitch;
    return lifted;
}

namespace {
// The meshes drawn on an active object and its active children, in the order a
// search of the hierarchy meets them, added to `out` once each.
void AddMeshesOnce(const GameObject& object, std::vector<MeshRenderer*>& out) {
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.components())
        if (auto* mesh = dynamic_cast<MeshRenderer*>(c.get()))
            if (std::find(out.begin(), out.end(), mesh) == out.end()) out.push_back(mesh);
    for (const Transform* child : object.transform().children())
        AddMeshesOnce(child->gameObject(), out);
}
}  // namespace

void CameraSmoothFollow::FadeWhatStandsBetween() {
    if (fadeLayers == 0) return;
    const glm::vec3 from = transform().position();
    // Kept between steps, so that a step allocates nothing once it has grown.
    std::vector<MeshRenderer*>& between = between_;
    between.clear();
    // Lines to the target's body low, at the focus and high up (a form is framed by its
    // middle, but an enemy in front of its head or its feet hides it as well).
    for (const float share : {0.25f, 1.f, 1.6f}) {
        const glm::vec3 to =
            target ? target->position() + target->up() * (focusHeight * share) : Focus();
        const glm::vec3 line = to - from;
        const float length = glm::length(line);
        if (length <= 1e-3f) continue;
        for (const RaycastHit& hit :
             Physics::RaycastAll(from, line / length, length, fadeLayers, QueryTriggers::Ignore)) {
            if (!hit.collider) continue;
            AddMeshesOnce(hit.collider->transform().root().gameObject(), between);
        }
    }

    // Give back what no longer stands between, then fade what newly does.
    std::erase_if(faded_, [&](Faded& f) {
        MeshRenderer* mesh = f.renderer.Get();
        if (!mesh) return true;
        if (std::find(between.begin(), between.end(), mesh) != between.end()) return false;
        mesh->SetAlpha(f.alpha);
        return true;
    });
    for (MeshRenderer* mesh : between) {
        const bool known = std::any_of(faded_.begin(), faded_.end(),
                                       [&](const Faded& f) { return f.renderer.Get() == mesh; });
        if (known) continue;
        faded_.push_back({mesh, mesh->material().color.w});
        mesh->SetAlpha(std::min(mesh->material().color.w, fadeAlpha));
    }
}

void CameraSmoothFollow::RestoreFaded() {
    for (Faded& f : faded_)
        if (MeshRenderer* mesh = f.renderer.Get()) mesh->SetAlpha(f.alpha);
    faded_.clear();
}

}  // namespace rf
