#pragma once

#include "app/Options.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rf {

class Clock;
class Engine;
class RunInput;

// What the scene in play adds to the summary line (the level report, the menu's).
using ReportExtension = std::function<void(nlohmann::json&)>;

// How the runners learn about the scene in play.
struct SessionReport {
    ReportExtension extend;
    // Whether the scene in play has reached its end (a level won, lost or out of
    // time); a headless run with --stop-at-end stops in that frame.
    std::function<bool()> ended;
    // The autopilot, a recording or a replay joining the input; none: the devices only.
    RunInput* input = nullptr;
};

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
    // Whether the run has a window (a recording then hears its focus).
    bool windowed = false;
    // Plays frames until the run is over.
    std::function<FramesRun(Engine&)> play;
};

// One run of the game, the part every runner shares: an engine on `clock` with the
// save store of the options (or the default save folder), the seed (drawn when not
// given), the game's scenes, --offline, the wanted scene (or the start scene)
// loaded, the frames played by `hooks.play`, and the one-object JSON summary
// ("scene", "seconds", "frames", "game_seconds", "seed", then what `report.extend`
// adds; times rounded to milliseconds). An unknown scene is exit code 2 with an
// error summary and a log line that lists the scenes there are.
RunResult RunGameSession(const Options& options, std::unique_ptr<Clock> clock,
                         const SessionHooks& hooks, const SessionReport& report);

// The names of the game's scenes, in build order, and the one it starts in.
std::vector<std::string> GameSceneNames();

}  // namespace rf
