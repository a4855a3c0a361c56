#pragma once

#include "platform/core/Component.h"

namespace rf {

class AudioSource;

// A sound effect that plays when its object wakes only if "SFXPlayerActive" is exactly
// 1. The game itself never writes that key, so with its own saves the switch is
// silent.
class SfxCheck : public Component {
public:
    Ref<AudioSource> AudioPlayer;

    void Awake() override;
};

}  // namespace rf
