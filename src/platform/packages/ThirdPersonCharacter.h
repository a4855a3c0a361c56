#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace rf {

class Rigidbody;

// The third-person character-controller package's motor: walks the capsule body of
// its object. Each physics step the body's horizontal velocity moves toward the
// wanted move (metres per second) and the character turns to face where it walks;
// gravity stays the body's own. A turn asked for with Turn takes the place of facing
// the move: the character turns at `aimTurnSpeed` and walks as it is told without
// facing it. Disabled, it leaves the body alone.
class ThirdPersonCharacter : public Component {
public:
    float moveSpeed = 6.f;
    float turnSpeed = 540.f;  // degrees per second
    float acceleration = 12.f;  // fraction per second of the gap to the wanted speed
    float aimTurnSpeed = 150.f;  // degrees per second at full turn

    // The wanted move in world space, length 0..1 (full speed at 1); with `faceIt`
    // false the character walks it without turning to it (a step back).
    void Move(glm::vec3 direction, bool faceIt = true);
    // The wanted turn, -1 (left) to 1 (right); 0 faces the move again.
    void Turn(float amount);
    glm::vec3 wantedMove() const { return move_; }

    void FixedUpdate() override;
    void OnDisable() override;

private:
    glm::vec3 move_{0.f};
    float turn_ = 0.f;
    bool facesMove_ = true;
};

// The package's input: reads the joystick axes "Horizontal" and "Vertical" (touch or
// keys) every frame. "Vertical" walks along the main camera's view, flattened onto
// the ground, so pushing up walks where the camera looks and the character faces it;
// pulling down walks back toward the camera without turning round. "Horizontal"
// turns the character on the spot or while it walks, so that a player can aim with
// it (the follow camera swings round behind).
class ThirdPersonUserControl : public Component {
public:
    void Update() override;
    void OnDisable() override;
};

}  // namespace rf
