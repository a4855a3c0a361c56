#pragma once

#include "platform/core/Component.h"

namespace rf {

// The engine sound: volume and pitch follow the engine force of the helicopter
// above it.
class HeliSounds : public Component {
public:
    float _heliEngineForceValue = 0.f;
    Ref<GameObject> _heli;

    void Start() override;
    void Update() override;
};

}  // namespace rf
