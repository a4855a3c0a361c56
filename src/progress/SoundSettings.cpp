/*
 * Loads the music, sound and touch settings with repair of bad values, and saves them unchanged
 * before handing them to the audio and input systems.
 */
#include "progress/SoundSettings.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/store/KeyValueStore.h"
#include "progress/playerPreferenceManagerScript.h"

#include <algorithm>
#include <cmath>

namespace rf {
namespace {

constexpr const char* kMusic = "MusicSensitivity";
constexpr const char* kSound = "SoundSensitivity";
constexpr const char* kTouch = "TouchSensitivity";

float Volume(const KeyValueStore& store, const char* key) {
    if (!store.HasKey(key)) return 1.f;
    const float v = store.GetFloat(key, 1.f);
    // NaN needs its own test because clamp's comparisons are false for it and would let it
    // through; 1.7 becomes 1.
    return std::isnan(v) ? 1.f : std::clamp(v, 0.f, 1.f);
}

}  // namespace

PlayerSettings PlayerSettings::Read(const KeyValueStore& store) {
    PlayerSettings s;
    s.music = Volume(store, kMusic);
    s.sound = Volume(store, kSound);
    // A stored 0 becomes 1 and 40 becomes 10.
    if (store.HasKey(kTouch)) s.touch = std::clamp(store.GetInt(kTouch, kDefaultTouch), 1, 10);
    return s;
}

void PlayerSettings::SaveAndApply() const {
    // Both branches write the same three keys, so Read finds the values whichever one ran.
    if (playerPreferenceManagerScript* profile = playerPreferenceManagerScript::instance.Get()) {
        profile->setMusicSensitivity(music);
        profile->setSoundSensitivity(sound);
        profile->setTouchSensitivity(touch);
    } else {
        KeyValueStore& store = Engine::Current().store();
        store.SetFloat(kMusic, music);
        store.SetFloat(kSound, sound);
        store.SetInt(kTouch, touch);
    }
    Apply();
}

// Touch sensitivity 5 (the default) is the controls as built; 10 twice as lively.
void PlayerSettings::Apply() const {
    Audio::SetVolumes(music, sound);
    // Divided as floats: 7 gives 1.4, where whole-number division would give 1.
    Input::SetTouchSensitivity(static_cast<float>(touch) / static_cast<float>(kDefaultTouch));
}

}  // namespace rf
