/*
 * Runs a game session in a real window by filling in two hooks for RunGameSession: attach connects
 * the window, sound, links and ads to the engine, and play drives the frames. After each tick the
 * frame function decides whether another follows, and a closing step saves the screenshot and
 * releases the sound. The hooks capture this function's locals by reference, so they must not
 * outlive the call. Without a window the same options and report go to the headless runner.
 */
#include "app/WindowedRunner.h"

#include "app/HeadlessRunner.h"
#include "app/RunInput.h"
#include "app/StopSignal.h"
#include "platform/ads/AdNetworks.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/Host.h"
#include "platform/log/Log.h"
#include "platform/window/Window.h"
#include "progress/SoundSettings.h"

#include <fmt/format.h>

#include <system_error>

namespace rf {
namespace {

WindowSettings SettingsOf(const Options& options) {
    WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.fullscreen = options.fullscreen;
    settings.gles = options.gles;
    return settings;
}

// The sound card, or silence where there is none (or --mute): the game plays the same.
void StartSound(const Options& options, Engine& engine) {
    // Comes before the mute check, so the stored settings are applied in a silent run too.
    PlayerSettings::Read(engine.store()).Apply();
    if (options.mute) return;
    std::string error;
    std::unique_ptr<SdlAudioBackend> sound = SdlAudioBackend::Open(error);
    if (!sound) {
        Log::Info("{}; playing without sound", error);
        return;
    }
    // The listener's volume and pause state may have been set before this backend existed, so it
    // is told them before it is installed.
    sound->OnListenerChanged(AudioListener::volume(), AudioListener::pause());
    Audio::SetBackend(std::move(sound));
}

}  // namespace

RunResult RunWindowed(const Options& options, const SessionReport& report) {
    std::string error;
    std::unique_ptr<Window> window = Window::Open(SettingsOf(options), error);
    if (!window) {
        Log::Warning("no window ({}); playing headless", error);
        return RunHeadless(options, report);
    }
    if (!options.shots.empty()) {
        std::error_code made;
        std::filesystem::create_directories(options.shots, made);
        // A failure here is only logged; the run goes on.
        if (made) Log::Error("cannot make the folder {} for shots: {}", options.shots.string(),
                             made.message());
    }

    // Set by the closing step inside the session and read after it, so it lives outside the hooks.
    bool screenshotFailed = false;
    SessionHooks hooks;
    hooks.windowed = true;
    hooks.attach = [&](Engine& engine) {
        window->Attach(engine);
        StartSound(options, engine);
        // A player at the desktop gets store and policy links opened in the browser.
        Device::SetOpenExternally(true);
        // A shown ad waits for the player's close button instead of closing itself.
        AdNetworks::Current().SetSelfClosingShows(false);
    };
    hooks.play = [&](Engine& engine) {
        long long frames = 0;
        int shots = 0;
        double nextShot = options.every;
        auto frame = [&] {
            engine.Tick();
            ++frames;
            // At most one shot is taken per frame, and the due time moves by one step. With every
            // = 0.5, a first frame ending at 1.7 s saves one shot and sets the next to 1.0, so the
            // following frames catch up one by one.
            if (!options.shots.empty() && engine.time().realtime >= nextShot) {
                const auto file = options.shots / fmt::format("shot-{:04}.png", ++shots);
                window->SaveScreenshot(file);
                nextShot += options.every;
            }
            // True asks for another frame. The tests come after the tick, so one frame is played
            // even if a stop is already due; with --frames 3 the third tick makes frames 3 and
            // ends the run.
            return !engine.quitRequested() && StopSignal() == 0 &&
                   !(options.frames > 0 && frames >= options.frames) &&
                   !(options.secondsGiven && engine.time().realtime >= options.seconds) &&
                   !(options.stopAtEnd && report.ended && report.ended()) &&
                   !(report.input && report.input->autopilotDone());
        };
        auto finish = [&] {
            if (!options.screenshot.empty())
                screenshotFailed = !window->SaveScreenshot(options.screenshot);
            // The sound device goes before the window and the engine's sources.
            Audio::SetBackend(nullptr);
        };
        // In a browser the frames are the page's and this does not return.
        Host::RunFrames(frame, finish);
        return FramesRun{frames, engine.time().realtime};
    };
    RunResult result = RunGameSession(options, std::make_unique<SteadyClock>(), hooks, report);
    // A failed screenshot changes only a successful exit code, so an earlier failure keeps its
    // own.
    if (screenshotFailed && result.exitCode == kExitOk) result.exitCode = kExitFailure;
    return result;
}

}  // namespace rf
