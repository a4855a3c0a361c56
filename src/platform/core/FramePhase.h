#pragma once

#include <cstdint>
#include <string_view>

namespace rf {

// The places in a frame, in the order the frame runs them. The engine's own work
// (starts, the component passes, routines, the scene systems, destruction and scene
// loads) and every service's part hang on these; nothing about the order depends on
// which service or system was made first.
enum class FramePhase : std::uint8_t {
    PlatformEvents,  // the window's events: closing, size, pause and resume
    Input,           // input sources polled into this frame's state
    NetworkAnswers,  // answers of the (simulated) networks delivered to the game
    Starts,          // components enabled since the last round get Start
    FixedStep,       // per fixed step: FixedUpdate, physics, fixed routines, starts
    Update,          // Update, routines, delayed calls, timed destruction
    Navigation,      // the scene systems after Update (agents move on the navmesh)
    LateUpdate,      // LateUpdate
    Animation,       // the scene systems after LateUpdate (animators evaluated)
    Render,          // the frame drawn and shown
    Audio,           // sounds follow their sources; the mixer is fed
    EndOfFrame,      // end-of-frame routines, destruction, scene loads, pass lists closed
};
inline constexpr int kFramePhaseCount = 12;

struct FramePhaseRow {
    FramePhase phase;
    std::string_view name;
};

// The frame, in order: the one table the engine runs a frame from.
inline constexpr FramePhaseRow kFramePhases[kFramePhaseCount] = {
    {FramePhase::PlatformEvents, "platform events"},
    {FramePhase::Input, "input"},
    {FramePhase::NetworkAnswers, "network answers"},
    {FramePhase::Starts, "starts"},
    {FramePhase::FixedStep, "fixed step"},
    {FramePhase::Update, "update"},
    {FramePhase::Navigation, "navigation"},
    {FramePhase::LateUpdate, "late update"},
    {FramePhase::Animation, "animation"},
    {FramePhase::Render, "render"},
    {FramePhase::Audio, "audio"},
    {FramePhase::EndOfFrame, "end of frame"},
};

// A set of phases, a bit each.
using PhaseSet = std::uint32_t;
constexpr PhaseSet PhaseBit(FramePhase p) { return PhaseSet{1} << static_cast<int>(p); }

}  // namespace rf
