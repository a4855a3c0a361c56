#pragma once

#include "app/Options.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace rf {

class Engine;

// Plays the game without a window on a manual clock: frames of 1/frameRate simulated
// seconds, as fast as the machine allows, until `seconds` of unscaled time have
// passed (so a frozen game still ends) or the game quits. The summary is one JSON
// object; `extend` adds what the scene in play wants to report.
struct HeadlessResult {
    nlohmann::json summary;
    int exitCode = 0;
};

using ReportExtension = std::function<void(nlohmann::json&)>;

HeadlessResult RunHeadless(const Options& options, const ReportExtension& extend);

}  // namespace rf
