/*
 * Update reads the controls into _input and fires missiles, while FixedUpdate turns the stored
 * state into forces on the rigid body. CurEngineForce decides whether a step flies at all: above
 * the take-off threshold FixedUpdate hands over to Steer, which turns, tilts, pushes and levels
 * the body. Awake must come first, since it looks up the body and the pivot and derives _minAngle
 * and _curAcceleration. Steer relies on FixedUpdate having checked the body and refreshed
 * touchDown. A step ends by storing _lastPos, which the next one compares with the new height to
 * counter sinking.
 */
#include "forms/HeliController.h"

#include "level/GameManager.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/packages/TouchControls.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace rf {
namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }
glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) { return glm::mix(a, b, std::clamp(t, 0.f, 1.f)); }
// Toward `to` along the shorter arc.
float LerpAngle(float from, float to, float t) {
    // The remainder lies within -180 to 180, so going from 350 to 0 gives +10 and not -350. The
    // result is not wrapped and may pass 360.
    const float delta = std::remainder(to - from, 360.f);
    return from + delta * std::clamp(t, 0.f, 1.f);
}

}  // namespace

float HeliController::GetEngineForceValue() const {
    return MaxEngineForce == 0.f ? 0.f : CurEngineForce / MaxEngineForce;
}

float HeliController::ClampAngle(float angle) {
    const float a = std::abs(angle);
    // Maps an angle of 0 to 360 to a signed one for the tilt limits: 330 becomes -30, while 20
    // stays 20.
    return a > 270.f ? a - 360.f : a;
}

void HeliController::Awake() {
    // Replaces whatever the field held. With the default maximum of 2000 the take-off threshold is
    // 600, so 1300 starts the helicopter airborne.
    CurEngineForce = 1300.f;
    _heliPivot = transform().Find("HeliPivot");
    // The limit for tilting the other way, 335 for a MaxAngle of 25. It is worked out once, so a
    // later change to MaxAngle does not reach it.
    _minAngle = 360.f - MaxAngle;
    _curAcceleration = Acceleration;
    _rigidbody = GetComponent<Rigidbody>();
    _lastPos = transform().position();
    if (GameManager* manager = GameManager::instance.Get()) manager->SpawnEnemyCarAi();
}

void HeliController::Update() {
    if (EnableControls) ReadControls();
    Fire();
}

void HeliController::ReadControls() {
    if (!MouseControl) {
        _input[0] = CrossPlatformInput::GetKey(KeyCode::L) ? 1.f : 0.f;
        _input[1] = CrossPlatformInput::GetKey(KeyCode::J) ? 1.f : 0.f;
        _input[2] = CrossPlatformInput::GetAxis("Vertical");
    } else {
        auto split = [](float m, float& positive, float& negative) {
            // A reading sets only the side it points to; the opposite side keeps its value until a
            // reading of exactly 0 clears both. Readings of 2 or more in size change nothing.
            if (m > 0.f && m < 2.f) positive = m;
            else if (m < 0.f && m > -2.f) negative = std::abs(m);
            if (m == 0.f) positive = negative = 0.f;
        };
        split(Input::GetAxis("Mouse X"), _input[0], _input[1]);
        split(Input::GetAxis("Mouse Y"), _input[2], _input[3]);
    }
    _anyInput = std::any_of(_input.begin(), _input.end(), [](float v) { return v > 0.f; });
}

void HeliController::Fire() {
    if (!CrossPlatformInput::GetButtonDown("FireMissile")) return;
    const float now = Time::time();
    // The rate counts twice, here and in the stored time: with a rate of 2, a shot at 10 stores 12
    // and the next must come after 14.
    if (!(now > nextFireTime + missileRate)) return;
    nextFireTime = now;
    if (bulletSpawnPoint && missile)
        Instantiate(missile, bulletSpawnPoint->position(), bulletSpawnPoint->rotation());
    nextFireTime += missileRate;
}

