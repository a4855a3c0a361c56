#include "forms/CameraSmoothFollow.h"

#include "forms/CamStats.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputFrame.h"
#include "platform/packages/CameraPullIn.h"
#include "platform/packages/WholeInView.h"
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
    haveBounds_ = false;  // the form may stand elsewhere, in another shape, since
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

void CameraSmoothFollow::OnDisable() { fade_.Restore(); }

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
    bool wantedClear = false;
    if (liftOverScenery) wanted = LiftedOverScenery(focus, wanted, dt, &wantedClear);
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

    Settle(focus, wanted, dt, wantedClear);
}

void CameraSmoothFollow::Settle(glm::vec3 focus, glm::vec3 wanted, float dt, bool wantedClear) {
    Transform& self = transform();
    // Scenery between the focus and the wanted place pulls the camera in to it.
    // Scenery between the focus and where the camera is on its way from (another
    // form's view, a swing round a parked car) is jumped past to the wanted place,
    // which is in the clear: the view never stops behind a wall.
    RaycastHit hit;
    bool moved = false;
    if (!wantedClear && Blocked(focus, wanted, hit)) {
        const glm::vec3 back = focus - hit.point;
        const float room = glm::length(back);
        self.SetPosition(room > wallMargin ? hit.point + back / room * wallMargin : focus);
        moved = true;
    } else if (liftOverScenery && Blocked(focus, self.position(), hit)) {
        self.SetPosition(wanted);
        moved = true;
    }

    glm::vec3 aim = focus;
    if (keepWholeInView) moved = SeeWhole(focus, aim) || moved;

    // Aimed from where the camera ends up this step. Pulled in to a wall (a form
    // turning on the spot beside a building swings its place behind it) the camera
    // stands close to the form and slides along the wall, and a look that trails,
    // or one eased from before the move, would leave the form out of the picture:
    // after a move it looks straight at the focus.
    const glm::vec3 toTarget = aim - self.position();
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
}

// After everything has moved this frame (the enemies walk on the navigation mesh
// after the fixed steps), so that what is faded is what stands between when drawn.
void CameraSmoothFollow::LateUpdate() {
    if (!target) return;
    // The target and the scenery have moved since the fixed step: a view that the line
    // to the upper body (the one a roof's edge grazes first) finds blocked now, or one
    // that lost part of the form, is settled again before it is drawn.
    const glm::vec3 focus = Focus();
    fade_.layers = fadeLayers;
    fade_.alpha = fadeAlpha;
    fade_.Begin();
    // The upper-body line is also one the fade looks along: one cast on both the
    // scenery's layer and the faded ones serves both while the camera stays put.
    bool blocked = false, upperSeen = false;
    if (liftOverScenery && focusHeight > 0.f) {
        const glm::vec3 from = FadePoint(1.3f), to = transform().position();
        const glm::vec3 line = to - from;
        const float length = glm::length(line);
        if (length >= 1e-4f) {
            const Transform* own = &target->root();
            for (const RaycastHit& h :
                 Physics::RaycastAll(from, line / length, length, kDefaultLayerMask | fadeLayers,
                                     QueryTriggers::Ignore)) {
                blocked = blocked || CameraPullIn::IsScenery(h, own);
                if (length > 1e-3f) fade_.Add(h);  // the fade's own least line
            }
            upperSeen = length > 1e-3f;
        }
    }
    haveBounds_ =
        keepWholeInView && WholeInView::DrawnBounds(target->root(), boundsLow_, boundsHigh_);
    const bool partly = haveBounds_ && !SeesWhole(focus, boundsLow_, boundsHigh_);
    if (blocked || partly) {
        Settle(focus,
               liftOverScenery ? LiftedOverScenery(focus, WantedPosition(), 0.f) : WantedPosition(),
               0.f);
        fade_.Begin();  // seen from where the camera stood before: looked at again
        upperSeen = false;
    }
    FadeWhatStandsBetween(upperSeen);
}

glm::vec3 CameraSmoothFollow::FadePoint(float share) const {
    return target->position() + target->up() * (focusHeight * share);
}

bool CameraSmoothFollow::SeesWhole(glm::vec3 focus, glm::vec3 low, glm::vec3 high) const {
    const glm::vec3 aim = lookAtMiddle ? (low + high) * 0.5f : focus;
    const glm::vec3 away = transform().position() - aim;
    const float now = glm::length(away);
    return now > 1e-4f && now >= WholeInView::DistanceToSee(GetComponent<Camera>(), aim, away / now,
                                                            low, high, maxLookLag);
}

