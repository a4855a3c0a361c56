#include "app/WindowedRunner.h"

#include "app/HeadlessRunner.h"
#include "app/StopSignal.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Window.h"
#include "platform/time/Clock.h"

namespace rf {

RunResult RunWindowed(const Options& options, const SessionReport& report) {
    std::string error;
    std::unique_ptr<Window> window = Window::Open(WindowSettings{}, error);
    if (!window) {
        Log::Warning("no window ({}); playing headless", error);
        return RunHeadless(options, report);
    }

    bool screenshotFailed = false;
    SessionHooks hooks;
    hooks.attach = [&](Engine& engine) { window->Attach(engine); };
    hooks.play = [&](Engine& engine) {
        long long frames = 0;
        do {
            engine.Tick();
            ++frames;
        } while (!engine.quitRequested() && StopSignal() == 0 &&
                 !(options.secondsGiven && engine.time().realtime >= options.seconds) &&
                 !(options.stopAtEnd && report.ended && report.ended()));
        if (!options.screenshot.empty())
            screenshotFailed = !window->SaveScreenshot(options.screenshot);
        return FramesRun{frames, engine.time().realtime};
    };
    RunResult result = RunGameSession(options, std::make_unique<SteadyClock>(), hooks, report);
    if (screenshotFailed && result.exitCode == kExitOk) result.exitCode = kExitFailure;
    return result;
}

}  // namespace rf
