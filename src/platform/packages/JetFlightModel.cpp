/*
 * Drives a rigid body straight from the input axes. Each physics step settles the speed first,
 * then the attitude, then builds the velocity from both and writes it over what the body had, so
 * outside pushes on the velocity do not last. The sink speed carries over between steps, which is
 * why enabling clears it.
 */
#include "platform/packages/JetFlightModel.h"

#include "platform/packages/TouchControls.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace rf {

void JetFlightModel::OnEnable() {
    sink_ = 0.f;
    if (auto* body = GetComponent<Rigidbody>()) body->SetUseGravity(false);
}

void JetFlightModel::FixedUpdate() {
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) return;
    const float dt = Time::deltaTime();
    const float throttle = CrossPlatformInput::GetAxis("Up/Down");
    const float pitch = CrossPlatformInput::GetAxis("Vertical");
    const float roll = CrossPlatformInput::GetAxis("Horizontal");
    speed = std::clamp(speed + throttle * throttleRate * dt, minSpeed, maxSpeed);

    // Attitude: pitch about the wing, roll about the nose, and the bank turns the
    // heading about the world's vertical.
    glm::quat q = body->rotation();
    const glm::vec3 right = q * glm::vec3(1, 0, 0);
    const glm::vec3 forward = q * glm::vec3(0, 0, 1);
    q = glm::angleAxis(glm::radians(-pitch * pitchRate * dt), right) * q;
    q = glm::angleAxis(glm::radians(-roll * rollRate * dt), forward) * q;
    const glm::vec3 newRight = q * glm::vec3(1, 0, 0);
    // The clamp keeps a rounding error from taking asin out of its domain and giving NaN. Wings
    // level upside down also read as zero bank.
    const float bank = glm::degrees(std::asin(std::clamp(-newRight.y, -1.f, 1.f)));
    q = glm::angleAxis(glm::radians(-bank / 45.f * turnPerBank * 45.f * dt), glm::vec3(0, 1, 0)) * q;
    body->SetRotation(glm::normalize(q));
    body->SetAngularVelocity(glm::vec3(0.f));

    const float lift = std::clamp(speed / liftSpeed, 0.f, 1.f);
    const float missing = gravity * (1.f - lift);
    // At speed 20 with liftSpeed 25, lift is 0.8 and the sink grows by 1.962 m/s each second, up
    // to 19.62. With full lift it fades at the rate of gravity.
    sink_ = missing > 0.f ? std::min(sink_ + missing * dt, gravity * 2.f) : std::max(0.f, sink_ - gravity * dt);
    glm::vec3 velocity = (q * glm::vec3(0, 0, 1)) * speed - glm::vec3(0, sink_, 0);
    body->SetVelocity(velocity);
}

}  // namespace rf
