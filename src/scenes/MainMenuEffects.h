#pragma once

namespace rf {

struct MainMenuParts;

// The menu's motion: panels that slide in each time they are shown, a rocking play
// button, jelly pulses on the title's buttons and the mode choices, a spinning gear by
// the title, and the daily reward's prize panel that hides the ladder behind it and
// turns the menu music down while it is open.
void PlaceMainMenuEffects(const MainMenuParts& parts);

}  // namespace rf
