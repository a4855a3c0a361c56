#pragma once

#include "platform/audio/AudioClip.h"

#include <string_view>

namespace rf {

class Component;

// Plays a click once through the audio source on the component's own object; an
// object without one, or no clip, plays nothing (logged once).
void PlayMenuClick(const Component& owner, const AudioClipRef& clip, std::string_view field);

}  // namespace rf
