/*
 * Looks up the owner's audio source at each click and plays the clip on it.
 */
#include "menus/MenuSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/ShowHide.h"

#include <string>

namespace rf {

void PlayMenuClick(const Component& owner, const AudioClipRef& clip, std::string_view field) {
    AudioSource* source = owner.GetComponent<AudioSource>();
    // A missing source ends the check first, so the clip is then not reported as well.
    if (!Present(source != nullptr, std::string(field) + " (its audio source)") ||
        !Present(static_cast<bool>(clip), field))
        return;
    source->PlayOneShot(clip);
}

}  // namespace rf
