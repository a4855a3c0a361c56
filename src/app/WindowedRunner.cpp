#include "app/WindowedRunner.h"

#include "app/HeadlessRunner.h"
#include "app/StopSignal.h"
#include "platform/ads/AdNetworks.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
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
    hooks.attach = [&](Engine& engine) {
        window->Attach(engine);
        // A player at the desktop gets store and policy links opened in the browser.
        Device::SetOpenExternally(true);
        // A shown ad waits for the player's close button instead of closing itself.
        AdNetworks::Current().SetSelfClosingShows(false);
    };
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
