/*
 * Looks up the audio source on its own object at wake and plays it if the stored switch is 1. A
 * key not yet stored reads 0, which means no sound.
 */
#include "level/SfxCheck.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/store/KeyValueStore.h"
#include "progress/SaveKeys.h"

namespace rf {

void SfxCheck::Awake() {
    AudioPlayer = GetComponent<AudioSource>();
    if (Engine::Current().store().GetInt(keys::kSFXPlayerActive, 0) != 1) return;
    if (AudioPlayer) AudioPlayer->Play();
    else LogOnce("SfxCheck on \"" + gameObject().name + "\": no sound source");
}

}  // namespace rf
