#pragma once

#include "autopilot/InputRecording.h"
#include "autopilot/PointerPresses.h"
#include "platform/input/InputSource.h"

namespace rf {

// Plays a recording back: each frame it gives the game the recorded input of that
// frame, presses the user interface where the recorded pointer and fingers went down
// and up, and tells the game of the recorded focus changes. After the last frame it
// holds nothing.
class InputReplay : public InputSource {
public:
    explicit InputReplay(InputRecording recording) : recording_(std::move(recording)) {}

    void Poll(InputFrame& frame) override;

    const InputRecording& recording() const { return recording_; }
    size_t frameCount() const { return recording_.frames.size(); }
    // The real length of the next frame to play (the usual length after the last).
    double NextFrameSeconds() const;

private:
    InputRecording recording_;
    size_t next_ = 0;
    PointerPresses presses_;
};

}  // namespace rf
