#pragma once

#include "platform/core/Component.h"

namespace rf {

// On the robot's hitting triggers (fists, the spin collider): what enters is hurt.
// An "Enemy" takes 500 on its robot health and 500 on its weapon-hit receiver (both
// when it carries both); a "TrafficCar" takes 100, which ends one at once.
class PunchEffect : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace rf
