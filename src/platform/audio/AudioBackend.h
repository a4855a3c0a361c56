#pragma once

namespace rf {

class AudioSource;
struct AudioClip;

// What makes the sound. The engine keeps the state (what plays, where in the clip);
// a backend only hears the changes.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void OnPlay(const AudioSource& source, const AudioClip& clip, bool oneShot,
                        float effectiveVolume) = 0;
    // The same, with the one-shot's own volume scale; a backend that mixes overrides it.
    virtual void OnPlayScaled(const AudioSource& source, const AudioClip& clip, bool oneShot,
                              float effectiveVolume, float /*volumeScale*/) {
        OnPlay(source, clip, oneShot, effectiveVolume);
    }
    // Once a frame after the game has moved, so that a mixing backend follows the
    // sources' volume, pitch and place.
    virtual void OnFrame() {}
    // The window went to the background (or came back): the device holds its sound.
    virtual void OnBackground(bool /*inBackground*/) {}
    virtual void OnStop(const AudioSource& /*source*/) {}
    virtual void OnPause(const AudioSource& /*source*/, bool /*paused*/) {}
    virtual void OnListenerChanged(float /*volume*/, bool /*paused*/) {}
};

}  // namespace rf
