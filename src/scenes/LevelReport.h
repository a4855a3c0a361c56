#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace rf {

// The level's state for the headless runner's last line, read from the live
// controllers: "mode", "level" (as shown, index + 1), "level_index", "points",
// "target", "coins", "health", "time_left", "enemies_alive" and "outcome". An empty
// object when no level scene is in play.
nlohmann::json LevelReport();

// The outcome of the level in play, first match wins: "won" (win dialog open), "lost"
// (lose dialog open after the player's death), "time-up" (lose dialog open since the
// countdown ran out), "paused" (pause dialog open), "victory" (target reached, win
// dialog not yet open), else "playing". Empty when no level scene is in play.
std::string LevelOutcome();

}  // namespace rf