void HeliController::FixedUpdate() {
    Rigidbody* body = _rigidbody.Get();
    if (!body) return;
    const float dt = Time::deltaTime();
    const float max = MaxEngineForce;
    Transform& self = transform();

    // 1. Ground probe.
    touchDown = Physics::Raycast(self.position(), glm::vec3(0, -1, 0), rayDistanceDown, kAllLayers,
                                 QueryTriggers::Ignore);
    if (touchDown && copterBody)
        copterBody->SetLocalEulerAngles({0.f, copterBody->localEulerAngles().y, 0.f});

    // 2-6. Engine force.
    _forceToTakeOff = 0.3f * max;
    // Decided before this step changes the force, so crossing the threshold takes effect in the
    // next step.
    _takeOff = CurEngineForce > _forceToTakeOff;
    CurEngineForce -= 0.6f * dt;
    if (EnableControls) {
        const float upDown = CrossPlatformInput::GetAxis("Up/Down");
        if (upDown == 0.f && _takeOff) {
            // With the stick at rest the force is driven toward 90% of the maximum from either
            // side, 1800 for a maximum of 2000.
            if (CurEngineForce <= 0.9f * max) CurEngineForce += 0.9f * max * dt;
            else CurEngineForce -= 0.9f * max * dt;
        }
        if (upDown == 1.f) {
            CurEngineForce += 0.8f * max * dt;
            if (_takeOff) {
                const float y = self.position().y;
                // Height lost since the last step adds lift: a drop of 0.01 gives 50 extra force.
                const float sink = y < _lastPos.y ? (_lastPos.y - y) * 5000.f : 0.f;
                body->AddForce(glm::vec3(0, sink + 0.8f * CurEngineForce, 0));
            }
        } else if (upDown == -1.f) {
            Log::Info("Height Axis 1");
            CurEngineForce -= 0.05f * max * dt;
            if (_takeOff) body->AddForce(glm::vec3(0, -0.2f * CurEngineForce, 0));
        } else if (_takeOff) {
            // Nearly cancels standard gravity of 9.81, so the helicopter almost hovers when it
            // neither climbs nor descends.
            body->AddForce(glm::vec3(0, body->mass() * 9.75f, 0));
        }
    } else {
        CurEngineForce -= _forceToTakeOff * dt;
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    CurEngineForce = std::clamp(CurEngineForce, 0.f, std::max(max, 0.f));

    // 7. The pivot follows the helicopter.
    if (_heliPivot) _heliPivot->SetPosition(self.position());

    // 8. Flight.
    if (_takeOff) Steer(dt);

    // 9. Height cap, eased.
    glm::vec3 p = self.position();
    if (p.y > MaxHeight) {
        // Removes 1% of the excess per step, so 70 over a cap of 60 becomes 69.9 instead of
        // snapping down.
        p.y = Lerp(p.y, MaxHeight, 0.01f);
        body->SetPosition(p);
    }
    // 10.
    _lastPos = self.position();
}

void HeliController::Steer(float dt) {
    Rigidbody& body = *_rigidbody;
    Transform& self = transform();
    Transform* shell = copterBody.Get();

    if (EnableControls && !touchDown) {
        const float h = CrossPlatformInput::GetAxis("Horizontal");
        glm::vec3 w = body.angularVelocity();
        if (h > 0.5f) {
            body.SetAngularVelocity(Lerp(w, {w.x, RotationSpeed, w.z}, dt));
            // Tilt is added only while the shell is inside the limit: at 340 it reads as -20 and
            // still leans, at 334 it reads as -26 and stops.
            if (shell && ClampAngle(shell->eulerAngles().z) > -MaxAngle)
                shell->Rotate({0.f, 0.f, -bodyTiltSpeed * dt});
        } else if (h < -0.5f) {
            body.SetAngularVelocity(Lerp(w, {w.x, -RotationSpeed, w.z}, dt));
            if (shell && ClampAngle(shell->eulerAngles().z) < MaxAngle)
                shell->Rotate({0.f, 0.f, bodyTiltSpeed * dt});
        } else if (h > -0.5f && h < 0.5f) {
            body.SetAngularVelocity(Lerp(w, {w.x, 0.f, w.z}, dt * StabilizationForce));
            if (shell) {
                const glm::vec3 e = shell->localEulerAngles();
                shell->SetLocalEulerAngles({e.x, 0.f, LerpAngle(e.z, 0.f, dt * bodyTiltBackSpeed)});
            }
        }
    }

    if (!touchDown) {
        const float f = _input[2];
        if (f > 0.f) body.AddForce(self.forward() * moveSpeed * f * dt, ForceMode::Acceleration);
        // Pitching stops 10 degrees short of MaxAngle. Between -0.3 and 0.3 the shell eases back
        // to level; below that its pitch is left alone.
        if (f > 0.3f) {
            if (shell && ClampAngle(shell->eulerAngles().x) < MaxAngle - 10.f)
                shell->Rotate({bodyTiltSpeed * dt, 0.f, 0.f});
        } else if (f >= -0.3f && shell) {
            const glm::vec3 e = shell->localEulerAngles();
            shell->SetLocalEulerAngles({LerpAngle(e.x, 0.f, dt * bodyTiltBackSpeed), e.y, e.z});
        }
    }

    if (body.speed() > MaxSpeed) body.SetVelocity(glm::normalize(body.velocity()) * MaxSpeed);

    const glm::vec3 angles = self.localEulerAngles();
    const float x = angles.x, z = angles.z;
    float& a = _curAcceleration;
    // Pitch becomes a push along the body's own forward axis, signed by the side it leans to. With
    // an acceleration of 2, an angle of 10 gives 20 and 350 gives -20.
    body.AddRelativeForce(x <= 180.f ? glm::vec3(0, 0, x * a) : glm::vec3(0, 0, -a * (360.f - x)));
    body.AddRelativeForce(z <= 180.f ? glm::vec3(-z * a, 0, 0) : glm::vec3(a * (360.f - z), 0, 0));

    // Rolled close to 90 degrees either way, the push fades by 10 a second against the 2 a second
    // regained below, a net loss of 8.
    if (((z > 80.f && z < 100.f) || (z > 260.f && z < 280.f)) && a > 0.f) a -= 10.f * dt;
    if (a < Acceleration) a += 2.f * dt;

    const glm::vec3 right = self.right(), forward = self.forward();
    auto k = [&](float angle) { return TiltSpeed * angle * StabilizationForce * 0.01f; };
    auto toward = [&](glm::vec3 target, float t) {
        // Reads the velocity afresh, so the pitch and roll corrections below build on each other.
        body.SetAngularVelocity(Lerp(body.angularVelocity(), target, t));
    };
    if (x > MaxAngle && x < 180.f) toward(-right * k(x), dt);
    else if (x > 180.f && x < _minAngle) toward(right * k(x), dt);
    if (z > MaxAngle && z < 180.f) toward(-forward * k(z), dt);
    else if (z > 180.f && z < _minAngle) toward(forward * k(z), dt);

    // Without turn input the roll is levelled at a rate that shrinks with the angle: 350 is 10
    // degrees off and asks for a rate of 1.
    if (_input[0] == 0.f && _input[1] == 0.f) {
        if (z > 180.f && z < 360.f) toward(forward * (360.f - z) * 0.1f, dt);
        else if (z > 0.f && z < 180.f) toward(-forward * z * 0.1f, dt);
    }
    if (_input[2] == 0.f && _input[3] == 0.f) {
        if (x > 180.f && x < 360.f) toward(right * (360.f - x) * 0.1f, dt);
        else if (x > 0.f && x < 180.f) toward(-right * x * 0.1f, dt);
    }

    if (!_anyInput) body.SetVelocity(Lerp(body.velocity(), glm::vec3(0.f), 0.2f * dt));
}

}  // namespace rf
