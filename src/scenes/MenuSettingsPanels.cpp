/*
 * Builds the settings and controls dialogs and the title-screen buttons that open them. The
 * settings buttons call a SettingsPanel component, which also receives the value labels it writes
 * to; the controls dialog needs no component and is simply switched on and off. Button handlers
 * hold a Ref and check it when pressed. The overlay and the title in `parts` must already exist,
 * since both are dereferenced here.
 */
#include "scenes/MenuSettingsPanels.h"

#include "menus/SettingsPanel.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "scenes/ControlBindings.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MenuKit.h"

#include <string>

namespace rf {
namespace {

using Kit = SceneKit;
using namespace menu;

// Lays out one setting and wires it through member pointers, so the same code serves each value.
// Positions are centres measured from the box's middle: the caption spans -300 to -40, minus -12
// to 52, the value 60 to 180 and plus 188 to 252.
void Row(SettingsPanel& panel, Transform& box, float y, const char* name, const char* caption,
         void (SettingsPanel::*change)(int), Ref<Text> SettingsPanel::*label) {
    Kit::Label(std::string(name) + "Caption", box, kTop, {-170, y}, {260, 56}, caption, 28);
    Kit::MakeButton(std::string(name) + "Down", box, kTop, {20, y}, {64, 56}, "-",
                    On(panel, [change](SettingsPanel& p) { (p.*change)(-1); }));
    Text& value = Kit::Label(std::string(name) + "Value", box, kTop, {120, y}, {120, 56}, "", 28,
                             kGold);
    panel.*label = &value;
    Kit::MakeButton(std::string(name) + "Up", box, kTop, {220, y}, {64, 56}, "+",
                    On(panel, [change](SettingsPanel& p) { (p.*change)(1); }));
}

}  // namespace

void BuildSettingsPanels(MainMenuParts& parts) {
    GameObject& holder = GameObject::Create("SettingsPanel");
    SettingsPanel& panel = holder.AddComponent<SettingsPanel>();

    Transform& box = Dialog("SettingsDialog", *parts.overlay, "SETTINGS", {720, 440});
    panel.dialog = &box.parent()->gameObject();
    Row(panel, box, -100, "Music", "MUSIC", &SettingsPanel::ChangeMusic, &SettingsPanel::musicLabel);
    Row(panel, box, -180, "Sound", "SOUND", &SettingsPanel::ChangeSound, &SettingsPanel::soundLabel);
    Row(panel, box, -260, "Touch", "TOUCH", &SettingsPanel::ChangeTouch, &SettingsPanel::touchLabel);
    Kit::MakeButton("SettingsClose", box, kBottom, {0, 24}, {240, 60}, "CLOSE",
                    On(panel, [](SettingsPanel& p) { p.Close(); }), kGo);

    Transform& controls = Dialog("ControlsDialog", *parts.overlay, "CONTROLS", {1160, 700});
    GameObject& controlsDialog = controls.parent()->gameObject();
    // The table ends 610 px below the box's top and the close button starts at 616, so a taller
    // table would run into it.
    Kit::Label("ControlsTable", controls, kTop, {0, -70}, {1120, 540}, ControlBindings::PanelText(), 17);
    Kit::MakeButton("ControlsClose", controls, kBottom, {0, 24}, {240, 60}, "CLOSE",
                    [ref = Ref<GameObject>(&controlsDialog)] {
                        if (GameObject* d = ref.Get()) d->SetActive(false);
                    },
                    kGo);
    // Needs `panel.dialog` assigned above; otherwise an empty reference would be passed for the
    // settings dialog.
    ControlBindings::Bind({panel.dialog.Get(), &controlsDialog});

    Transform& title = parts.title->transform();
    Kit::MakeButton("SettingsButton", title, kBottomLeft, {30, 98}, {200, 56}, "SETTINGS",
                    On(panel, [](SettingsPanel& p) { p.Open(); }));
    Kit::MakeButton("ControlsButton", title, kBottomLeft, {30, 30}, {200, 56}, "CONTROLS",
                    [ref = Ref<GameObject>(&controlsDialog)] {
                        if (GameObject* d = ref.Get()) d->SetActive(true);
                    });
}

}  // namespace rf
