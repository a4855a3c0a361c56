#pragma once

// The pieces of the level scene's builder, one file each (GamePlayScene.cpp calls them
// in this order). Only the level scene's builder includes this.

#include "platform/scene/Prefab.h"

namespace rf {

class GameManager;
class LevelContent;
class UIManager;

// The robot, the four cars, the bus, the dragon, the six tree forms, the
// transformation model, the cameras, the skins, the robot's homing launchers and the
// leaf pickups.
void BuildPlayerForms(GameManager& manager, UIManager& ui);
// The five ground enemy sets (robots), the two flying kinds and their counters.
void BuildEnemyTemplates(GameManager& manager, const LevelContent& content);
// Each level's own arrangement from its layout: ground, buildings, water, the closed
// edge, start, spawn and air points, checkpoints, leaf pickups, the dance area, the
// play area and the fall recovery; and the navmesh settings it is built with.
void BuildLevelLayouts(GameManager& manager, const LevelContent& content);
// Builds the navmesh of the level the saved choices will show, while the scene loads;
// called once everything that stands in the level is built.
void BuildChosenLevelNavMesh(GameManager& manager);
// What stands in the level objects besides the spawned enemies (parked and driving
// traffic, enemy cars, gun towers, lasers, blasts) as each layout has it, and the
// physics layers of enemies and their shots.
void BuildLevelEnemies(GameManager& manager, const LevelContent& content);
// The play screen (status bars, caption, points, countdown, control panels, objective
// panel, prompt, warning, barrier, celebration) and the dialogs, wired to the
// controllers.
void BuildLevelUi(GameManager& manager, UIManager& ui);
// Each form's own controls on its panel (joystick, powers, guns, pedals, flight and
// fire buttons), the forms' sub-panels of the car panel and the victory stage.
void BuildFormControls(GameManager& manager, UIManager& ui);

}  // namespace rf
