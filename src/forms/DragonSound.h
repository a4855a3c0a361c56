#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace rf {

// Roars and wing beats at animation events, on the audio source of its object.
class DragonSound : public Component {
public:
    AudioClipRef dragonfly, dragonroar;

    void DragonFly();
    void DragonRoar();
    void LionRoar() {}

    const OpTable* Operations() const override;
};

}  // namespace rf
