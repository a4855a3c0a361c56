#pragma once

#include "app/GameSession.h"

namespace rf {

// Plays the game without a window on a manual clock: frames of 1/frameRate simulated
// seconds, as fast as the machine allows, until `seconds` of unscaled time have
// passed (so a frozen game still ends), the game quits, a stop signal arrives, or,
// with --stop-at-end, the scene in play has ended. A run of 0 seconds still plays a
// frame of no length, so that every object has started (the level start) and the
// summary shows the level as it begins; it counts as no frame.
RunResult RunHeadless(const Options& options, const SessionReport& report);

}  // namespace rf
