#pragma once

namespace rf {

class GameManager;
class UIManager;

// The scenes around the level, each from its builder:
// - the start-up scene: a title card that hands over to the consent scene (build
//   index 1) after 6 s;
// - the consent scene: the privacy dialog, going on to the menu (build index 2);
// - "MainMenu": every panel of the menu (MainMenuScene.h);
// - "LevelSelection": the task list, leading into the level or back to the menu;
// - "CarShop": the shop front, leading back to the menu;
// - "HighwaySunny": the tank mode's traffic-racing run.
void BuildStartupScene();
void BuildConsentScene();
void BuildMainMenuScene();
void BuildLevelSelectionScene();
void BuildCarShopScene();
void BuildHighwayScene();

// The level scene's links to the menus: the transformation buttons' icons of the
// chosen robot (CharacterBtns) and the progress bar of its loading screen.
void BuildLevelMenuLinks(GameManager& manager, UIManager& ui);

}  // namespace rf
