#pragma once

#include "platform/core/Component.h"

namespace rf {

// A headless record of an effect: whether it plays and how often it was started.
// A play lasts `duration` seconds of game time unless it loops; deactivating the
// object stops it, and with playOnAwake it plays whenever it becomes enabled.
class ParticleSystem : public Component {
public:
    bool playOnAwake = true;
    float duration = 1.f;
    bool loop = false;

    bool isPlaying() const;
    void Play();
    void Stop();
    // Seconds of game time since the current play began (0 when not playing).
    float time() const;
    int playCount() const { return playCount_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    bool playing_ = false;
    double startTime_ = 0.0;
    int playCount_ = 0;
};

}  // namespace rf
