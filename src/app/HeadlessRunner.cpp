#include "app/HeadlessRunner.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/time/Clock.h"

namespace rf {

RunResult RunHeadless(const Options& options, const ReportExtension& extend) {
    if (!options.screenshot.empty())
        Log::Warning("a headless run draws no picture; {} is not written",
                     options.screenshot.string());
    auto clock = std::make_unique<ManualClock>();
    ManualClock& manual = *clock;
    SessionHooks hooks;
    hooks.play = [&](Engine& engine) {
        const double frame = 1.0 / options.frameRate;
        const long long frames = static_cast<long long>(options.seconds * options.frameRate + 0.5);
        long long ran = 0;
        for (; ran < frames && !engine.quitRequested(); ++ran) {
            manual.Advance(frame);
            engine.Tick();
        }
        return FramesRun{ran, static_cast<double>(ran) * frame};
    };
    return RunGameSession(options, std::move(clock), hooks, extend);
}

}  // namespace rf
