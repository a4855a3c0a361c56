#pragma once

namespace rf {

class GameManager;
class UIManager;

// The level scene's small living things, placed on what the rest of the builder made:
// the level-complete screen's choice (native-ad slot, rate-us prompt, first-level
// bonus), the win dialog's level-up badge, the dance area and its music, checkpoints
// and the play area, the enemy-clearing volume of the level-complete barrier, minimap
// markers on enemies, scrolling water, a turning sky, floating props, wrecks that are
// cleared after a while, the pause music that the mute spares, the city's sound
// effect switch and the robot's footsteps.
//
// Runs last in the builder: it reaches the dialogs, the enemy templates and the forms
// through the controllers' fields.
void PlaceGamePlayEffects(GameManager& manager, UIManager& ui);

}  // namespace rf
