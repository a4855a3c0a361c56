#pragma once

#include "platform/audio/AudioPlay.h"

#include <memory>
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

    // Audio time: real seconds during which the listener was not paused. Sources
    // measure their plays on it, so a paused listener holds every clip where it is.
    static double clock();
};

}  // namespace rf
