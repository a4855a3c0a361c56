#pragma once

#include "platform/core/Component.h"
#include "platform/packages/SeeThroughFade.h"

#include <glm/glm.hpp>

#include <string>

namespace rf {

class Rigidbody;

// A touch pedal of the vehicle package (gas or brake): held while the pointer is on
// it. Game code may also mark it pressed (the nitro button presses the gas).
class TouchPedal : public Component {
public:
    bool pressed = false;

    void SetPressed(bool value) { pressed = value; }
    void Start() override;
    void OnDisable() override { pressed = false; }
};

// The vehicle package's drivable car, on the physics engine: the body floats on four
// wheel probes (ray casts down from the wheel points, each a damped spring), grounded
// wheels drive it along its heading and hold it against sliding sideways, and it
// steers by turning about its up axis in proportion to its speed. The body keeps
// level (it turns about the vertical only), which suits the city's flat streets.
//
// Gas: the gas pedal or a positive "Vertical"; brake (and reverse once stopped): the
// brake pedal or a negative "Vertical"; steering: "Horizontal".
class VehicleController : public Component {
public:
    Ref<TouchPedal> gasPedal, brakePedal;
    float motorForce = 18.f;   // m/s^2 of drive at full gas
    float brakeForce = 25.f;   // m/s^2 of braking
    float reverseForce = 8.f;
    float maxSpeed = 30.f;     // m/s
    float turnRate = 1.6f;     // radians per second at full lock and full turning speed
    float fullTurnSpeed = 6.f; // m/s from which the full turn rate applies
    float grip = 8.f;          // per second: how fast sideways sliding is taken out
    // Wheel points in the body's space (left-front, right-front, left-rear, right-rear)
    // and how far below them the springs reach.
    glm::vec3 wheelPoints[4] = {{-1, 0.5f, 1.4f}, {1, 0.5f, 1.4f}, {-1, 0.5f, -1.4f}, {1, 0.5f, -1.4f}};
    float suspensionReach = 1.f;
    float suspensionTravel = 0.35f;  // compression that carries the weight at rest

    // The most recently enabled controller that is still live: the one the package's
    // camera follows when it has no target of its own.
    static VehicleController* Active();

    float throttle() const { return throttle_; }
    float steering() const { return steering_; }
    int groundedWheels() const { return grounded_; }
    // Speed along the heading, m/s (negative when reversing).
    float forwardSpeed() const;

    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    float throttle_ = 0.f;
    float steering_ = 0.f;
    bool braking_ = false;
    int grounded_ = 0;
    unsigned long long serial_ = 0;
};

// The vehicle package's follow camera: trails the car it follows at a third-person
// distance and height, looks at a point `TPSOffsetY` above it, and widens its view
// from `minimumFOV` at rest to `maximumFOV` at `fovSpeed` and above. Scenery between
// that point and the wanted place first raises the view (in 10-degree steps, at most
// to 85 degrees above the car; up at once, down eased) and, when no raise sees past
// it, pulls the camera in (`wallMargin` short of the wall), as the forms' follow
// camera does (CameraPullIn): the car is never hidden behind a wall.
class VehicleCamera : public Component {
public:
    // What to follow; while it is not in play the camera follows the active vehicle.
    Ref<Transform> target;
    float TPSDistance = 7.f;
    float TPSHeight = 3.f;
    float TPSOffsetY = 1.f;
    float minimumFOV = 55.f;
    float maximumFOV = 70.f;
    float fovSpeed = 25.f;
    float damping = 6.f;
    float wallMargin = 0.3f;
    // Objects on these layers (enemies) are seen through while they stand between the
    // camera and the vehicle (see SeeThroughFade).
    std::uint32_t fadeLayers = 0;
    float fadeAlpha = 0.25f;

    void SetFieldOfViewRange(float minimum, float maximum) {
        minimumFOV = minimum;
        maximumFOV = maximum;
    }
    Transform* Following() const;

    void LateUpdate() override;
    void OnDisable() override;

private:
    // The wanted place, raised over scenery between it and the focus.
    glm::vec3 LiftedOverScenery(glm::vec3 focus, glm::vec3 back, const Transform* own);

    static constexpr float kLiftStep = 10.f, kHighestView = 85.f;
    float lift_ = 0.f;  // degrees the view is raised over scenery now
    SeeThroughFade fade_;
};

}  // namespace rf
