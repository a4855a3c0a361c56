#pragma once

#include "forms/PressedKeyCode.h"
#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace rf {

class AudioSource;
class ControlPanel;
class DragonFlyController;
class Rigidbody;

// The flying dragon's flight model. Each physics step: the climb button lifts the
// body, fading to nothing at `EffectiveHeight`, the descend button pushes it down at
// full strength at any height; the touch axes turn it (yaw blended with the forward
// input) and push it forward or back; it leans into turns. The key panel's events
// change the lift strength (never below 3 by the speed-down key) and, in the air,
// drift `hMove` and give a key turn torque.
//
// Touching anything but a "Barrel" lands the dragon (unless `spaceshuttle`).
class HelicopterController : public Component {
public:
    Ref<AudioSource> HelicopterSound;
    Ref<ControlPanel> controlPanel;  // the game's `ControlPanel` field
    Ref<Rigidbody> HelicopterModel;
    Ref<GameObject> MainRotorController, SubRotorController;
    float TurnForce = 3.f;
    float ForwardForce = 10.f;
    float ForwardTiltForce = 20.f;
    float TurnTiltForce = 30.f;
    float EffectiveHeight = 100.f;
    float turnTiltForcePercent = 1.5f;
    float turnForcePercent = 1.3f;
    float _engineForce = 0.f;
    Ref<DragonFlyController> dragonfly;
    bool spaceshuttle = false;
    glm::vec2 hMove{0.f};
    glm::vec2 hTilt{0.f};
    float hTurn = 0.f;
    bool IsOnGround = true;
    float upForceMul = 50.f;
    bool Up = false, Down = false;

    void DragonUp(bool condition);
    void DragonDown(bool condition);
    void Adjustheight(float value) { _engineForce = value; }
    void OnKeyPressed(const std::vector<PressedKeyCode>& keys);

    void Start() override;
    void OnEnable() override;
    // Landing hides the climb and descend buttons under a finger that may still be on
    // them, so their release never comes: a held climb or descend ends with the flight.
    void OnDisable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(Collision& collision) override;
    void OnCollisionExit(Collision& collision) override;

    const OpTable* Operations() const override;

private:
    bool subscribed_ = false;
};

}  // namespace rf
