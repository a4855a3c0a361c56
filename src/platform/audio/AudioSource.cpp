/*
 * Tracks the main clip by arithmetic on the audio clock instead of counting frames: a position is
 * the clip seconds banked before a Pause plus the current stretch times the pitch. Play and
 * UnPause start a stretch, Pause banks it, and Stop clears it. One-shots are only counted and
 * handed to AudioService, so they have no position here.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioService.h"

#include <cmath>

namespace rf {

bool AudioSource::CanPlay() const { return isActiveAndEnabled(); }

float AudioSource::effectiveVolume() const {
    const auto& audio = AudioService::Get();
    if (mute || audio.listenerPaused) return 0.f;
    return volume * (ignoreListenerVolume ? 1.f : audio.listenerVolume);
}

double AudioSource::Elapsed() const {
    if (paused_) return playedBefore_;
    // A pitch of 0 (or less) holds the clip where it is.
    const double rate = pitch > 0.f ? pitch : 0.f;
    // With 1 second banked and 2 clock seconds since at pitch 1.5, this gives 1 + 2 * 1.5 = 4.
    return playedBefore_ + (AudioService::Get().Clock() - startClock_) * rate;
}

void AudioSource::Play() {
    if (!clip || !CanPlay()) return;
    playing_ = true;
    paused_ = false;
    playedBefore_ = 0.0;
    startClock_ = AudioService::Get().Clock();
    AudioService::Get().Record(*this, *clip, false, effectiveVolume());
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot || !CanPlay()) return;
    ++oneShots_;
    AudioService::Get().Record(*this, *oneShot, true, effectiveVolume() * volumeScale,
                               volumeScale);
}

void AudioSource::Stop() {
    const bool was = playing_;
    // A clip that ran out still has playing_ set, so the backend hears OnStop for it as well.
    playing_ = false;
    paused_ = false;
    playedBefore_ = 0.0;
    if (was) AudioService::Get().backend->OnStop(*this);
}

void AudioSource::Pause() {
    if (!isPlaying()) return;
    // Elapsed must be read before paused_ is set, since it then returns the old banked value.
    playedBefore_ = Elapsed();
    paused_ = true;
    AudioService::Get().backend->OnPause(*this, true);
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    // A new stretch starts here, which leaves the paused time out.
    startClock_ = AudioService::Get().Clock();
    AudioService::Get().backend->OnPause(*this, false);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || paused_ || !clip) return false;
    return loop || Elapsed() < clip->length;
}

float AudioSource::time() const {
    if (!playing_ || !clip) return 0.f;
    const double t = Elapsed();
    if (loop) return clip->length > 0.f ? static_cast<float>(std::fmod(t, clip->length)) : 0.f;
    return t < clip->length ? static_cast<float>(t) : 0.f;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace rf
