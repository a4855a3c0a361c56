/*
 * The audio state lives in the current engine's AudioService, and these static calls look it up
 * afresh rather than keep a copy. Sorting clips into music and sound needs no state: it goes by
 * the name alone and picks which of the two stored settings applies.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/AudioService.h"
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace rf {

const std::vector<AudioPlay>& Audio::plays() { return AudioService::Get().plays; }

void Audio::ClearPlays() { AudioService::Get().plays.clear(); }

// Counts exact, case-sensitive matches, with one-shots and restarts included.
int Audio::PlayCount(const std::string& clip) {
    const auto& all = plays();
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [&](const AudioPlay& p) { return p.clip == clip; }));
}

AudioBackend& Audio::backend() { return *AudioService::Get().backend; }

// Callers dereference the backend without a null check, so the service must hold one at all times.
void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    AudioService::Get().backend =
        backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void Audio::SetVolumes(float music, float sound) {
    // NaN is caught first because std::clamp would pass it through; here it counts as full volume.
    auto clamp = [](float v) { return std::isnan(v) ? 1.f : std::clamp(v, 0.f, 1.f); };
    AudioService::Get().musicVolume = clamp(music);
    AudioService::Get().soundVolume = clamp(sound);
}

float Audio::musicVolume() { return AudioService::Get().musicVolume; }
float Audio::soundVolume() { return AudioService::Get().soundVolume; }

bool Audio::IsMusic(std::string_view clipName) {
    std::string lower(clipName);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A match anywhere in the name is enough: "MainTheme" is music.
    for (const char* word : {"music", "theme", "song", "bgm"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

float Audio::SettingFor(std::string_view clipName) {
    return IsMusic(clipName) ? musicVolume() : soundVolume();
}

double Audio::clock() { return AudioService::Get().Clock(); }

}  // namespace rf