bool CameraSmoothFollow::Blocked(glm::vec3 from, glm::vec3 to, RaycastHit& hit) const {
    const Transform* own = target ? &target->root() : nullptr;
    if (CameraPullIn::SceneryBetween(from, to, own, hit)) return true;
    // A view that just clears a roof's edge from the focus still loses the form's lower
    // body behind it: the line from low on the body must be clear as well.
    // And so from its upper body, which a roof's corner beside the line may hide alone.
    if (!target || focusHeight <= 0.f) return false;
    for (const float share : {0.25f, 1.3f})
        if (CameraPullIn::SceneryBetween(target->position() + target->up() * (share * focusHeight),
                                         to, own, hit))
            return true;
    return false;
}

bool CameraSmoothFollow::SeeWhole(glm::vec3 focus, glm::vec3& aim) {
    // The box of the last frame, found after everything had moved (the parts move
    // little in a step, and the picture leaves room for it); its first step finds one.
    if (!haveBounds_)
        haveBounds_ = WholeInView::DrawnBounds(target->root(), boundsLow_, boundsHigh_);
    if (!haveBounds_) return false;
    const glm::vec3 low = boundsLow_, high = boundsHigh_;
    const Camera* camera = GetComponent<Camera>();
    if (lookAtMiddle) aim = (low + high) * 0.5f;
    Transform& self = transform();
    const glm::vec3 away = self.position() - aim;
    const float now = glm::length(away);
    const glm::vec3 direction = now > 1e-4f ? away / now : glm::vec3(0, 1, 0);
    if (now >= WholeInView::DistanceToSee(camera, aim, direction, low, high, maxLookLag))
        return false;
    // Back along the line, else up in steps about the middle, keeping the heading.
    const glm::vec2 flat{direction.x, direction.z};
    const float heading = glm::length(flat) > 1e-4f ? std::atan2(flat.y, flat.x) : 0.f;
    const float from = std::asin(std::clamp(direction.y, -1.f, 1.f));
    RaycastHit hit;
    for (float rise = 0.f; rise <= 90.f; rise += kLiftStep) {
        const float pitch = std::min(from + glm::radians(rise), glm::radians(kHighestView));
        const glm::vec3 way = rise == 0.f
                                  ? direction
                                  : glm::vec3(std::cos(pitch) * std::cos(heading), std::sin(pitch),
                                              std::cos(pitch) * std::sin(heading));
        const glm::vec3 place =
            aim + way * WholeInView::DistanceToSee(camera, aim, way, low, high, maxLookLag);
        if (Blocked(focus, place, hit) ||
            CameraPullIn::SceneryBetween(aim, place, &target->root(), hit))
            continue;
        self.SetPosition(place);
        return true;
    }
    return false;  // nowhere clear: the view stays as the pull-in left it
}

glm::vec3 CameraSmoothFollow::LiftedOverScenery(glm::vec3 focus, glm::vec3 wanted, float dt,
                                                bool* clear) {
    // The least raise of the view, in steps, that sees the focus past the scenery.
    float needed = 0.f;
    RaycastHit hit;
    const float pitch = orbitPitch;
    // Never past looking straight down.
    const float most = std::max(
        0.f, kHighestView - glm::degrees(std::atan2(height, std::max(distance, 1e-3f))) - pitch);
    const bool blocked = Blocked(focus, wanted, hit);
    if (clear) *clear = false;
    if (blocked) {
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
    if (lift_ < 0.01f) {
        if (clear) *clear = !blocked;  // the plain place, already seen to be clear
        return wanted;
    }
    orbitPitch = pitch + lift_;
    const glm::vec3 lifted = WantedPosition();
    orbitPitch = pitch;
    return lifted;
}

void CameraSmoothFollow::FadeWhatStandsBetween(bool upperSeen) {
    // Lines to the target's body low, at the focus, its upper body and high up (a form is
    // framed by its middle, but an enemy in front of its head or its feet hides it as well).
    const glm::vec3 eye = transform().position();
    for (const float share : {0.25f, 1.f, 1.3f, 1.6f})
        if (share != 1.3f || !upperSeen) fade_.Cast(eye, FadePoint(share));
    fade_.Finish();
}

}  // namespace rf
