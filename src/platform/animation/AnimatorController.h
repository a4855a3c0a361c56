#pragma once

#include "platform/core/Operations.h"

#include <memory>
#include <string>
#include <vector>

namespace rf {

// The data of a character's animation state machine, made by the character's
// builder and shared by every animator that plays it. Every member has a default so
// that designated initializers may name only what differs.

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter{};
    Mode mode = Mode::If;
    float threshold = 0.f;
};

struct AnimatorTransition {
    std::string from{};  // empty: from any state
    std::string to{};
    std::vector<AnimatorCondition> conditions{};  // all must hold
    bool hasExitTime = false;
    float exitTime = 1.f;  // normalized time of the state left
    float duration = 0.f;  // recorded only: transitions are instant
    // Whether an any-state transition may leave the state it leads to for itself
    // (restarting it). Off, so that a held condition does not restart it every frame.
    bool canTransitionToSelf = false;
};

// `time` is in seconds into the state's clip.
struct AnimationEvent {
    float time = 0.f;
    std::string function{};
    OpArg parameter{};
};

struct AnimatorState {
    std::string name{};
    float length = 1.f;  // seconds of the clip
    bool loop = true;
    float speed = 1.f;
    std::vector<AnimationEvent> events{};
};

struct AnimatorLayer {
    std::string name{};
    float defaultWeight = 1.f;
    std::string defaultState{};  // empty: the first state
    std::vector<AnimatorState> states{};
    std::vector<AnimatorTransition> transitions{};
};

struct AnimatorParameter {
    enum class Type { Float, Int, Bool, Trigger };
    std::string name{};
    Type type = Type::Float;
    float defaultValue = 0.f;
};

struct AnimatorController {
    std::string name{};
    std::vector<AnimatorParameter> parameters{};
    std::vector<AnimatorLayer> layers{};
};

using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace rf
