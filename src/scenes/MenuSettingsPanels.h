#pragma once

namespace rf {

struct MainMenuParts;

// The menu's "SETTINGS" and "CONTROLS" buttons on the title screen and their
// dialogs: the volumes and touch sensitivity (SettingsPanel), and the table of
// every control on keyboard, mouse, gamepad and touch screen.
void BuildSettingsPanels(MainMenuParts& parts);

}  // namespace rf
