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
    virtual void OnStop(const AudioSource& /*source*/) {}
    virtual void OnPause(const AudioSource& /*source*/, bool /*paused*/) {}
    virtual void OnListenerChanged(float /*volume*/, bool /*paused*/) {}
};

}  // namespace rf
