#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rf {

class GameObject;
class Text;

// The menu's settings dialog: music volume, sound volume and touch sensitivity,
// each with a down and an up button. A change is saved through the profile store
// and heard at once. Opening the dialog shows the saved values.
class SettingsPanel : public Behaviour {
public:
    static constexpr float kVolumeStep = 0.1f;

    Ref<GameObject> dialog;
    Ref<Text> musicLabel;
    Ref<Text> soundLabel;
    Ref<Text> touchLabel;

    void Open();
    void Close();
    // `steps` up (positive) or down; out of range stops at the end.
    void ChangeMusic(int steps);
    void ChangeSound(int steps);
    void ChangeTouch(int steps);

private:
    void Refresh();
};

}  // namespace rf
