#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace rf {

class AudioSource;

// Exempts chosen sound sources from the game's master mute (the listener volume that
// pause and the level's outcome set to 0), from the scene start on.
class IgnoreAudioListener : public Component {
public:
    std::vector<Ref<AudioSource>> ignorelistner;

    void Start() override;
};

}  // namespace rf
