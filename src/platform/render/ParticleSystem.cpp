#include "platform/render/ParticleSystem.h"

#include "platform/time/Time.h"

namespace rf {

bool ParticleSystem::isPlaying() const {
    if (!playing_) return false;
    return loop || Time::timeAsDouble() - startTime_ < duration;
}

void ParticleSystem::Play() {
    if (!isActiveAndEnabled()) return;
    playing_ = true;
    startTime_ = Time::timeAsDouble();
    ++playCount_;
}

void ParticleSystem::Stop() { playing_ = false; }

float ParticleSystem::time() const {
    return isPlaying() ? static_cast<float>(Time::timeAsDouble() - startTime_) : 0.f;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(); }

}  // namespace rf
