/*
 * Moves the car straight through its transform, along the road and across to its lane. Steering
 * only changes the lane number; Update then slides the car toward that lane's centre.
 */
#include "platform/packages/racing/RaceCar.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace rf {

float RaceCar::LaneCentre(int laneIndex) const {
    // With 4 lanes of 3.5 m, lane 0 lies at -5.25 and lane 3 at 5.25.
    return (static_cast<float>(laneIndex) - static_cast<float>(lanes - 1) / 2.f) * laneWidth;
}

void RaceCar::Start() {
    lane = std::clamp(lane, 0, std::max(lanes - 1, 0));
    glm::vec3 at = transform().position();
    at.x = LaneCentre(lane);
    transform().SetPosition(at);
}

void RaceCar::SteerLeft() {
    if (driving) lane = std::max(lane - 1, 0);
}

void RaceCar::SteerRight() {
    if (driving) lane = std::min(lane + 1, lanes - 1);
}

void RaceCar::Update() {
    // One lane per press: the axis must come back to rest before the next change.
    const float steer = Input::GetAxisRaw("Horizontal");
    if (steer < -0.5f && lastSteer_ >= -0.5f) SteerLeft();
    if (steer > 0.5f && lastSteer_ <= 0.5f) SteerRight();
    // Kept even while not driving, so a key already held when driving resumes is not taken for a
    // new press.
    lastSteer_ = steer;
    if (!driving) return;

    const float dt = Time::deltaTime();
    speed = std::min(speed + acceleration * dt, maxSpeed);
    glm::vec3 at = transform().position();
    at.z += speed * dt;
    const float target = LaneCentre(lane);
    const float step = laneChangeSpeed * dt;
    // Within one step of the centre the car lands exactly on it; a full step would overshoot and
    // make it jitter.
    at.x = std::abs(target - at.x) <= step ? target : at.x + std::copysign(step, target - at.x);
    transform().SetPosition(at);
}

}  // namespace rf
