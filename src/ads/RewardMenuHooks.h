#pragma once

namespace rf {

// What the menu shows after a coin grant: the vehicle selection's coin labels and the
// main menu's congratulations panel. Each part that is not live is passed over.
void ShowCoinGrantInMenu();

}  // namespace rf
