/*
 * Gives RunGameSession a manual clock and a play hook that moves it. The hook first settles how
 * many frames to play, then advances the clock and ticks the engine, in that order, until the
 * count or a stop condition ends the loop.
 */
#include "app/HeadlessRunner.h"

#include "app/RunInput.h"
#include "app/StopSignal.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace rf {

RunResult RunHeadless(const Options& options, const SessionReport& report) {
    if (!options.screenshot.empty())
        Log::Warning("a headless run draws no picture; {} is not written",
                     options.screenshot.string());
    auto clock = std::make_unique<ManualClock>();
    // Taken before the clock is moved into the session; the move hands over ownership but not the
    // object's address, so the hook can go on using it.
    ManualClock& manual = *clock;
    SessionHooks hooks;
    hooks.play = [&](Engine& engine) {
        const double frame = 1.0 / options.frameRate;
        // The options have bounded seconds × frame rate to what a frame count holds.
        auto frames = options.frames > 0
                          ? options.frames
                          : static_cast<long long>(std::llround(options.seconds * options.frameRate));
        // A replay plays the frames it holds (no more than --seconds or --frames asks for, when given).
        RunInput* input = report.input;
        // For a recording of 500 frames, --frames 300 plays 300, --frames 800 plays 500, and no
        // bound at all plays 500.
        if (input && input->replaying())
            frames = (options.secondsGiven || options.frames > 0) ? std::min(frames, input->replayFrames())
                                                                  : input->replayFrames();
        if (frames == 0) engine.Tick();
        long long ran = 0;
        double seconds = 0.0;
        while (ran < frames && !engine.quitRequested() && StopSignal() == 0) {
            // The input may replace the nominal length, so seconds sums the lengths used instead
            // of multiplying the frame count.
            const double length = input ? input->NextFrameSeconds(frame) : frame;
            manual.Advance(length);
            seconds += length;
            engine.Tick();
            ++ran;
            if (input && input->autopilotDone()) break;
            if (options.stopAtEnd && report.ended && report.ended()) break;
        }
        return FramesRun{ran, seconds};
    };
    return RunGameSession(options, std::move(clock), hooks, report);
}

}  // namespace rf
