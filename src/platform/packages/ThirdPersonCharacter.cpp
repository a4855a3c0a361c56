/*
 * Splits walking into a control that reads the axes each frame and a motor that applies the result
 * each physics step. Move and Turn only store a request, which stays in force until replaced, so
 * both classes zero it when disabled.
 */
#include "platform/packages/ThirdPersonCharacter.h"

#include "platform/packages/TouchControls.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "platform/view/Camera.h"

#include <algorithm>
#include <cmath>

namespace rf {

void ThirdPersonCharacter::Move(glm::vec3 direction, bool faceIt) {
    facesMove_ = faceIt;
    direction.y = 0.f;
    const float length = glm::length(direction);
    // Long input is cut to length 1 and short input is kept: (3, 0, 4) becomes (0.6, 0, 0.8),
    // while (0.5, 0, 0) still walks at half speed.
    move_ = length > 1.f ? direction / length : direction;
}

void ThirdPersonCharacter::Turn(float amount) { turn_ = std::clamp(amount, -1.f, 1.f); }

void ThirdPersonCharacter::FixedUpdate() {
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) return;
    const float dt = Time::deltaTime();
    const glm::vec3 velocity = body->velocity();
    const glm::vec3 wanted = move_ * moveSpeed;
    // With acceleration 12 and a step of 0.02 s, 24% of the gap closes per step. The clamp stops a
    // long step from overshooting the wanted speed.
    const float t = std::clamp(acceleration * dt, 0.f, 1.f);
    glm::vec3 next = glm::mix(velocity, glm::vec3(wanted.x, velocity.y, wanted.z), t);
    next.y = velocity.y;
    body->SetVelocity(next);
    if (std::abs(turn_) > 0.05f) {
        const float yaw = transform().eulerAngles().y + turn_ * aimTurnSpeed * dt;
        // The rotation is rebuilt from yaw alone, which also stands a tipped body upright.
        body->SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
    } else if (glm::length(move_) > 0.05f && facesMove_) {
        const float wantedYaw = glm::degrees(std::atan2(move_.x, move_.z));
        const float yaw = transform().eulerAngles().y;
        // Takes the shorter way round: from yaw 350 to a wanted 10 the difference of -340 becomes
        // 20.
        float delta = std::remainder(wantedYaw - yaw, 360.f);
        const float step = turnSpeed * dt;
        delta = std::clamp(delta, -step, step);
        body->SetRotation(glm::angleAxis(glm::radians(yaw + delta), glm::vec3(0, 1, 0)));
    }
}

void ThirdPersonCharacter::OnDisable() {
    move_ = glm::vec3(0.f);
    turn_ = 0.f;
}

void ThirdPersonUserControl::Update() {
    auto* motor = GetComponent<ThirdPersonCharacter>();
    if (!motor || !motor->enabled()) return;
    const float h = CrossPlatformInput::GetAxis("Horizontal");
    const float v = CrossPlatformInput::GetAxis("Vertical");
    glm::vec3 forward{0, 0, 1};
    if (Camera* camera = Camera::main()) {
        glm::vec3 f = camera->transform().forward();
        f.y = 0.f;
        // A camera looking straight up or down has no flattened direction, so world +z stands in
        // for it.
        if (glm::length(f) > 1e-4f) forward = glm::normalize(f);
    }
    motor->Move(forward * v, v >= 0.f);
    motor->Turn(h);
}

// Without this the motor would go on walking and turning on the last request.
void ThirdPersonUserControl::OnDisable() {
    if (auto* motor = GetComponent<ThirdPersonCharacter>()) {
        motor->Move(glm::vec3(0.f));
        motor->Turn(0.f);
    }
}

}  // namespace rf
