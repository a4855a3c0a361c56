#pragma once

#include "platform/core/Component.h"
#include "platform/scene/Prefab.h"

#include <glm/glm.hpp>

#include <array>

namespace rf {

class Rigidbody;

// The helicopter's flight model: an engine force that builds up and decays lifts the
// body; the joystick's "Horizontal" turns it and "Vertical" pushes it on, its own
// pitch and roll push it sideways, stabilising torques keep it upright, and speed
// and height are capped. "Up/Down" climbs and descends; "FireMissile" fires a
// missile at most every 2 x `missileRate` seconds (the game's own spacing).
//
// Grounded while CurEngineForce <= 0.3 x MaxEngineForce; airborne above. A
// MaxEngineForce of 0 counts as no engine: the force value reads 0.
class HeliController : public Component {
public:
    bool EnableControls = true;
    bool MouseControl = false;
    float MaxHeight = 60.f;
    float MaxSpeed = 25.f;
    float moveSpeed = 300.f;
    float MaxAngle = 25.f;
    float MaxEngineForce = 2000.f;
    float CurEngineForce = 0.f;
    float Acceleration = 2.f;
    float RotationSpeed = 1.5f;
    float TiltSpeed = 1.f;
    float bodyTiltSpeed = 30.f;
    float bodyTiltBackSpeed = 3.f;
    float rayDistanceDown = 1.2f;
    float StabilizationForce = 2.f;
    Ref<Transform> copterBody;
    Ref<Transform> bulletSpawnPoint;
    Prefab missile;
    float missileRate = 2.f;

    Ref<Transform> _heliPivot;
    float _minAngle = 0.f;
    float _curAcceleration = 0.f;
    std::array<float, 4> _input{};  // right, left, forward, backward
    bool _anyInput = false;
    glm::vec3 _lastPos{0.f};
    Ref<Rigidbody> _rigidbody;
    bool touchDown = false;
    float nextFireTime = 0.f;
    float _forceToTakeOff = 0.f;
    bool _takeOff = false;

    float GetEngineForceValue() const;
    static float ClampAngle(float angle);

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void ReadControls();
    void Fire();
    void Steer(float dt);
};

}  // namespace rf
