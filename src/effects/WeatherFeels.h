#pragma once

#include "platform/core/Component.h"

namespace rf {

// Turns the scene's sky: its "_Rotation" follows the game time, in degrees of
// `SkyMoveSpeedMultiplier` per second.
class WeatherFeels : public Component {
public:
    float SkyMoveSpeedMultiplier = 1.f;

    void Update() override;
};

}  // namespace rf
