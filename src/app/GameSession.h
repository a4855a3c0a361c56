#pragma once

#include "app/Options.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

namespace rf {

class Clock;
class Engine;

// What the scene in play adds to the summary line (the level report).
using ReportExtension = std::function<void(nlohmann::json&)>;

struct RunResult {
    nlohmann::json summary;
    int exitCode = 0;
};

// The frames a runner played and the seconds (unscaled) they covered.
struct FramesRun {
    long long frames = 0;
    double seconds = 0.0;
};

// How one kind of run differs from another.
struct SessionHooks {
    // Called on the new engine before anything else uses it (a window joins the
    // frame here, ahead of the input).
    std::function<void(Engine&)> attach;
    // Plays frames until the run is over.
    std::function<FramesRun(Engine&)> play;
};

// One run of the game, the part every runner shares: an engine on `clock` with the
// save store of the options (or the default save folder), the seed (drawn when not
// given), the game's scenes, --offline, the wanted scene (or the start scene)
// loaded, the frames played by `hooks.play`, and the one-object JSON summary
// ("scene", "seconds", "frames", "game_seconds", "seed", then what `extend` adds).
// An unknown scene is exit code 2 with an error summary.
RunResult RunGameSession(const Options& options, std::unique_ptr<Clock> clock,
                         const SessionHooks& hooks, const ReportExtension& extend);

}  // namespace rf
