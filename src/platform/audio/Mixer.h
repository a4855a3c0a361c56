#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace rf {

// Mono samples of one sound at Mixer::kSampleRate.
using SampleBuffer = std::shared_ptr<const std::vector<float>>;

// One sound being played: its samples, where it is in them (in samples, fractional,
// as a pitch other than 1 steps through them faster or slower), its gain (the
// source's volume and distance falloff) and its place between the left and right
// speakers (-1 to 1).
struct Voice {
    SampleBuffer samples;
    double position = 0.0;
    float pitch = 1.f;
    float gain = 1.f;
    float pan = 0.f;
    bool loop = false;
    bool paused = false;
    bool ignoreListenerVolume = false;  // keeps its own volume when the game is muted
};

// Sums every playing voice into interleaved stereo: each voice's samples at its
// pitch (linear interpolation between samples), times its gain, times the
// listener's volume unless the voice is exempt from it, panned; the sum is clamped
// to -1..1 so a loud moment clips instead of wrapping around. While the listener is
// paused the output is silent and no voice moves on, so every sound resumes where
// it was held. A voice that is not looping ends after its last sample.
//
// The game's thread changes voices while the sound device's thread mixes: every
// call takes the mixer's lock.
class Mixer {
  public:
    static constexpr int kSampleRate = 44100;

    // The voice's id, never 0.
    int Add(const Voice& voice);
    // Changes what a voice plays with; false when it has ended or was never there.
    bool Set(int id, float gain, float pitch, float pan, bool paused, bool loop,
             bool ignoreListenerVolume);
    void Remove(int id);
    bool IsPlaying(int id) const;
    int voiceCount() const;

    void SetListener(float volume, bool paused);
    // Fills `frames` stereo frames (2 x frames floats).
    void Mix(float* out, int frames);

  private:
    struct Slot {
        int id;
        Voice voice;
    };
    mutable std::mutex lock_;
    std::vector<Slot> voices_;
    int nextId_ = 1;
    float listenerVolume_ = 1.f;
    bool listenerPaused_ = false;
};

}  // namespace rf
