#pragma once

#include "platform/core/Component.h"

namespace rf {

// Removes its object `destroyTime` seconds of game time after each enabling; the
// earliest of them wins.
class DestroyDelayed : public Component {
public:
    float destroyTime = 0.f;

    void OnEnable() override;
};

}  // namespace rf
