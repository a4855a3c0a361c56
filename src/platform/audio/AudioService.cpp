/*
 * Keeps the audio clock by subtracting paused time from real time, and passes plays, listener
 * changes and frames on to the backend.
 */
#include "platform/audio/AudioService.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/time/Time.h"

namespace rf {

AudioService::AudioService() : backend(std::make_unique<NullAudioBackend>()) {}

AudioService& AudioService::Get() { return Engine::Current().Service<AudioService>(); }

double AudioService::Clock() const {
    const double now = Time::realtimeAsDouble();
    // At real time 10, with 2 seconds of earlier pauses and a pause begun at 9, the clock reads 10
    // - 2 - 1 = 7.
    return now - pausedTotal_ - (listenerPaused ? now - pausedSince_ : 0.0);
}

void AudioService::SetPaused(bool paused) {
    // A repeated pause must not move pausedSince_, or the time already held would count as played.
    if (paused == listenerPaused) return;
    const double now = Time::realtimeAsDouble();
    if (paused)
        pausedSince_ = now;
    else
        pausedTotal_ += now - pausedSince_;
    listenerPaused = paused;
    backend->OnListenerChanged(listenerVolume, listenerPaused);
}

void AudioService::Record(const AudioSource& source, const AudioClip& clip, bool oneShot,
                          float volume, float volumeScale) {
    // Muted plays are recorded too, with volume 0.
    plays.push_back(
        {source.gameObject().name, clip.name, oneShot, volume, Time::realtimeAsDouble()});
    backend->OnPlayScaled(source, clip, oneShot, volume, volumeScale);
}

void AudioService::Render() { backend->OnFrame(); }

}  // namespace rf
