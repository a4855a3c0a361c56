#pragma once

#include "platform/core/Component.h"

namespace rf {

// The jet's flying, an authored flight model of our own: the jet always flies along
// its nose at `speed`, which the throttle ("Up/Down": +1 faster, -1 slower) moves
// between `minSpeed` and `maxSpeed`; "Vertical" pitches the nose (up pulls it up),
// "Horizontal" rolls it, and a banked jet turns. Below `liftSpeed` the wings carry
// less than the weight and the jet sinks by the missing part of gravity; on the
// ground it rolls level and takes off once fast enough and pulled up.
//
// Its rigid body flies without the engine's gravity (the model applies its own).
class JetFlightModel : public Component {
public:
    float speed = 20.f;
    float minSpeed = 12.f;
    float maxSpeed = 60.f;
    float throttleRate = 10.f;  // m/s per second
    float liftSpeed = 25.f;
    float pitchRate = 60.f;     // degrees per second at full input
    float rollRate = 90.f;
    float turnPerBank = 0.8f;   // degrees of yaw per second per degree of bank / 45
    float gravity = 9.81f;

    float sinkSpeed() const { return sink_; }

    void FixedUpdate() override;
    void OnEnable() override;

private:
    float sink_ = 0.f;
};

}  // namespace rf
