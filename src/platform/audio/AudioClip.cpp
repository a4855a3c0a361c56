/*
 * Builds a clip that is filled in here and read-only to whoever holds it.
 */
#include "platform/audio/AudioClip.h"

namespace rf {

AudioClipRef AudioClip::Make(std::string name, float length) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->length = length;
    return clip;
}

}  // namespace rf
