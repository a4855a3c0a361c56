#pragma once

#include "platform/core/Component.h"
#include "platform/packages/tween/Easing.h"

#include <glm/glm.hpp>

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace rf {

// What a tween does when it reaches its end: stop, start over from the beginning, or
// run back to where it began and forth again, without end.
enum class LoopType { none, loop, pingPong };

// One named argument of a tween ("x", "time", "easetype", ...). Numbers of any kind
// are taken as floats; names of curves and loop types may be given as text.
struct TweenArg {
    using Value = std::variant<float, std::string, EaseType, LoopType, Ref<GameObject>>;

    TweenArg(std::string argName, float v) : name(std::move(argName)), value(v) {}
    TweenArg(std::string argName, double v) : name(std::move(argName)), value(static_cast<float>(v)) {}
    TweenArg(std::string argName, int v) : name(std::move(argName)), value(static_cast<float>(v)) {}
    TweenArg(std::string argName, const char* v) : name(std::move(argName)), value(std::string(v)) {}
    TweenArg(std::string argName, std::string v) : name(std::move(argName)), value(std::move(v)) {}
    TweenArg(std::string argName, EaseType v) : name(std::move(argName)), value(v) {}
    TweenArg(std::string argName, LoopType v) : name(std::move(argName)), value(v) {}
    TweenArg(std::string argName, GameObject* v) : name(std::move(argName)), value(Ref<GameObject>(v)) {}

    std::string name;
    Value value;
};
using TweenArgs = std::vector<TweenArg>;

// The tween package: scale and rotate tweens of an object, given as a table of named
// arguments.
//
//   "x", "y", "z"       the target local scale (or local Euler angles, degrees) per
//                       axis; an axis not given keeps its value
//   "time"              seconds of one run (1 when neither this nor "speed" is given)
//   "speed"             units (or degrees) per second; when given it decides the time
//   "easetype"          the curve (linear unless given); "easeType" is the same name
//   "looptype"          none (the default), loop or ping-pong
//   "oncomplete"        an operation called by name at the end of each run...
//   "oncompletetarget"  ...on every component of this object that offers it (the
//                       tweened object itself unless given)
//
// Argument names match without regard to letter case. An unknown name, or a value of
// the wrong kind, is ignored with one log line. A rotation takes the shorter way round
// on each axis. A new tween of the same kind on an object replaces the one running
// there. Tweens run in game time (they stand still at time scale 0) and end with
// their object.
class Tween {
public:
    static void ScaleTo(GameObject& target, const TweenArgs& args);
    static void RotateTo(GameObject& target, const TweenArgs& args);
};

enum class TweenKind { Scale, Rotate };

// One tween as it runs; what the package keeps for an object.
struct TweenRun {
    TweenKind kind = TweenKind::Scale;
    glm::vec3 from{0.f};
    glm::vec3 to{0.f};
    float time = 1.f;
    float elapsed = 0.f;
    bool backwards = false;  // on the return run of a ping-pong
    EaseType ease = EaseType::linear;
    LoopType loop = LoopType::none;
    std::string oncomplete;
    Ref<GameObject> oncompletetarget;
};

// The package's runner on a tweened object (added by the first tween). Public so that
// a test or a tool can see what runs.
class TweenRunner : public Component {
public:
    const TweenRun* Running(TweenKind kind) const;
    void Replace(TweenRun run);

    void Update() override;

private:
    void Apply(const TweenRun& run, float fraction);
    void Complete(const std::string& operation, const Ref<GameObject>& target);

    std::array<std::optional<TweenRun>, 2> runs_;
};

}  // namespace rf
