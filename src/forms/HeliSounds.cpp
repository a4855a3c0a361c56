/*
 * Copies the controller's force share to the audio source each frame, skipping the frame if either
 * is absent.
 */
#include "forms/HeliSounds.h"

#include "forms/HeliController.h"
#include "platform/audio/AudioSource.h"

#include <algorithm>

namespace rf {

void HeliSounds::Start() {
    // A helicopter already assigned wins over the parent.
    if (!_heli && transform().parent()) _heli = &transform().parent()->gameObject();
}

void HeliSounds::Update() {
    auto* heli = _heli ? _heli->GetComponent<HeliController>() : nullptr;
    auto* source = GetComponent<AudioSource>();
    if (!heli || !source) return;
    _heliEngineForceValue = std::clamp(heli->GetEngineForceValue(), 0.f, 1.f);
    source->volume = _heliEngineForceValue;
    // The offset keeps the pitch above zero: half force gives volume 0.5 and pitch 0.6.
    source->pitch = _heliEngineForceValue + 0.1f;
}

}  // namespace rf
