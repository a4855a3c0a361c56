#pragma once

#include "platform/audio/AudioPlay.h"

#include <memory>
#include <string_view>
#include <vector>

namespace rf {

class AudioBackend;

// The audio service of the current engine: the backend and the record of every
// play since the engine started (or since ClearPlays).
class Audio {
public:
    static const std::vector<AudioPlay>& plays();
    static void ClearPlays();
    // Plays of one clip name, to keep assertions short.
    static int PlayCount(const std::string& clip);

    static AudioBackend& backend();
    // Replaces the backend (null restores the silent one).
    static void SetBackend(std::unique_ptr<AudioBackend> backend);

    // The player's two volume settings (0..1), applied by the sound device on top of
    // every source's own volume: music to the clips whose name says music, sound to
    // all others.
    static void SetVolumes(float music, float sound);
    static float musicVolume();
    static float soundVolume();
    static bool IsMusic(std::string_view clipName);
    // The volume setting that applies to a clip of that name.
    static float SettingFor(std::string_view clipName);

    // Audio time: real seconds during which the listener was not paused. Sources
    // measure their plays on it, so a paused listener holds every clip where it is.
    static double clock();
};

}  // namespace rf
