/*
 * Turns each play into a record of names, the one-shot flag, volume and time, appended in call
 * order and never removed here.
 */
#include "platform/audio/NullAudioBackend.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"

namespace rf {

void NullAudioBackend::OnPlay(const AudioSource& source, const AudioClip& clip, bool oneShot,
                              float effectiveVolume) {
    plays.push_back({source.gameObject().name, clip.name, oneShot, effectiveVolume,
                     Time::realtimeAsDouble()});
}

}  // namespace rf
