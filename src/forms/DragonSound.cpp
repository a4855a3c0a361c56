/*
 * Plays one-shot clips on the object's own audio source, and does nothing when the source or the
 * clip is absent.
 */
#include "forms/DragonSound.h"

#include "platform/audio/AudioSource.h"

namespace rf {

void DragonSound::DragonFly() {
    if (auto* source = GetComponent<AudioSource>(); source && dragonfly) source->PlayOneShot(dragonfly);
}

void DragonSound::DragonRoar() {
    if (auto* source = GetComponent<AudioSource>(); source && dragonroar) source->PlayOneShot(dragonroar);
}

const OpTable* DragonSound::Operations() const {
    // Built on the first call and shared by every instance, so the returned pointer stays valid.
    static const OpTable table = OpTable::For<DragonSound>()
                                     .Add("DragonFly", &DragonSound::DragonFly)
                                     .Add("DragonRoar", &DragonSound::DragonRoar)
                                     .Add("LionRoar", &DragonSound::LionRoar);
    return &table;
}

}  // namespace rf
