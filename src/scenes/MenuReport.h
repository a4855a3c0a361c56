#pragma once

#include <nlohmann/json_fwd.hpp>

namespace rf {

// The menu's state for the headless runner's last line: "coins" and
// "unlocked_levels", the number of playable levels of each of the four modes with a
// level list ({"classic", "tank", "air", "advanced"}: the unlock counter + 1). An empty
// object when the menu scene is not in play.
nlohmann::json MenuReport();

// What the scene in play adds to the summary line: the level report in the level
// scene, the menu report in the menu.
nlohmann::json SceneReport();

}  // namespace rf
