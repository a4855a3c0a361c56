#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace rf {

// The level's state for the headless runner's last line, read from the live
// controllers: "mode", "level" (as shown, index + 1), "level_index", "points",
// "target", "coins", "health" (2 decimals), "time_left" (the countdown's remaining
// seconds, 3 decimals, never below 0), "enemies_alive" and "outcome". An empty
// object when no level scene is in play.
nlohmann::json LevelReport();

// The outcome of the level in play, first match wins: "won" (win dialog open), "lost"
// (lose dialog open after the player's death), "time-up" (lose dialog open since the
// countdown ran out), "paused" (pause dialog open), "victory" (target reached, win
// dialog not yet open), else "playing". Empty when no level scene is in play.
std::string LevelOutcome();

// Whether the level in play has come to its end: "won", "lost" or "time-up". A
// reached target whose win dialog has not opened yet ("victory") is not the end: the
// win's rules run when the dialog opens.
bool LevelHasEnded();

}  // namespace rf
