#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

#include <map>

namespace rf {

struct InputFrame;

// Turns the left mouse button and the fingers of an input frame into presses of the
// user interface, as the game's window does with its events: a button pressed where
// the left button (or a finger) goes down is held, and clicked when it comes up over
// the same button. For input that no window delivers (the autopilot, a replay).
class PointerPresses {
public:
    // Compares `frame` with the frame seen before and presses what changed.
    void Deliver(const InputFrame& frame);
    // Lets go of every held button (the source stops).
    void LetGo();

private:
    bool mouseWasDown_ = false;
    Ref<Button> mouseHeld_;
    std::map<long long, Ref<Button>> fingers_;
};

}  // namespace rf
