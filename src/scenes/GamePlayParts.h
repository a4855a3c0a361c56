#pragma once

// The pieces of the level scene's builder, one file each (GamePlayScene.cpp calls them
// in this order). Only the level scene's builder includes this.

#include "platform/scene/Prefab.h"

namespace rf {

class GameManager;
class LevelContent;
class UIManager;
struct EnemyKind;

// The robot, the four cars, the bus, the dragon, the six tree forms, the
// transformation model, the cameras, the skins, the robot's homing launchers and the
// leaf pickups.
void BuildPlayerForms(GameManager& manager, UIManager& ui);
// The five ground enemy sets, the two flying kinds and their counters.
void BuildEnemyTemplates(GameManager& manager, const LevelContent& content);
// A stand-in enemy of that kind; a ground one carries a SpawnLocation.
Prefab StandInEnemyPrefab(const EnemyKind& kind, bool flying);
// The play screen (status bars, caption, points, countdown, control panels, objective
// panel, prompt, warning, barrier, celebration) and the dialogs, wired to the
// controllers.
void BuildLevelUi(GameManager& manager, UIManager& ui);
// Each form's own controls on its panel (joystick, powers, guns, pedals, flight and
// fire buttons), the forms' sub-panels of the car panel and the victory stage.
void BuildFormControls(GameManager& manager, UIManager& ui);

}  // namespace rf
