#pragma once

#include "app/Options.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rf {

class Autopilot;
class Engine;
class InputRecorder;
class InputReplay;

// The input a run plays with besides the player's devices: the autopilot
// (--autoplay), a recording being written (--record) or played back (--replay).
class RunInput {
public:
    // Reads the recording to replay; false with `error` when it cannot be read.
    // `say` prints the autopilot's lines.
    bool Prepare(const Options& options, std::function<void(const std::string&)> say, std::string& error);
    ~RunInput();

    // The options as the run needs them: a replay plays with the recorded seed, scene
    // and frame rate.
    Options Adjust(Options options) const;
    // Joins the engine's input, after the window's devices (the recorder last); a
    // windowed recording also hears the window's focus.
    void Attach(Engine& engine, std::uint64_t seed, const std::string& scene, bool windowed);
    // Writes the end of a recording.
    void Finish();

    bool replaying() const { return replay_ != nullptr; }
    // The frames a replay holds and the length of its next frame.
    long long replayFrames() const;
    double NextFrameSeconds(double usual) const;
    // The autopilot has played the levels it was asked for.
    bool autopilotDone() const;

private:
    Options options_;
    std::shared_ptr<Autopilot> autopilot_;
    std::shared_ptr<InputRecorder> recorder_;
    std::shared_ptr<InputReplay> replay_;
    std::function<void(const std::string&)> say_;
};

}  // namespace rf
