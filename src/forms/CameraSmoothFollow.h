#pragma once

#include "platform/core/Component.h"
#include "platform/packages/SeeThroughFade.h"

#include <cstdint>
#include <vector>

namespace rf {

class CamStats;
class Camera;
struct RaycastHit;

// A third-person camera that trails its target at a distance and height taken from
// the target's CamStats (when it is enabled), eases toward the wanted place and
// rotation each physics step, and pulls in to where scenery on the default layer
// blocks the line from the target (triggers, the target's own body and colliders with
// nothing drawn on them or their parts never do); so pulled in, it looks straight at
// the focus from where it then stands. A
// target without CamStats keeps the camera's own values; without a target the camera
// stays where it is.
//
// The player may swing it around the target: the look axes ("Mouse X" and "Mouse Y":
// the mouse, the gamepad's right stick), or a finger dragged on the free part of the
// screen (put down on the right half, where the joystick's thumb is not, and on no
// button), turn an orbit offset: yaw about the target's up and pitch within
// `orbitPitchMin`..`orbitPitchMax`. While the player looks around, the camera keeps
// its heading in the world when the target turns under it, so walking toward where
// the camera looks turns the form and not the view; `orbitReturnDelay` seconds after
// the last look input the offset eases back to zero, behind the target again. With
// no offset the wanted place is the plain one above. The offset stands still while
// the game is paused. The look input swings the camera along its arc around the
// focus at once, so a quick turn of the view never cuts through the form; the rest
// of the way to the wanted place is eased as above.
//
// With `takeOverView` the camera, when it comes on, starts from where the camera
// shown until then stood (another form's, the dragon's walking one), or right at its
// wanted place when there was none, so switching cameras is never a cut to a stale
// place.
//
// With `liftOverScenery`, scenery that blocks the line from the focus to the wanted
// place first raises the view (in 10-degree steps, at most to 85 degrees above the
// focus) until it sees past it, and only pulls the camera in when no raise does; the
// raise goes up at once (the camera's place still eases there) and eases down. A
// camera still on its way whose line to the focus is blocked goes straight to the
// wanted place. `maxLookLag` bounds how far the eased rotation may trail the look at
// the focus.
//
// `focusHeight` raises the point looked at and cast from above the target's origin
// (0: the origin itself), so a walking form is framed by its middle and a pull-in
// near a wall keeps it in the picture; `wallMargin` stops the camera that far short
// of the wall it pulls in to.
//
// With `keepWholeInView` the camera stands far enough back that every drawn part of
// the object the target belongs to (its root and all under it) lies inside its
// picture, the eased look's lag (`maxLookLag`) allowed for: nearer, it backs away
// along its line to the point it looks at, or, where scenery stands on that line,
// rises in steps until it sees the whole from a clear place (a form turning or
// changing beside a wall). With `lookAtMiddle` too, that point is the middle of the
// drawn parts instead of the focus (a form changing shape under the view).
//
// Objects on the `fadeLayers` (enemies) never pull the camera in; while one stands
// between the camera and the target's body (lines to a quarter of the focus height,
// the focus, and 1.3 and 1.6 times its height) its meshes are drawn at `fadeAlpha`, and they
// get their own colour back once it has moved out of the way.
class CameraSmoothFollow : public Component {
public:
    Ref<Transform> target;
    float distance = 3.f;
    float height = 3.f;
    float damping = 5.f;
    bool smoothRotation = true;
    bool followBehind = true;
    float rotationDamping = 10.f;
    Ref<CamStats> followStats;

    float orbitYaw = 0.f;    // degrees, positive turns the view to the right
    float orbitPitch = 0.f;  // degrees, positive above the plain place
    float orbitDegreesPerLook = 3.f;
    float orbitDegreesPerPixel = 0.25f;  // of a finger's drag, at touch sensitivity 1
    float orbitPitchMin = -20.f, orbitPitchMax = 45.f;
    float orbitReturnDelay = 1.f;
    float orbitReturnRate = 2.5f;  // fraction per second of what is left
    float focusHeight = 0.f;
    float wallMargin = 0.f;
    bool takeOverView = false;
    // Raise the view over scenery that blocks it before pulling in (see above).
    bool liftOverScenery = false;
    // The most the focus trails the middle of the picture while the view eases, degrees.
    float maxLookLag = 180.f;
    bool keepWholeInView = false;
    bool lookAtMiddle = false;
    std::uint32_t fadeLayers = 0;
    float fadeAlpha = 0.25f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // The point the camera looks at: the target's origin raised by `focusHeight`.
    glm::vec3 Focus() const;
    // Whether the player has looked around within the last `orbitReturnDelay` seconds.
    bool IsOrbiting() const { return sinceLook_ < orbitReturnDelay; }

private:
    // The finger's drag this frame, in pixels times the touch sensitivity; zero
    // without a looking finger.
    glm::vec2 FingerLook();
    glm::vec3 WantedPosition() const;
    // The first scenery (default layer, not a trigger, not the target's own body) on
    // the segment, or on the ones from low and high on the target's body (a quarter
    // and 1.3 times the focus height) to the same end.
    bool Blocked(glm::vec3 from, glm::vec3 to, RaycastHit& hit) const;
    // `clear`, when given, says whether the plain wanted place was returned and found
    // clear on the way (so it need not be looked at again).
    glm::vec3 LiftedOverScenery(glm::vec3 focus, glm::vec3 wanted, float dt, bool* clear = nullptr);
    void TakeOverView();
    // Moves the camera back or up until it sees the drawn parts whole from where it
    // looks at `aim` (their middle instead with `lookAtMiddle`). Whether it moved.
    bool SeeWhole(glm::vec3 focus, glm::vec3& aim);
    bool SeesWhole(glm::vec3 focus, glm::vec3 low, glm::vec3 high) const;
    // From where the camera stands after easing: pulled in to or jumped past the
    // scenery in the way, backed off to see the whole, and turned to look.
    void Settle(glm::vec3 focus, glm::vec3 wanted, float dt, bool wantedClear = false);
    // Fades what stands on the lines from the camera to the target's body; with
    // `upperSeen` the hits of the upper-body line are already added.
    void FadeWhatStandsBetween(bool upperSeen);
    // The point on the target's up axis at `share` of the focus height.
    glm::vec3 FadePoint(float share) const;

    float sinceLook_ = 1e9f;
    glm::vec2 swing_{0.f};
    bool placeAtFirstStep_ = false;
    float lift_ = 0.f;  // degrees the view is raised over scenery now
    static constexpr float kLiftStep = 10.f, kHighestView = 85.f;  // look input not yet applied to the camera's place: yaw, pitch
    long long lookFinger_ = -1;
    bool fingerLooking_ = false;
    float lastTargetYaw_ = 0.f;
    bool haveTargetYaw_ = false;
    SeeThroughFade fade_;
    // The drawn parts' box, found once a frame after everything has moved.
    glm::vec3 boundsLow_{0.f}, boundsHigh_{0.f};
    bool haveBounds_ = false;
    // Kept storage: the cameras shown when this one comes on.
    std::vector<Camera*> cameras_;
};

}  // namespace rf
