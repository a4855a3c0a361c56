#pragma once

namespace rf {

class KeyValueStore;

// The player's settings as saved by the profile store under "MusicSensitivity" and
// "SoundSensitivity" (volumes 0..1) and "TouchSensitivity" (1..10). A setting never
// saved is the default: full volume, a touch sensitivity of 5; a value out of range
// (a damaged save) is brought into range.
struct PlayerSettings {
    static constexpr int kDefaultTouch = 5;

    float music = 1.f;
    float sound = 1.f;
    int touch = kDefaultTouch;

    static PlayerSettings Read(const KeyValueStore& store);
    // Into the save store through the profile store of the scene when there is one,
    // and to the sound device at once.
    void SaveAndApply() const;
    // Hands the volumes to the sound device.
    void Apply() const;
};

}  // namespace rf
