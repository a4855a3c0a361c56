/*
 * Runs scale and rotate tweens on game objects. ScaleTo and RotateTo go through Start, which
 * parses the arguments, takes the object's current value as the beginning and hands a finished
 * TweenRun to the object's TweenRunner, added when there is none. The runner keeps one slot per
 * TweenKind, so a scale and a rotation can run side by side. Its Update advances the filled slots,
 * writes the eased value to the transform and, at the end of a run, settles the slot before it
 * calls the completion operation.
 */
#include "platform/packages/tween/Tween.h"

#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace rf {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The arguments of one tween call, read from the table.
struct Parsed {
    // An empty optional means not given, which Start must tell apart from a given 0.
    std::optional<float> axis[3];
    std::optional<float> time, speed;
    EaseType ease = EaseType::linear;
    LoopType loop = LoopType::none;
    std::string oncomplete;
    Ref<GameObject> oncompletetarget;
};

void Ignored(std::string_view what, const TweenArg& arg) {
    LogOnce("tween: " + std::string(what) + " \"" + arg.name + "\" ignored");
}

std::optional<float> Number(const TweenArg& arg) {
    if (auto f = std::get_if<float>(&arg.value)) return *f;
    Ignored("argument of the wrong kind", arg);
    return std::nullopt;
}

std::optional<LoopType> LoopFromName(std::string_view name) {
    const std::string n = Lower(name);
    if (n == "none") return LoopType::none;
    if (n == "loop") return LoopType::loop;
    if (n == "pingpong" || n == "ping-pong") return LoopType::pingPong;
    return std::nullopt;
}

Parsed Parse(const TweenArgs& args) {
    Parsed p;
    for (const TweenArg& arg : args) {
        const std::string name = Lower(arg.name);
        if (name == "x" || name == "y" || name == "z") {
            // The letters are consecutive, so "z" lands in axis[2].
            p.axis[name[0] - 'x'] = Number(arg);
        } else if (name == "time") {
            p.time = Number(arg);
        } else if (name == "speed") {
            p.speed = Number(arg);
        } else if (name == "easetype") {
            if (auto e = std::get_if<EaseType>(&arg.value)) {
                p.ease = *e;
            } else if (auto s = std::get_if<std::string>(&arg.value); s && easing::FromName(*s)) {
                p.ease = *easing::FromName(*s);
            } else {
                Ignored("unknown curve in", arg);
            }
        } else if (name == "looptype") {
            if (auto l = std::get_if<LoopType>(&arg.value)) {
                p.loop = *l;
            } else if (auto s = std::get_if<std::string>(&arg.value); s && LoopFromName(*s)) {
                p.loop = *LoopFromName(*s);
            } else {
                Ignored("unknown loop type in", arg);
            }
        } else if (name == "oncomplete") {
            if (auto s = std::get_if<std::string>(&arg.value)) p.oncomplete = *s;
            else Ignored("argument of the wrong kind", arg);
        } else if (name == "oncompletetarget") {
            if (auto o = std::get_if<Ref<GameObject>>(&arg.value)) p.oncompletetarget = *o;
            else Ignored("argument of the wrong kind", arg);
        } else {
            Ignored("unknown argument", arg);
        }
    }
    return p;
}

