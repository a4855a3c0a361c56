#pragma once

#include "platform/core/Ref.h"

namespace rf {

class DailyRewardsInterface;
class GameObject;
class LevelSelection;
class MainMenu;
class MianmenuUimanager;
class Transform;
class TreeSelection;
class VehicleSelection;

// What the menu scene's builder made, for the pieces that decorate its panels (motion
// effects, the watch-video button, a settings panel). Every panel is also findable by
// its object's name, given in brackets:
// title screen ("Mainmenu"), mode chooser ("ModeSelection", highlight frames
// "SelectHover_0".."SelectHover_4", confirm "Selectbtn"), air chooser
// ("CustomSelection", confirm "Selectairbtn"), advanced chooser ("AdvancedMode",
// confirm "Selectaadvancedbtn"), level list
// ("levelSelection", buttons "LevelButton_1".."LevelButton_19"), robot panel
// ("robotSelection" with "characterSelection" and the 3D "robotGarage"), tree panel
// ("treeSelection" with "treeRobot" and the 3D "treeGarage"), exit dialog
// ("Exitpanel"), congratulations ("congratsPanel"), daily-reward window
// ("DailyRewardCanvas"), coin labels ("CoinLabel" under the title, robot and tree
// panels).
struct MainMenuParts {
    Transform* canvas = nullptr;  // the menu's canvas, sorting order 0
    Transform* overlay = nullptr;  // dialogs and loading screens, sorting order 30
    MianmenuUimanager* manager = nullptr;
    LevelSelection* levels = nullptr;
    VehicleSelection* robots = nullptr;
    TreeSelection* trees = nullptr;
    MainMenu* loader = nullptr;
    DailyRewardsInterface* dailyRewards = nullptr;
    GameObject *title = nullptr, *modeChooser = nullptr, *airChooser = nullptr,
               *advancedChooser = nullptr, *levelPanel = nullptr, *robotPanel = nullptr,
               *treePanel = nullptr, *exitDialog = nullptr, *congrats = nullptr;
};

// The menu scene "MainMenu", one function per panel; returns what it made.
MainMenuParts BuildMainMenu();

}  // namespace rf
