/*
 * Chooses what feeds a run's input: a recorded replay, else the autopilot when asked for, with an
 * optional recorder joined after either. Prepare must come first, because it stores the options
 * and the print callback that Attach uses and loads the replay that Adjust, replayFrames and
 * NextFrameSeconds consult. Sources are shared pointers, so this object can still ask them about
 * progress after the input system has them. The recording is closed by Finish, at the latest from
 * the destructor.
 */
#include "app/RunInput.h"

#include "autopilot/Autopilot.h"
#include "autopilot/FocusWatch.h"
#include "autopilot/InputRecorder.h"
#include "autopilot/InputReplay.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"

#include <fstream>

namespace rf {

RunInput::~RunInput() { Finish(); }

bool RunInput::Prepare(const Options& options, std::function<void(const std::string&)> say,
                       std::string& error) {
    options_ = options;
    say_ = std::move(say);
    if (options.replay.empty()) return true;
    std::ifstream in(options.replay);
    if (!in) {
        error = "cannot read the recording " + options.replay.string();
        return false;
    }
    InputRecording recording;
    std::string problem;
    // A false return is fatal; a true one may still leave text in problem, which is only a
    // warning, and the recording is played.
    if (!InputRecording::Read(in, recording, problem)) {
        error = options.replay.string() + ": " + problem;
        return false;
    }
    if (!problem.empty()) Log::Warning("{}: {}", options.replay.string(), problem);
    if (recording.build != VersionText())
        Log::Warning("the recording {} was made by {}, not by this build ({}); playing it anyway",
                     options.replay.string(), recording.build.empty() ? "an unnamed build" : recording.build,
                     VersionText());
    replay_ = std::make_shared<InputReplay>(std::move(recording));
    return true;
}

// Without a replay the options pass through unchanged; with one, the recorded seed, scene and
// frame rate win over the command line's.
Options RunInput::Adjust(Options options) const {
    if (!replay_) return options;
    const InputRecording& r = replay_->recording();
    options.seed = r.seed;
    options.scene = r.scene;
    options.frameRate = r.frameRate;
    return options;
}

// A replay takes precedence over --autoplay: autopilot_ then stays null and autopilotDone stays
// false.
void RunInput::Attach(Engine&, std::uint64_t seed, const std::string& scene, bool windowed) {
    if (replay_) {
        Input::AddSource(replay_);
    } else if (options_.autoplay) {
        AutopilotSettings settings;
        settings.seed = seed;
        settings.mode = options_.autoplayMode;
        settings.variant = options_.autoplayVariant;
        settings.level = options_.autoplayLevel;
        settings.levels = options_.autoplayLevels;
        settings.verbose = options_.verbose;
        settings.say = say_;
        autopilot_ = std::make_shared<Autopilot>(std::move(settings));
        Input::AddSource(autopilot_);
    }
    if (!options_.record.empty()) {
        recorder_ = std::make_shared<InputRecorder>();
        std::string error;
        if (!recorder_->Open(options_.record, VersionText(), seed, scene, options_.frameRate, error)) {
            Log::Error("{}; the run is not recorded", error);
            // Dropping the recorder leaves Finish nothing to close, and the run goes on
            // unrecorded.
            recorder_.reset();
        } else {
            Input::AddSource(recorder_);
            // Only a window gains and loses the focus; a headless run has no watcher, so
            // that its replay makes the same objects.
            if (windowed) {
                GameObject& watch = GameObject::Create("RecordingFocusWatch");
                watch.AddComponent<FocusWatch>().recorder = recorder_;
                DontDestroyOnLoad(&watch);
            }
        }
    }
}

// The recorder is kept after closing, so the destructor calls Close again after an explicit
// Finish; Close must bear that.
void RunInput::Finish() {
    if (recorder_) recorder_->Close();
}

long long RunInput::replayFrames() const {
    return replay_ ? static_cast<long long>(replay_->frameCount()) : 0;
}

double RunInput::NextFrameSeconds(double usual) const {
    return replay_ ? replay_->NextFrameSeconds() : usual;
}

bool RunInput::autopilotDone() const { return autopilot_ && autopilot_->finished(); }

}  // namespace rf
