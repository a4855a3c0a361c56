#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

#include <vector>

namespace rf {

class AudioSource;

// The voice-over player: a random clip after each reward with replacement.
class SoundHandler : public Component {
public:
    // Every SoundHandler that wakes takes this place.
    static inline Ref<SoundHandler> instance;

    Ref<AudioSource> audioSource;
    std::vector<AudioClipRef> sounds;

    void Awake() override;

    // Plays one clip once, on top of whatever the source plays. The clip index is drawn
    // from [0, count - 1), so the last clip of the list is never played; that is how
    // the game has always chosen its voice-overs and it is kept on purpose.
    void PlayVoiceOverSound();

    const OpTable* Operations() const override;
};

}  // namespace rf
