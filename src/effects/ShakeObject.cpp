#include "effects/ShakeObject.h"

#include "platform/core/GameObject.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

#include <cmath>
#include <numbers>

namespace rf {
namespace {

glm::vec2 InsideUnitCircle() {
    // The square root spreads the points evenly over the disc, not towards its centre.
    const float angle = Random::Range(0.f, 2.f * std::numbers::pi_v<float>);
    const float radius = std::sqrt(Random::value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace

void ShakeObject::Update() {
    if (shakeTimer < 0.f) return;
    const glm::vec2 step = InsideUnitCircle() * shakeAmount;
    transform().SetPosition(transform().position() + glm::vec3(step, 0.f));
    shakeTimer -= Time::deltaTime();
}

void ShakeObject::ShakeCamera(float shakePower, float shakeDuration) {
    shakeTimer = shakeDuration;
    shakeAmount = shakePower;
}

}  // namespace rf
