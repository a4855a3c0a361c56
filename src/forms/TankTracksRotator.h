#pragma once

#include "platform/core/Component.h"

namespace rf {

class MeshRenderer;
class Rigidbody;

// Scrolls the tank's tracks with its speed: each frame the tracks' texture moves by
// `OffsetMultiplier` x speed (per frame, not per second, as the game does it).
class TankTracksRotator : public Component {
public:
    Ref<MeshRenderer> TankTracks;
    Ref<Rigidbody> TankMass;
    float OffsetMultiplier = 0.002f;
    float TempOffset = 0.f;

    void Start() override;
    void Update() override;
};

}  // namespace rf
