#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioPlay.h"
#include "platform/core/Engine.h"

#include <memory>
#include <vector>

namespace rf {

// The audio state of one engine: listener volume and pause, the audio clock, the
// backend and the record of plays.
class AudioService : public EngineModule {
public:
    AudioService();

    static AudioService& Get();

    float listenerVolume = 1.f;
    float musicVolume = 1.f;  // the player's settings
    float soundVolume = 1.f;
    bool listenerPaused = false;
    std::vector<AudioPlay> plays;
    std::unique_ptr<AudioBackend> backend;

    // Real seconds during which the listener was not paused.
    double Clock() const;
    void SetPaused(bool paused);
    void Record(const AudioSource& source, const AudioClip& clip, bool oneShot, float volume,
                float volumeScale = 1.f);
    // The backend follows the sources after the frame's logic.
    PhaseSet phases() const override { return PhaseBit(FramePhase::Audio); }
    void RunPhase(FramePhase) override { Render(); }
    void Render();

private:
    double pausedTotal_ = 0.0;
    double pausedSince_ = 0.0;
};

}  // namespace rf
