/*
 * Plays the footstep clip through the object's own audio source when the operation named Walk is
 * called; an object without a source logs that once and stays silent.
 */
#include "level/walksound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"

namespace rf {

void walksound::Walk() {
    if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(walk);
    else LogOnce("walksound on \"" + gameObject().name + "\": no sound source");
}

const OpTable* walksound::Operations() const {
    static const OpTable table = OpTable::For<walksound>().Add("Walk", &walksound::Walk);
    return &table;
}

}  // namespace rf
