#pragma once

namespace rf {

// The global listener: one volume for every source that does not ignore it, and a
// pause that holds every sound.
class AudioListener {
public:
    static float volume();
    // Clamped to 0..1; not a number counts as 0.
    static void SetVolume(float value);
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace rf
