#include "app/HeadlessRunner.h"

#include "app/StopSignal.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/time/Clock.h"

#include <cmath>

namespace rf {

RunResult RunHeadless(const Options& options, const SessionReport& report) {
    if (!options.screenshot.empty())
        Log::Warning("a headless run draws no picture; {} is not written",
                     options.screenshot.string());
    auto clock = std::make_unique<ManualClock>();
    ManualClock& manual = *clock;
    SessionHooks hooks;
    hooks.play = [&](Engine& engine) {
        const double frame = 1.0 / options.frameRate;
        // The options have bounded seconds × frame rate to what a frame count holds.
        const auto frames = options.frames > 0
                                ? options.frames
                                : static_cast<long long>(std::llround(options.seconds * options.frameRate));
        if (frames == 0) engine.Tick();
        long long ran = 0;
        while (ran < frames && !engine.quitRequested() && StopSignal() == 0) {
            manual.Advance(frame);
            engine.Tick();
            ++ran;
            if (options.stopAtEnd && report.ended && report.ended()) break;
        }
        return FramesRun{ran, static_cast<double>(ran) * frame};
    };
    return RunGameSession(options, std::move(clock), hooks, report);
}

}  // namespace rf
