/*
 * Each Poll uses up one recorded frame, so NextFrameSeconds gives that frame's length only if read
 * before the Poll.
 */
#include "autopilot/InputReplay.h"

#include "platform/core/Engine.h"

namespace rf {

double InputReplay::NextFrameSeconds() const {
    return next_ < recording_.frames.size() ? recording_.frames[next_].seconds : 1.0 / recording_.frameRate;
}

void InputReplay::Poll(InputFrame& frame) {
    if (next_ >= recording_.frames.size()) {
        presses_.LetGo();
        return;
    }
    const InputRecording::Frame& recorded = recording_.frames[next_++];
    // Pause is the inverse of focus; a frame without a focus value sends nothing.
    if (recorded.focus) Engine::Current().SendApplicationPause(!*recorded.focus);
    InputFrame input = recorded.input;
    input.hasPointer = true;
    presses_.Deliver(input);
    frame.Merge(input);
}

}  // namespace rf
