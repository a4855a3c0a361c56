/*
 * Turns the robot's parts through its powers, following the state and normalised time of the
 * "Powers" animator layer. Start finds the layer and the parts and stores each part's rest
 * rotation, so it has to run while the model still stands at rest. LateUpdate works out the angles
 * for the current state and hands them to Pose, which applies them on top of that rest.
 */
#include "scenes/models/RobotPowerPoses.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"

#include <cmath>
#include <functional>
#include <string_view>

namespace rf {
namespace {

// Same order as the Part enum, because one index serves name, part and rest rotation.
constexpr const char* kNames[] = {"Model", "LeftArm", "RightArm", "LeftLeg", "RightLeg", "Head"};

// Depth first: a child is tested before its own subtree and the first match wins. The root itself
// is not tested.
Transform* Find(Transform& root, std::string_view name) {
    for (Transform* child : root.children()) {
        if (child->gameObject().name == name) return child;
        if (Transform* deeper = Find(*child, name)) return deeper;
    }
    return nullptr;
}

// 0 to 1 and back to 0 over the state, eased.
float Rise(float t) { return std::sin(std::clamp(t, 0.f, 1.f) * 3.14159265f); }

}  // namespace

void RobotPowerPoses::Start() {
    animator_ = GetComponent<Animator>();
    if (Animator* a = animator_.Get()) layer_ = a->GetLayerIndex("Powers");
    for (int i = 0; i < kParts; ++i) {
        parts_[i] = Find(transform(), kNames[i]);
        if (Transform* t = parts_[i].Get()) rest_[i] = t->localRotation();
    }
}

void RobotPowerPoses::Pose(Part part, glm::vec3 degrees) {
    // Starts from the rest rotation, not the current one, so angles do not add up over frames.
    if (Transform* t = parts_[part].Get())
        t->SetLocalRotation(rest_[part] * glm::quat(glm::radians(degrees)));
}

void RobotPowerPoses::LateUpdate() {
    Animator* a = animator_.Get();
    if (!a || layer_ < 0) return;
    const std::string state = a->CurrentStateName(layer_);
    const float t = a->NormalizedTime(layer_);
    // posed_ makes the reset run once after a power; repeating it would hold the limbs against the
    // walk.
    if (state == "Empty" || state.empty() || t >= 1.f) {
        // Back at rest; the walk takes the limbs it swings from the next frame.
        if (posed_)
            for (int i = 0; i < kParts; ++i) Pose(static_cast<Part>(i), glm::vec3(0.f));
        posed_ = false;
        return;
    }
    posed_ = true;
    const float up = Rise(t);
    if (state == "GroundBlast") {
        // Arms up over the first half, down hard in the second.
        const float lift = t < 0.45f ? t / 0.45f : std::max(0.f, 1.f - (t - 0.45f) / 0.1f);
        // lift is 1 at t 0.45, 0.5 at t 0.5 (arms at -85 degrees) and 0 from t 0.55 on.
        Pose(LeftArm, {-170.f * lift, 0.f, 0.f});
        Pose(RightArm, {-170.f * lift, 0.f, 0.f});
        Pose(LeftLeg, {-20.f * up, 0.f, 0.f});
        Pose(RightLeg, {-20.f * up, 0.f, 0.f});
    } else if (state == "FlyHit") {
        Pose(Model, {35.f * up, 0.f, 0.f});
        Pose(LeftArm, {-160.f * up, 0.f, 0.f});
        Pose(RightArm, {-160.f * up, 0.f, 0.f});
        Pose(LeftLeg, {25.f * up, 0.f, 0.f});
        Pose(RightLeg, {25.f * up, 0.f, 0.f});
    } else if (state == "Throw") {
        // Wind back (to 0.25), hurl (to 0.35), hold the follow-through, come back.
        const float arm = t < 0.25f ? 70.f * t / 0.25f
                                    : (t < 0.35f ? 70.f - 230.f * (t - 0.25f) / 0.1f : -160.f * (1.f - (t - 0.35f) / 0.65f));
        // arm reaches 70 at t 0.25, passes -45 at 0.3, is -160 at 0.35 and returns to 0 at 1.
        Pose(RightArm, {arm, 0.f, 0.f});
        Pose(LeftArm, {-40.f * up, 0.f, 0.f});
        // The kick lasts from t 0.2 to 0.6 and peaks at 0.4; the clamp in Rise keeps the leg at
        // rest outside that.
        Pose(RightLeg, {-60.f * Rise((t - 0.2f) / 0.4f), 0.f, 0.f});
        Pose(Head, {0.f, -20.f * up, 0.f});
    } else if (state == "Spin") {
        // Two full turns, so the end at 720 degrees meets the rest rotation without a jump.
        Pose(Model, {0.f, 720.f * t, 0.f});
        Pose(LeftArm, {0.f, 0.f, 85.f * up});
        Pose(RightArm, {0.f, 0.f, -85.f * up});
    }
}

}  // namespace rf
