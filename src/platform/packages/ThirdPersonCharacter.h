#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace rf {

class Rigidbody;

// The third-person character-controller package's motor: walks the capsule body of
// its object. Each physics step the body's horizontal velocity moves toward the
// wanted move (metres per second) and the character turns to face where it walks;
// gravity stays the body's own. Disabled, it leaves the body alone.
class ThirdPersonCharacter : public Component {
public:
    float moveSpeed = 6.f;
    float turnSpeed = 540.f;  // degrees per second
    float acceleration = 12.f;  // fraction per second of the gap to the wanted speed

    // The wanted move in world space, length 0..1 (full speed at 1).
    void Move(glm::vec3 direction);
    glm::vec3 wantedMove() const { return move_; }

    void FixedUpdate() override;
    void OnDisable() override;

private:
    glm::vec3 move_{0.f};
};

// The package's input: reads the joystick axes "Horizontal" and "Vertical" (touch or
// keys) every frame and hands the motor a move relative to the main camera's view,
// flattened onto the ground, so pushing up walks away from the camera.
class ThirdPersonUserControl : public Component {
public:
    void Update() override;
    void OnDisable() override;
};

}  // namespace rf
