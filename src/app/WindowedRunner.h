#pragma once

#include "app/GameSession.h"

namespace rf {

// Plays the game in a window on the wall clock until the window is closed or the
// game quits or a stop signal arrives, or, when --seconds was given, until that much
// real time has passed.
// At least one frame is shown. With --screenshot the last frame shown is saved as
// PNG (a failed write is exit code 1). When no window can be made it says so in one
// line and plays headless instead.
RunResult RunWindowed(const Options& options, const SessionReport& report);

}  // namespace rf
