#pragma once

#include "platform/core/Engine.h"
#include "platform/input/InputFrame.h"

#include <memory>
#include <set>
#include <vector>

namespace rf {

class InputSource;

// The input of one engine: its sources, and this frame's and last frame's merged
// state, polled first thing in every frame.
class InputService : public EngineModule {
public:
    static InputService& Get();

    PhaseSet phases() const override { return PhaseBit(FramePhase::Input); }
    void RunPhase(FramePhase) override { BeginFrame(); }
    void BeginFrame();

    std::vector<std::shared_ptr<InputSource>> sources;
    InputFrame now;
    InputFrame before;
    float touchSensitivity = 1.f;  // Input::touchSensitivity()
    // Presses a shortcut took this frame (emptied when the frame's input is polled):
    // one press reaches one on-screen button.
    std::set<int> pressesTaken;
};

}  // namespace rf
