/*
 * Each button press reads the saved settings afresh, changes one value, saves and applies it, then
 * redraws all three labels from the store. The panel keeps no copy of its own, so the labels
 * follow what was saved. A missing dialog or label is skipped.
 */
#include "menus/SettingsPanel.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "progress/SoundSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace rf {
namespace {

// Rounded rather than cut off, since a float product just under a whole number would show one
// percent too few.
std::string Percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100.f))) + "%"; }

// An off-grid value lands on the grid: 0.34 one step up is 3.4 + 1 = 4.4, which rounds to 4 and
// gives 0.4.
float Step(float v, int steps) {
    // On the grid of steps, so ten presses always reach the end exactly.
    const float stepped = std::round(v / SettingsPanel::kVolumeStep + static_cast<float>(steps));
    return std::clamp(stepped * SettingsPanel::kVolumeStep, 0.f, 1.f);
}

PlayerSettings Saved() { return PlayerSettings::Read(Engine::Current().store()); }

}  // namespace

void SettingsPanel::Open() {
    if (GameObject* d = dialog.Get()) d->SetActive(true);
    Refresh();
}

void SettingsPanel::Close() {
    if (GameObject* d = dialog.Get()) d->SetActive(false);
}

void SettingsPanel::ChangeMusic(int steps) {
    PlayerSettings s = Saved();
    s.music = Step(s.music, steps);
    s.SaveAndApply();
    Refresh();
}

void SettingsPanel::ChangeSound(int steps) {
    PlayerSettings s = Saved();
    s.sound = Step(s.sound, steps);
    s.SaveAndApply();
    Refresh();
}

void SettingsPanel::ChangeTouch(int steps) {
    PlayerSettings s = Saved();
    s.touch = std::clamp(s.touch + steps, 1, 10);
    s.SaveAndApply();
    Refresh();
}

void SettingsPanel::Refresh() {
    const PlayerSettings s = Saved();
    if (Text* t = musicLabel.Get()) t->text = Percent(s.music);
    if (Text* t = soundLabel.Get()) t->text = Percent(s.sound);
    if (Text* t = touchLabel.Get()) t->text = std::to_string(s.touch);
}

}  // namespace rf
