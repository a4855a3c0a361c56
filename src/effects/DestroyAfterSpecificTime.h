#pragma once

#include "platform/core/Component.h"

namespace rf {

// Removes its object `time` seconds of game time after its Start (the scene's start,
// or its first activation).
class DestroyAfterSpecificTime : public Component {
public:
    float time = 0.f;

    void Start() override;
};

}  // namespace rf