// The signed turn from `from` to `to` the shorter way round, in (-180, 180].
float ShorterTurn(float from, float to) {
    // From 350 to 10, fmod gives -340 and adding 360 makes it 20; a half turn comes out as 180,
    // whichever its sign.
    float d = std::fmod(to - from, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}

void Start(GameObject& target, TweenKind kind, const TweenArgs& args) {
    const Parsed p = Parse(args);
    TweenRun run;
    run.kind = kind;
    const Transform& t = target.transform();
    run.from = kind == TweenKind::Scale ? t.localScale() : t.localEulerAngles();
    run.to = run.from;
    for (int i = 0; i < 3; ++i) {
        if (!p.axis[i]) continue;
        // The end is stored as from plus the turn, so it may leave the 0 to 360 range: 350 to 10
        // becomes 350 to 370, and plain interpolation goes the short way.
        run.to[i] = kind == TweenKind::Scale ? *p.axis[i]
                                             : run.from[i] + ShorterTurn(run.from[i], *p.axis[i]);
    }
    // The speed applies to the length of the change over the three axes together: scaling 1, 1, 1
    // to 4, 5, 1 at speed 2.5 covers 5 units in 2 s. A speed of 0 or less falls back to time, or
    // to TweenRun's default of 1.
    if (p.speed && *p.speed > 0.f)
        run.time = glm::length(run.to - run.from) / *p.speed;
    else if (p.time)
        run.time = std::max(*p.time, 0.f);
    run.ease = p.ease;
    run.loop = p.loop;
    run.oncomplete = p.oncomplete;
    run.oncompletetarget = p.oncompletetarget ? p.oncompletetarget : Ref<GameObject>(&target);

    TweenRunner* runner = target.GetComponent<TweenRunner>();
    if (!runner) runner = &target.AddComponent<TweenRunner>();
    runner->Replace(std::move(run));
}

}  // namespace

void Tween::ScaleTo(GameObject& target, const TweenArgs& args) {
    Start(target, TweenKind::Scale, args);
}

void Tween::RotateTo(GameObject& target, const TweenArgs& args) {
    Start(target, TweenKind::Rotate, args);
}

const TweenRun* TweenRunner::Running(TweenKind kind) const {
    const auto& slot = runs_[static_cast<size_t>(kind)];
    return slot ? &*slot : nullptr;
}

void TweenRunner::Replace(TweenRun run) {
    const auto index = static_cast<size_t>(run.kind);
    // A run that was still in this slot is dropped without its completion call.
    runs_[index] = std::move(run);
}

void TweenRunner::Update() {
    for (auto& slot : runs_) {
        if (!slot) continue;
        TweenRun& run = *slot;
        run.elapsed += Time::deltaTime();
        // A time of 0 counts as ended on the first update, which also keeps the division below
        // from seeing a zero time.
        const bool ended = run.elapsed >= run.time;
        Apply(run, ended ? 1.f : run.elapsed / run.time);
        if (!ended) continue;

        // A completion call may start a tween that takes this slot: everything this
        // run still needs is taken out first.
        const std::string operation = run.oncomplete;
        const Ref<GameObject> target = run.oncompletetarget;
        switch (run.loop) {
            case LoopType::none: slot.reset(); break;
            // The overshoot carries into the next run: with time 1 and elapsed 1.2 it starts at
            // 0.2, so the rhythm does not drift.
            case LoopType::loop: run.elapsed = run.time > 0.f ? std::fmod(run.elapsed, run.time) : 0.f; break;
            case LoopType::pingPong:
                run.elapsed = run.time > 0.f ? std::fmod(run.elapsed, run.time) : 0.f;
                run.backwards = !run.backwards;
                break;
        }
        // The call comes after the slot is settled; resetting the slot afterwards would erase a
        // tween that the operation had just started.
        if (!operation.empty()) Complete(operation, target);
    }
}

void TweenRunner::Apply(const TweenRun& run, float fraction) {
    const float eased = easing::Apply(run.ease, fraction);
    // The return run swaps the ends and eases from its own start, instead of playing the curve in
    // reverse.
    const glm::vec3 start = run.backwards ? run.to : run.from;
    const glm::vec3 end = run.backwards ? run.from : run.to;
    const glm::vec3 value = start + (end - start) * eased;
    if (run.kind == TweenKind::Scale)
        transform().SetLocalScale(value);
    else
        transform().SetLocalEulerAngles(value);
}

void TweenRunner::Complete(const std::string& operation, const Ref<GameObject>& target) {
    GameObject* object = target.Get();
    if (!object || !object->activeInHierarchy()) return;
    // CallOperation stands left of the ||, so the remaining components are still called after one
    // has answered.
    bool heard = false;
    // By index: the call may add components to the object.
    for (size_t i = 0; i < object->components().size(); ++i)
        heard = object->components()[i]->CallOperation(operation) || heard;
    if (!heard) LogOnce("tween: no component of \"" + object->name + "\" offers \"" + operation + "\"");
}

}  // namespace rf
