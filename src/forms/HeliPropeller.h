#pragma once

#include "platform/core/Component.h"

namespace rf {

// Spins a rotor's blades with the engine: about their local up axis for the main
// rotor, about their local right axis for the tail rotor.
class HeliPropeller : public Component {
public:
    enum class Type { MainRotor = 0, TailRotor = 1 };

    Type RotorType = Type::MainRotor;
    Ref<Transform> HeliBlades;
    float bladeRoationSpeed = 600.f;
    float _heliEngineForceValue = 0.5f;
    Ref<GameObject> _heli;

    void FixedUpdate() override;
};

}  // namespace rf
