#pragma once

#include "platform/core/Component.h"

namespace rf {

// The player's car of the traffic-racing kit: drives along +Z of the road at a speed
// that climbs to `maxSpeed`, and changes lanes kinematically (a lane change slides the
// car sideways at `laneChangeSpeed`). Steering comes from the "Horizontal" axis (a
// press left or right changes one lane) or from the on-screen buttons.
class RaceCar : public Component {
public:
    int lanes = 4;
    float laneWidth = 3.5f;
    int lane = 1;  // 0 is the leftmost lane (smallest x)
    float maxSpeed = 30.f;       // m/s
    float acceleration = 6.f;    // m/s²
    float laneChangeSpeed = 9.f;  // m/s sideways
    float speed = 0.f;
    bool driving = true;
    // The car's size for crashes (width, length).
    float width = 1.8f, length = 4.2f;

    void Start() override;
    void Update() override;

    void SteerLeft();
    void SteerRight();
    // The x of a lane's centre; the road is centred on x = 0.
    float LaneCentre(int laneIndex) const;

private:
    float lastSteer_ = 0.f;
};

}  // namespace rf
