#pragma once

#include "platform/core/Component.h"

namespace rf {

// Shakes its object in world x and y: each frame while `shakeTimer` is 0 or more, a
// random step of up to `shakeAmount` (a point in the unit circle, scaled). The steps
// add up: the object ends wherever the last one left it. Since the timer starts at 0
// the first frame shakes too, by the scene's `shakeAmount`.
class ShakeObject : public Component {
public:
    float shakeTimer = 0.f;
    float shakeAmount = 0.f;

    void Update() override;
    void ShakeCamera(float shakePower, float shakeDuration);
};

}  // namespace rf
