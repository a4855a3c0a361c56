#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioPlay.h"

#include <vector>

namespace rf {

// Silent: it records every play, for headless runs and tests.
class NullAudioBackend : public AudioBackend {
public:
    std::vector<AudioPlay> plays;

    void OnPlay(const AudioSource& source, const AudioClip& clip, bool oneShot,
                float effectiveVolume) override;
};

}  // namespace rf
