/*
 * Turns a part by rebuilding its local rotation from the rest pose plus an accumulated spin and
 * swing, so rounding never builds up in the transform and a rotation set elsewhere is overwritten.
 */
#include "platform/render/PartMotion.h"

#include "platform/core/Transform.h"
#include "platform/time/Time.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace rf {

void PartMotion::Awake() { rest_ = transform().localRotation(); }

void PartMotion::Update() {
    const float dt = Time::deltaTime();
    if (dt <= 0.f) return;
    float rate = 1.f;
    if (const Transform* body = pace.Get()) {
        const glm::vec3 now = body->position();
        // The first frame with a pace has no earlier position to compare, so it counts as standing
        // still.
        const glm::vec3 moved = hasPace_ ? now - lastPace_ : glm::vec3(0.f);
        lastPace_ = now;
        hasPace_ = true;
        const float speed = glm::length(glm::vec2(moved.x, moved.z)) / dt;
        rate = fullSpeed > 0.f ? speed / fullSpeed : 0.f;
    }
    angle_ = std::fmod(angle_ + spin * dt, 360.f);
    // At twice fullSpeed the beats come twice as fast, while reach below stays capped at 1.
    cycle_ = std::fmod(cycle_ + frequency * dt * rate, 1.f);
    // A swing that slows to a stop eases back to rest rather than freezing mid-stride.
    const float reach = pace.Get() ? std::min(rate, 1.f) : 1.f;
    const float swing =
        amplitude * reach * std::sin(glm::two_pi<float>() * (cycle_ + phase));
    // Normalizing a zero axis would give NaN, so X stands in.
    const glm::vec3 around = glm::length(axis) > 0.f ? glm::normalize(axis) : glm::vec3(1, 0, 0);
    transform().SetLocalRotation(rest_ * glm::angleAxis(glm::radians(angle_ + swing), around));
}

}  // namespace rf
