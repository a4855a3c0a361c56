#include "platform/audio/Audio.h"

#include "platform/audio/AudioService.h"
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>

namespace rf {

const std::vector<AudioPlay>& Audio::plays() { return AudioService::Get().plays; }

void Audio::ClearPlays() { AudioService::Get().plays.clear(); }

int Audio::PlayCount(const std::string& clip) {
    const auto& all = plays();
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [&](const AudioPlay& p) { return p.clip == clip; }));
}

AudioBackend& Audio::backend() { return *AudioService::Get().backend; }

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    AudioService::Get().backend =
        backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

double Audio::clock() { return AudioService::Get().Clock(); }

}  // namespace rf
