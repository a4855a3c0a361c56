/*
 * Plays clips through SDL by turning each play into a mixer voice. SDL pulls sound from the mixer
 * through Feed, on its own audio thread, while the game side adds, updates and removes voices. A
 * source's main clip is remembered in main_, so that OnStop can end it and OnFrame can refresh it;
 * a one-shot is handed to the mixer and not tracked here. PlaceSource supplies gain and pan both
 * at the start of a voice and on each refresh.
 */
#include "platform/audio/SdlAudioBackend.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/Transform.h"
#include "platform/view/Camera.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace rf {
namespace {

void Feed(void* userdata, Uint8* stream, int bytes) {
    auto* mixer = static_cast<Mixer*>(userdata);
    // SDL counts bytes, the mixer stereo frames of two floats: 4096 bytes are 4096 / 8 = 512
    // frames.
    mixer->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

// Whether there is anything to play to: a sound card, or a sound server's socket.
// Asking SDL where there is neither makes the system's sound library print errors.
bool MaySound() {
    if (SDL_getenv("SDL_AUDIODRIVER") || SDL_getenv("PULSE_SERVER")) return true;
    // With an error code, exists() answers false for a path it cannot query instead of throwing.
    std::error_code e;
    if (std::filesystem::exists("/dev/snd", e)) return true;
    if (const char* run = SDL_getenv("XDG_RUNTIME_DIR"))
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (std::filesystem::exists(std::filesystem::path(run) / socket, e)) return true;
    return false;
}

}  // namespace

Placement PlaceSource(const AudioSource& source) {
    Placement p;
    const float blend = std::clamp(source.spatialBlend, 0.f, 1.f);
    const Camera* listener = Camera::main();
    // A sound with no spatial blend, or a game without a main camera, keeps gain 1 and pan 0.
    if (blend <= 0.f || !listener) return p;
    const Transform& ear = listener->transform();
    const glm::vec3 to = source.transform().position() - ear.position();
    const float distance = glm::length(to);
    float falloff = 1.f;
    if (distance > source.maxDistance)
        falloff = 0.f;
    else if (distance > source.minDistance)
        falloff = source.minDistance / distance;
    float side = 0.f;
    // A source almost at the ear has no usable direction, and the division could be by zero, so it
    // stays centred.
    if (distance > 1e-3f) side = glm::dot(to / distance, ear.TransformDirection({1, 0, 0}));
    // Blends from full volume towards the falloff: with minDistance 2, distance 8 (within
    // maxDistance) and blend 0.5, the falloff is 0.25 and the gain 1 - 0.75 * 0.5 = 0.625.
    p.gain = 1.f + (falloff - 1.f) * blend;
    p.pan = side * blend;
    return p;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
    if (!MaySound()) {
        error = "no sound card";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 12 ms a buffer
    want.callback = Feed;
    want.userdata = backend->mixer_.get();
    SDL_AudioSpec have{};
    // With no changes allowed, SDL converts to the hardware's format itself, so Feed can count on
    // stereo floats at the mixer's rate.
    backend->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (backend->device_ == 0) {
        error = std::string("no sound device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens a device paused; the callback starts running here.
    SDL_PauseAudioDevice(backend->device_, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // The callback holds a raw pointer to the mixer, so the device must close before the members
    // are destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SampleBuffer SdlAudioBackend::Samples(const AudioClip& clip) {
    auto it = clips_.find(clip.name);
    if (it != clips_.end()) return it->second;
    return clips_[clip.name] = SynthesizeClip(clip.name);
}

void SdlAudioBackend::OnPlay(const AudioSource& source, const AudioClip& clip, bool oneShot,
                             float effectiveVolume) {
    OnPlayScaled(source, clip, oneShot, effectiveVolume, 1.f);
}

void SdlAudioBackend::OnPlayScaled(const AudioSource& source, const AudioClip& clip,
                                   bool oneShot, float, float volumeScale) {
    const Placement at = PlaceSource(source);
    const bool music = Audio::IsMusic(clip.name);
    Voice v;
    v.samples = Samples(clip);
    v.pitch = source.pitch;
    // A main clip leaves volumeScale out, as OnFrame does, so its level does not jump at the first
    // refresh.
    v.gain = source.mute ? 0.f
                         : source.volume * at.gain * (oneShot ? volumeScale : 1.f) *
                               (music ? Audio::musicVolume() : Audio::soundVolume());
    v.pan = at.pan;
    v.loop = !oneShot && source.loop;
    v.ignoreListenerVolume = source.ignoreListenerVolume;
    const int id = mixer_->Add(v);
    if (oneShot) return;
    // A source has one main voice at a time: playing again replaces the one before.
    if (auto it = main_.find(&source); it != main_.end()) mixer_->Remove(it->second.voice);
    // The address is just a key and may outlive its source; the Ref is what tells OnFrame that the
    // source is gone.
    main_[&source] = {Ref<AudioSource>(const_cast<AudioSource*>(&source)), id, music};
}

void SdlAudioBackend::OnStop(const AudioSource& source) {
    if (auto it = main_.find(&source); it != main_.end()) {
        mixer_->Remove(it->second.voice);
        main_.erase(it);
    }
}

void SdlAudioBackend::OnPause(const AudioSource&, bool) {
    // OnFrame carries the source's pause to its voice.
}

void SdlAudioBackend::OnListenerChanged(float volume, bool paused) {
    mixer_->SetListener(volume, paused);
}

void SdlAudioBackend::OnFrame() {
    for (auto it = main_.begin(); it != main_.end();) {
        const AudioSource* source = it->second.source.Get();
        // A destroyed source, or one whose clip has run out, frees its voice.
        if (!source || !mixer_->IsPlaying(it->second.voice)) {
            // A voice that ran out has already stopped playing; one whose source was destroyed may
            // still sound and must be removed.
            if (!source) mixer_->Remove(it->second.voice);
            it = main_.erase(it);
            continue;
        }
        const Placement at = PlaceSource(*source);
        const float setting = it->second.music ? Audio::musicVolume() : Audio::soundVolume();
        mixer_->Set(it->second.voice, source->mute ? 0.f : source->volume * at.gain * setting,
                    source->pitch,
                    at.pan, source->isPaused(), source->loop, source->ignoreListenerVolume);
        ++it;
    }
}

void SdlAudioBackend::OnBackground(bool inBackground) {
    // While the device is paused SDL does not ask for samples, so voices resume where they were.
    if (device_) SDL_PauseAudioDevice(device_, inBackground ? 1 : 0);
}

}  // namespace rf
