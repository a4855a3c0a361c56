/*
 * Flags the listed sources once at start, skipping empty slots; a source added to the list later
 * stays unflagged.
 */
#include "level/IgnoreAudioListener.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/SafeAccess.h"

namespace rf {

void IgnoreAudioListener::Start() {
    for (const auto& source : ignorelistner) {
        if (source) source->ignoreListenerVolume = true;
        else LogOnce("IgnoreAudioListener.ignorelistner holds a missing source");
    }
}

}  // namespace rf
