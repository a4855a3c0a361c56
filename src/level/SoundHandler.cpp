/*
 * Plays a randomly picked clip from its list through one audio source when asked. Waking registers
 * the instance through which other code reaches it.
 */
#include "level/SoundHandler.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/SafeAccess.h"
#include "platform/time/Random.h"
#include "platform/ui/ShowHide.h"

namespace rf {

void SoundHandler::Awake() { instance = this; }

void SoundHandler::PlayVoiceOverSound() {
    // With four clips the index is 0, 1 or 2.
    const int index = Random::Range(0, static_cast<int>(sounds.size()) - 1);
    const AudioClipRef* clip = ElementAt(sounds, index, "SoundHandler.sounds");
    if (!clip || !Present(static_cast<bool>(audioSource), "SoundHandler.audioSource")) return;
    audioSource->PlayOneShot(*clip);
}

const OpTable* SoundHandler::Operations() const {
    static const OpTable table =
        OpTable::For<SoundHandler>().Add("PlayVoiceOverSound", &SoundHandler::PlayVoiceOverSound);
    return &table;
}

}  // namespace rf
