#pragma once

#include "app/GameSession.h"

namespace rf {

// Plays the game without a window on a manual clock: frames of 1/frameRate simulated
// seconds, as fast as the machine allows, until `seconds` of unscaled time have
// passed (so a frozen game still ends) or the game quits.
RunResult RunHeadless(const Options& options, const ReportExtension& extend);

}  // namespace rf
