#pragma once

namespace rf {

class LevelContent;

// The level scene "GamePlay": the level objects with their LevelStats, the map's start
// and spawn points, the player forms with their cameras and control panels, the level
// UI with its dialogs, the controllers with every field set and every button wired,
// and the stand-in enemy templates. Builds from the content file of
// LevelContent::Load(); a bad file is logged and its bad entries replaced by built-in
// ones, so the scene always plays.
void BuildGamePlayScene();
void BuildGamePlayScene(const LevelContent& content);

}  // namespace rf
