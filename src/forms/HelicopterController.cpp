/*
 * Applies the dragon's lift, turn and push to HelicopterModel in each physics step, and sets its
 * lean directly as an angle. Input comes in two ways: DragonUp and DragonDown store flags that the
 * next FixedUpdate reads, and key events reach OnKeyPressed through the subscription made in
 * Start. Both meet in the lift, whose strength _engineForce the speed keys change. Forces are
 * multiplied by the body's mass, so the resulting acceleration does not depend on it.
 */
#include "forms/HelicopterController.h"

#include "forms/ControlPanel.h"
#include "forms/DragonFlyController.h"
#include "level/GameManager.h"
#include "platform/log/Log.h"
#include "platform/packages/TouchControls.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace rf {
namespace {
float Toward(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.f, 1.f); }
}  // namespace

void HelicopterController::DragonUp(bool condition) {
    Log::Info("up");
    Up = condition;
}

void HelicopterController::DragonDown(bool condition) {
    Log::Info("down");
    Down = condition;
}

void HelicopterController::Start() {
    // The flag keeps a second Start from adding another handler, which would apply every key event
    // twice.
    if (!controlPanel || subscribed_) return;
    subscribed_ = true;
    // The handler holds a Ref and checks it at each event, so it does nothing once this component
    // is gone.
    Ref<HelicopterController> self(this);
    controlPanel->KeyPressed.push_back([self](const std::vector<PressedKeyCode>& keys) {
        if (auto* live = self.Get()) live->OnKeyPressed(keys);
    });
}

void HelicopterController::OnEnable() {
    if (!spaceshuttle) return;
    _engineForce = 15.f;
    if (GameManager* manager = GameManager::instance.Get()) manager->SpawnEnemyCarAi();
}

void HelicopterController::OnDisable() {
    Up = false;
    Down = false;
}

void HelicopterController::FixedUpdate() {
    Rigidbody* body = HelicopterModel.Get();
    if (!body) return;
    const float dt = Time::deltaTime();
    const float fdt = Time::fixedDeltaTime();
    const float m = body->mass();
    const float h = CrossPlatformInput::GetAxis("Horizontal");
    const float v = CrossPlatformInput::GetAxis("Vertical");

    // Lift.
    const float p = std::clamp(body->position().y / EffectiveHeight, 0.f, 1.f);
    const float force = _engineForce * upForceMul;
    // At half of EffectiveHeight the climb keeps half its strength: an engine force of 15 x 50
    // gives 375 times the mass.
    if (Up) body->AddRelativeForce(glm::vec3(0, 1, 0) * force * (1.f - p) * m);
    if (Down) body->AddRelativeForce(glm::vec3(0, -1, 0) * force * m);

    // Move.
    const float turn = TurnForce * (h + (h * (turnTiltForcePercent - std::abs(v)) - h) * std::clamp(std::max(0.f, v), 0.f, 1.f));
    // Forward input weakens the turn: with the defaults, full sideways input asks for 3 at rest
    // but 1.5 at full forward. Reverse input leaves it at 3.
    hTurn = Toward(hTurn, turn, fdt * TurnForce);
    body->AddRelativeTorque(glm::vec3(0, hTurn * m, 0));
    if (v > 0.f) body->AddRelativeForce(glm::vec3(0, 0, 1) * v * ForwardForce * m);
    else if (v < 0.f) body->AddRelativeForce(glm::vec3(0, 0, -1) * std::abs(v) * ForwardForce * m);

    // Lean.
    hTilt.x = Toward(hTilt.x, h * TurnTiltForce, dt);
    Transform& t = body->transform();
    // The yaw is read back and kept, so leaning does not undo the turn made by the torque. Full
    // sideways input settles at a roll of 60 degrees with the defaults.
    t.SetLocalEulerAngles({hTilt.y, t.localEulerAngles().y, -2.f * hTilt.x});
}

void HelicopterController::OnKeyPressed(const std::vector<PressedKeyCode>& keys) {
    const float fdt = Time::fixedDeltaTime();
    // Without a direction key each axis drifts back toward zero by one step; a key below replaces
    // that drift.
    float tx = hMove.x > 0.f ? -fdt : (hMove.x < 0.f ? fdt : 0.f);
    float ty = hMove.y > 0.f ? -fdt : (hMove.y < 0.f ? fdt : 0.f);
    Rigidbody* body = HelicopterModel.Get();
    const float m = body ? body->mass() : 0.f;
    for (PressedKeyCode key : keys) {
        switch (key) {
            case PressedKeyCode::SpeedUpPressed: _engineForce += 0.5f; break;
            case PressedKeyCode::SpeedDownPressed:
                _engineForce -= 0.5f;
                if (_engineForce < 3.f) _engineForce = 3.f;
                break;
            default:
                // Only the speed keys work on the ground. The break skips this key, and the rest
                // of the list is still handled.
                if (IsOnGround) break;
                switch (key) {
                    case PressedKeyCode::ForwardPressed: ty = fdt; break;
                    case PressedKeyCode::BackPressed: ty = -fdt; break;
                    case PressedKeyCode::LeftPressed: tx = -fdt; break;
                    case PressedKeyCode::RightPressed: tx = fdt; break;
                    case PressedKeyCode::TurnLeftPressed:
                        // Key turning weakens as the forward drift grows: from 1.3 times the mass
                        // at zero to 0.3 at full drift.
                        if (body) body->AddRelativeTorque({0, -(turnForcePercent - std::abs(hMove.y)) * m, 0});
                        break;
                    case PressedKeyCode::TurnRightPressed:
                        if (body) body->AddRelativeTorque({0, (turnForcePercent - std::abs(hMove.y)) * m, 0});
                        break;
                    default: break;
                }
        }
    }
    hMove.x = std::clamp(hMove.x + tx, -1.f, 1.f);
    hMove.y = std::clamp(hMove.y + ty, -1.f, 1.f);
}

void HelicopterController::OnCollisionEnter(Collision& collision) {
    if (!enabled() || spaceshuttle) return;
    const bool barrel = collision.gameObject && collision.gameObject->CompareTag("Barrel");
    if (!barrel) {
        IsOnGround = true;
        if (dragonfly) dragonfly->WalkDragon();
    }
    IsOnGround = false;
}

void HelicopterController::OnCollisionExit(Collision&) { IsOnGround = false; }

const OpTable* HelicopterController::Operations() const {
    static const OpTable table = OpTable::For<HelicopterController>()
                                     .Add("DragonUp", &HelicopterController::DragonUp)
                                     .Add("DragonDown", &HelicopterController::DragonDown)
                                     .Add("Adjustheight", &HelicopterController::Adjustheight);
    return &table;
}

}  // namespace rf
