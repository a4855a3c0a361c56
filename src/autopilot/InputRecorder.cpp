/*
 * Keeps the previous frame and hands it to InputRecording with the current one, so that just the
 * differences are written. A focus change waits in focus_ until the next Poll; of several in
 * between, the last counts.
 */
#include "autopilot/InputRecorder.h"

#include "autopilot/InputRecording.h"
#include "platform/core/Engine.h"

namespace rf {

bool InputRecorder::Open(const std::filesystem::path& file, const std::string& build, std::uint64_t seed,
                         const std::string& scene, double frameRate, std::string& error) {
    out_.open(file, std::ios::out | std::ios::trunc);
    if (!out_) {
        error = "cannot write the recording " + file.string();
        return false;
    }
    frameRate_ = frameRate;
    InputRecording::WriteHeader(out_, build, seed, scene, frameRate);
    return true;
}

void InputRecorder::Close() {
    if (!out_.is_open()) return;
    // Idle frames are still only a count here; without this, those at the end would be lost.
    InputRecording::WriteEnd(out_, unchanged_);
    out_ << "end\n";
    out_.close();
}

void InputRecorder::Poll(InputFrame& frame) {
    if (!out_.is_open()) return;
    const double seconds = Engine::Current().time().unscaledDeltaTime;
    InputRecording::WriteFrame(out_, last_, frame, seconds, frameRate_, focus_, unchanged_);
    focus_.reset();
    last_ = frame;
    last_.touches.clear();
}

}  // namespace rf
