#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace rf {

// Plays its clip (and one-shots on top). A play lasts the clip's length divided by
// the pitch, in real time (the sound goes on at time scale 0), and holds while the
// listener is paused; a looping play goes on until stopped. Only an enabled source
// on an active object plays; disabling it stops it.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool playOnAwake = false;  // plays whenever the source becomes enabled
    bool mute = false;
    bool ignoreListenerVolume = false;
    // 0 is heard the same everywhere (music, the interface); 1 comes from the
    // object's place: full volume within minDistance of the listener (the main
    // camera), falling off with distance, silent beyond maxDistance.
    float spatialBlend = 0.f;
    float minDistance = 2.f;
    float maxDistance = 120.f;

    // From the start of `clip`, also when it was already playing.
    void Play();
    // Another clip on top; neither changes `clip` nor stops the current play.
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1.f);
    void Stop();
    void Pause();
    void UnPause();
    // The main clip is playing (not paused by Pause, not finished, not stopped).
    bool isPlaying() const;
    // Seconds into the main clip (0 when not playing).
    float time() const;

    // volume x listener volume (unless ignored); 0 while muted or the listener is paused.
    float effectiveVolume() const;
    int oneShotCount() const { return oneShots_; }
    // Whether the main clip is under way, held by Pause included.
    bool isStarted() const { return playing_; }
    bool isPaused() const { return paused_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    bool CanPlay() const;
    double Elapsed() const;  // clip seconds since the play started, unwrapped

    bool playing_ = false;
    bool paused_ = false;
    double startClock_ = 0.0;    // audio clock when the current stretch began
    double playedBefore_ = 0.0;  // clip seconds played before a Pause
    int oneShots_ = 0;
};

}  // namespace rf
