/*
 * Holds the playing voices under one lock and adds them into a stereo buffer on request. Add hands
 * out an id, by which Set and Remove find the voice later. Mix moves each position on and drops
 * voices that have ended, after which their ids simply find nothing.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace rf {

int Mixer::Add(const Voice& voice) {
    std::lock_guard guard(lock_);
    const int id = nextId_++;
    if (nextId_ <= 0) nextId_ = 1;
    // A voice without samples gets an id but no slot, so Mix can dereference samples unchecked.
    if (voice.samples && !voice.samples->empty()) voices_.push_back({id, voice});
    return id;
}

bool Mixer::Set(int id, float gain, float pitch, float pan, bool paused, bool loop,
                bool ignoreListenerVolume) {
    std::lock_guard guard(lock_);
    for (Slot& s : voices_)
        if (s.id == id) {
            // Position is left alone, so changes mid-play do not restart the sound.
            s.voice.gain = gain;
            s.voice.pitch = pitch;
            s.voice.pan = std::clamp(pan, -1.f, 1.f);
            s.voice.paused = paused;
            s.voice.loop = loop;
            s.voice.ignoreListenerVolume = ignoreListenerVolume;
            return true;
        }
    return false;
}

void Mixer::Remove(int id) {
    std::lock_guard guard(lock_);
    std::erase_if(voices_, [id](const Slot& s) { return s.id == id; });
}

bool Mixer::IsPlaying(int id) const {
    std::lock_guard guard(lock_);
    return std::any_of(voices_.begin(), voices_.end(), [id](const Slot& s) { return s.id == id; });
}

int Mixer::voiceCount() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(voices_.size());
}

void Mixer::SetListener(float volume, bool paused) {
    std::lock_guard guard(lock_);
    listenerVolume_ = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
    listenerPaused_ = paused;
}

void Mixer::Mix(float* out, int frames) {
    // Cleared before the pause check, so a paused listener yields silence instead of the buffer's
    // old contents.
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.f);
    std::lock_guard guard(lock_);
    if (listenerPaused_) return;
    for (Slot& slot : voices_) {
        Voice& v = slot.voice;
        if (v.paused) continue;
        const std::vector<float>& s = *v.samples;
        const auto length = static_cast<double>(s.size());
        const float gain = v.gain * (v.ignoreListenerVolume ? 1.f : listenerVolume_);
        // Equal-power panning: the middle is as loud as either side.
        const float angle = (v.pan + 1.f) * 0.25f * 3.14159265f;
        // The angle runs from 0 (left) to a quarter turn (right). In the middle both factors are
        // 0.707 * 1.414 = 1; at full left they are 1.414 and 0.
        const float left = gain * std::cos(angle) * 1.41421356f;
        const float right = gain * std::sin(angle) * 1.41421356f;
        const double step = std::max(v.pitch, 0.f);
        for (int f = 0; f < frames; ++f) {
            if (v.position >= length) {
                if (!v.loop) break;
                // fmod keeps the fraction and copes with a step longer than the whole clip.
                v.position = std::fmod(v.position, length);
            }
            const auto i = static_cast<size_t>(v.position);
            const float t = static_cast<float>(v.position - static_cast<double>(i));
            // The last sample blends into the first when looping, otherwise into silence.
            const float next = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.f);
            const float sample = s[i] + (next - s[i]) * t;
            out[2 * f] += sample * left;
            out[2 * f + 1] += sample * right;
            v.position += step;
        }
    }
    // Done after the loop, as erasing inside it would invalidate the iteration.
    std::erase_if(voices_, [](const Slot& slot) {
        return !slot.voice.loop && slot.voice.position >= static_cast<double>(slot.voice.samples->size());
    });
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace rf
