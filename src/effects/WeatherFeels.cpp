/*
 * Sets the sky's rotation from the absolute game time, so no angle is accumulated here.
 */
#include "effects/WeatherFeels.h"

#include "platform/render/RenderSettings.h"
#include "platform/time/Time.h"

namespace rf {

void WeatherFeels::Update() {
    RenderSettings::skybox().SetFloat("_Rotation", Time::time() * SkyMoveSpeedMultiplier);
}

}  // namespace rf
