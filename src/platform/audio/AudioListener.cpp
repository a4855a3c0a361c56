/*
 * Reads and changes the listener fields of the current engine's AudioService; pausing goes through
 * the service because its clock must be adjusted too.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioService.h"

#include <algorithm>
#include <cmath>

namespace rf {

float AudioListener::volume() { return AudioService::Get().listenerVolume; }

void AudioListener::SetVolume(float value) {
    auto& audio = AudioService::Get();
    // NaN would slip through std::clamp, so it is turned into silence.
    audio.listenerVolume = std::isnan(value) ? 0.f : std::clamp(value, 0.f, 1.f);
    audio.backend->OnListenerChanged(audio.listenerVolume, audio.listenerPaused);
}

bool AudioListener::pause() { return AudioService::Get().listenerPaused; }

void AudioListener::SetPause(bool paused) { AudioService::Get().SetPaused(paused); }

}  // namespace rf
