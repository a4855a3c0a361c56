#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Ref.h"

#include <map>
#include <memory>
#include <string>

namespace rf {

class AudioSource;

// The sound card through SDL2: a stereo float device at 44.1 kHz fed by a Mixer.
// Every source's clip and one-shot becomes a voice (clips are synthesised by name,
// once, see ClipSynth); once a frame the voices of the main clips follow their
// sources: volume (0 while muted), pitch, loop, pause, and for positional sources
// the distance falloff and left-right place from the listener, which is the main
// camera, and the player's music or sound volume. The listener's volume and pause reach the mixer, which honours sources
// that ignore the listener's volume. One-shots keep the volume they started with.
class SdlAudioBackend : public AudioBackend {
  public:
    // None (with `error` saying why) where there is no sound device, as on CI; the
    // game then keeps the silent backend.
      [[nodiscard]] static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
      ~SdlAudioBackend() override;

      void OnPlay(const AudioSource& source, const AudioClip& clip, bool oneShot,
                  float effectiveVolume) override;
      void OnPlayScaled(const AudioSource& source, const AudioClip& clip, bool oneShot,
                        float effectiveVolume, float volumeScale) override;
      void OnStop(const AudioSource& source) override;
      void OnPause(const AudioSource& source, bool paused) override;
      void OnListenerChanged(float volume, bool paused) override;
      void OnFrame() override;
      void OnBackground(bool inBackground) override;

      Mixer& mixer() { return *mixer_; }

  private:
    SdlAudioBackend() = default;
    SampleBuffer Samples(const AudioClip& clip);

    struct Playing {
        Ref<AudioSource> source;
        int voice;
        bool music;  // the music volume applies to it, else the sound volume
    };
    std::shared_ptr<Mixer> mixer_ = std::make_shared<Mixer>();
    unsigned device_ = 0;
    std::map<const AudioSource*, Playing> main_;
    std::map<std::string, SampleBuffer> clips_;
};

// How loud and where a positional source is heard: 1 within `minDistance`, falling
// as minDistance / distance, 0 beyond `maxDistance`; `pan` from -1 (left) to 1.
struct Placement {
    float gain = 1.f;
    float pan = 0.f;
};
Placement PlaceSource(const AudioSource& source);

}  // namespace rf
