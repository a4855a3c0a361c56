/*
 * Runs a layered state machine from controller data, turning frame time into calls by name on the
 * object. Public calls first go through BindIfChanged, which copies the parameters and resolves
 * names to indices whenever the controller differs from the bound one. Evaluate then steps the
 * layers in order: pending enter events, the clock, crossed events, and at most one transition.
 * The layers share one set of parameter values, so a trigger used up by one layer is down for the
 * next. Events run game code in the middle of a step, so the firing methods return false once the
 * step's state may be out of date, and callers stop there.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace rf {
namespace {

// A clip shorter than this counts as this long, so that loops stay countable.
constexpr double kMinLength = 1e-4;
// A looping state fires the events of at most this many loops in one step (a huge
// step after a stall must not flood the game with calls).
constexpr long long kMaxLoopsPerStep = 64;

using Type = AnimatorParameter::Type;

const char* TypeName(Type t) {
    switch (t) {
        case Type::Float: return "Float";
        case Type::Int: return "Int";
        case Type::Bool: return "Bool";
        case Type::Trigger: return "Trigger";
    }
    return "?";
}

// A clip of length 0 counts as 0.0001 s, which keeps the divisions by length defined. A looping
// one then passes 160 loops in a 0.016 s step, which the loop limit cuts to 64.
double LengthOf(const AnimatorState& s) { return std::max<double>(s.length, kMinLength); }

// Turns NaN and infinities into 0. A NaN added to a state's time would stay there until the state
// is entered again.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

// The first state of that name wins; -1 means there is none, or that the layer is empty.
int StateIndex(const AnimatorLayer& layer, std::string_view name) {
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
}

// The events in time order, times held within the clip; equal times keep their order.
// A state's events in time order (ties in their listed order). A state has a few
// events: up to kOnStack are sorted on the stack, so that evaluating an animator
// each frame allocates nothing.
class Sorted {
public:
    explicit Sorted(const AnimatorState& s) : count_(s.events.size()) {
        const AnimationEvent** out = onStack_;
        if (count_ > kOnStack) {
            many_.resize(count_);
            out = many_.data();
        }
        // Insertion sort: stable, and unlike std::stable_sort it needs no buffer.
        for (size_t i = 0; i < count_; ++i) {
            const AnimationEvent* e = &s.events[i];
            size_t j = i;
            // The strict comparison stops at an equal time, which keeps ties in their listed
            // order. Times 0.5, 0.2, 0.2 come out as second, third, first.
            for (; j > 0 && e->time < out[j - 1]->time; --j) out[j] = out[j - 1];
            out[j] = e;
        }
        // Points into this object's own array or vector, so a Sorted has to be used where it was
        // built; a copy would still point at the first one's storage.
        data_ = out;
    }
    const AnimationEvent* const* begin() const { return data_; }
    const AnimationEvent* const* end() const { return data_ + count_; }

private:
    static constexpr size_t kOnStack = 16;
    const AnimationEvent* onStack_[kOnStack] = {};
    std::vector<const AnimationEvent*> many_;
    const AnimationEvent** data_ = nullptr;
    size_t count_;
};

// An event placed outside the clip still fires, at the nearer end: at 1.5 in a clip of length 1 it
// fires at 1, and at -0.2 it counts as an event at 0.
double EventTime(const AnimationEvent& e, double length) {
    return std::clamp(Finite(e.time), 0.0, length);
}

}  // namespace

// ---------------------------------------------------------------- binding

void Animator::Bind() const {
    // Everything built below keeps raw pointers into the controller's data, and bound_ shares
    // ownership of it, so they stay valid even if `controller` is reassigned. With no controller
    // the tables stay empty.
    bound_ = controller;
    values_.clear();
    layers_.clear();
    routes_.clear();
    conditionValues_.clear();
    if (!bound_) return;
    for (const auto& p : bound_->parameters) {
        Value v{&p};
        // Int values are kept in the same float as Float ones, so a default of 2.6 is rounded to 3
        // here.
        v.number = p.type == Type::Int ? std::round(p.defaultValue) : p.defaultValue;
        // A trigger starts down whatever its default says; a bool takes a nonzero default as true.
        v.flag = p.type == Type::Bool && p.defaultValue != 0.f;
        values_.push_back(v);
    }
    for (const auto& layer : bound_->layers) {
        LayerRoutes& lr = routes_.emplace_back();
        for (const auto& state : layer.states) lr.sameName.push_back(StateIndex(layer, state.name));
        auto add = [&](const AnimatorTransition& t) {
            // Conditions are appended to one shared list, so the size before they go in is where
            // this route's begin: condition c is found at firstCondition + c.
            lr.routes.push_back({&t, StateIndex(layer, t.to), conditionValues_.size()});
            for (const auto& c : t.conditions) {
                // The last parameter of the name, as a search through them all finds it.
                int value = -1;
                for (size_t i = 0; i < values_.size(); ++i)
                    if (values_[i].def->name == c.parameter) value = static_cast<int>(i);
                conditionValues_.push_back(value);
            }
        };
        for (const auto& t : layer.transitions)
            if (t.from.empty()) add(t);
        // With two any-state routes, one from state 0 and three from state 1, anyCount is 2 and
        // fromState becomes 2, 3, 6. A transition whose `from` names no state gets no route.
        lr.anyCount = lr.routes.size();
        for (size_t s = 0; s < layer.states.size(); ++s) {
            lr.fromState.push_back(lr.routes.size());
            // A later state of the same name gets an empty range; sameName leads it to the first
            // one's routes.
            if (lr.sameName[s] != static_cast<int>(s)) continue;
            for (const auto& t : layer.transitions)
                if (t.from == layer.states[s].name) add(t);
        }
        // Closing entry, so that fromState[s + 1] also exists for the last state.
        lr.fromState.push_back(lr.routes.size());
    }
    // Adds one LayerState per controller layer in the same order, so one index serves both lists.
    // A layer without states keeps state -1 and is passed over in evaluation.
    for (const auto& layer : bound_->layers) {
        LayerState ls;
        ls.weight = layer.defaultWeight;
        if (!layer.states.empty()) {
            int start = layer.defaultState.empty() ? 0 : StateIndex(layer, layer.defaultState);
            if (start < 0) {
                LogOnce(fmt::format("Animator '{}': layer '{}' has no default state '{}'; it starts "
                                    "in '{}'",
                                    bound_->name, layer.name, layer.defaultState,
                                    layer.states.front().name));
                start = 0;
            }
            // Marks the enter events as pending instead of firing them: binding can happen inside
            // a plain getter, where calling game code would be a surprise.
            Enter(ls, start, 0.0);
        }
        layers_.push_back(ls);
    }
}

// Compares pointers, so assigning a different controller discards values and states at the next
// call that comes through here, while assigning the same one again changes nothing.
void Animator::BindIfChanged() const {
    if (bound_ != controller) Bind();
}

// The first parameter of that name decides; a wrong type gives null instead of a search for
// another. The pointer is into values_ and holds until the next Bind.
Animator::Value* Animator::Find(std::string_view name, Type type, const char* use) const {
    BindIfChanged();
    if (!bound_) {
        LogOnce(fmt::format("Animator on '{}' has no controller; parameters are ignored",
                            gameObject().name));
        return nullptr;
    }
    for (auto& v : values_) {
        if (v.def->name != name) continue;
        const bool flags = (type == Type::Bool || type == Type::Trigger) &&
                           (v.def->type == Type::Bool || v.def->type == Type::Trigger);
        // The bool calls also accept a trigger parameter, but the trigger calls refuse a bool one.
        // Float and Int are not converted into each other.
        if (v.def->type == type || (flags && type == Type::Bool)) return &v;
        LogOnce(fmt::format("Animator '{}': parameter '{}' is a {}, not a {}; {} ignored",
                            bound_->name, name, TypeName(v.def->type), TypeName(type), use));
        return nullptr;
    }
    LogOnce(fmt::format("Animator '{}': no parameter '{}'", bound_->name, name));
    return nullptr;
}

// Binds before looking, so after a non-null result callers may index layers_ with the same number.
const AnimatorLayer* Animator::LayerAt(int layer) const {
    BindIfChanged();
    if (!bound_) return nullptr;
    // The list's name is only put together for the line about a missing layer.
    if (layer >= 0 && static_cast<size_t>(layer) < bound_->layers.size())
        return &bound_->layers[static_cast<size_t>(layer)];
    return ElementAt(bound_->layers, layer, fmt::format("Animator '{}' layers", bound_->name));
}

Animator::LayerState* Animator::StateAt(int layer) const {
    if (!LayerAt(layer)) return nullptr;
    return &layers_[static_cast<size_t>(layer)];
}

// The serial goes up even when the same state is entered again, which is how Fire notices a
// restart. A start time above 0 leaves enterPending off, so the events at 0 are skipped for that
// entry.
void Animator::Enter(LayerState& ls, int state, double time) const {
    ls.state = state;
    ls.time = time;
    ls.enterPending = time <= 0.0;
    ++ls.serial;
}

// ---------------------------------------------------------------- parameters

void Animator::SetTrigger(std::string_view name) {
    // The flag stays up over frames until a transition that tests it is taken, it is reset, or the
    // values are bound afresh.
    if (Value* v = Find(name, Type::Trigger, "SetTrigger")) v->flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Find(name, Type::Trigger, "ResetTrigger")) v->flag = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Find(name, Type::Bool, "SetBool")) v->flag = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Value* v = Find(name, Type::Bool, "GetBool");
    return v && v->flag;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Find(name, Type::Float, "SetFloat")) v->number = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Value* v = Find(name, Type::Float, "GetFloat");
    return v ? v->number : 0.f;
}

void Animator::SetInteger(std::string_view name, int value) {
    // Stored as a float, which represents whole numbers exactly up to 16777216.
    if (Value* v = Find(name, Type::Int, "SetInteger")) v->number = static_cast<float>(value);
}

int Animator::GetInteger(std::string_view name) const {
    const Value* v = Find(name, Type::Int, "GetInteger");
    return v ? static_cast<int>(v->number) : 0;
}

bool Animator::HasParameter(std::string_view name) const {
    BindIfChanged();
    // Logs nothing for an unknown name, unlike Find, so it suits asking first.
    return std::any_of(values_.begin(), values_.end(),
                       [&](const Value& v) { return v.def->name == name; });
}

// ---------------------------------------------------------------- layers and states

void Animator::SetLayerWeight(int layer, float weight) {
    // The weight is stored for callers to read; evaluation does not look at it, so a layer of
    // weight 0 still advances and fires its events.
    if (LayerState* ls = StateAt(layer))
        ls->weight = std::isnan(weight) ? 0.f : std::clamp(weight, 0.f, 1.f);
}

float Animator::GetLayerWeight(int layer) const {
    const LayerState* ls = StateAt(layer);
    return ls ? ls->weight : 0.f;
}

int Animator::layerCount() const {
    BindIfChanged();
    return static_cast<int>(layers_.size());
}

int Animator::GetLayerIndex(std::string_view name) const {
    BindIfChanged();
    if (!bound_) return -1;
    for (size_t i = 0; i < bound_->layers.size(); ++i)
        if (bound_->layers[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::PlayableState(std::string_view state, int layer) const {
    const AnimatorLayer* data = LayerAt(layer);
    if (!data) return -1;
    const int index = StateIndex(*data, state);
    if (index < 0)
        LogOnce(fmt::format("Animator '{}': no state '{}' on layer '{}'", bound_->name, state,
                            data->name));
    return index;
}

void Animator::Play(std::string_view state, int layer) {
    const int index = PlayableState(state, layer);
    if (index < 0) return;
    LayerState& ls = layers_[static_cast<size_t>(layer)];
    // Leaving the current state alone keeps its clock running, so calling this each frame does not
    // restart the clip.
    if (ls.state != index) Enter(ls, index, 0.0);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    const int index = PlayableState(state, layer);
    if (index < 0) return;
    const AnimatorLayer* data = LayerAt(layer);
    // Half way into a 2 s clip gives 1 s; 1.5 gives 3 s, unwrapped. Negative and non-finite
    // positions start at 0.
    const double at = std::max(0.0, Finite(normalizedTime)) *
                      LengthOf(data->states[static_cast<size_t>(index)]);
    Enter(layers_[static_cast<size_t>(layer)], index, at);
}

std::string Animator::CurrentStateName(int layer) const {
    const AnimatorLayer* data = LayerAt(layer);
    if (!data) return {};
    const int state = layers_[static_cast<size_t>(layer)].state;
    return state < 0 ? std::string() : data->states[static_cast<size_t>(state)].name;
}

bool Animator::IsInState(std::string_view name, int layer) const {
    const AnimatorLayer* data = LayerAt(layer);
    if (!data) return false;
    const int state = layers_[static_cast<size_t>(layer)].state;
    return state >= 0 && data->states[static_cast<size_t>(state)].name == name;
}

float Animator::NormalizedTime(int layer) const {
    const AnimatorLayer* data = LayerAt(layer);
    if (!data) return 0.f;
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    if (ls.state < 0) return 0.f;
    // With a 2 s clip and 5 s in the state this is 2.5: two full loops and a half if it loops.
    return static_cast<float>(ls.time / LengthOf(data->states[static_cast<size_t>(ls.state)]));
}

float Animator::LastTransitionDuration(int layer) const {
    const LayerState* ls = StateAt(layer);
    return ls ? ls->lastDuration : 0.f;
}

// ---------------------------------------------------------------- evaluation

bool Animator::Holds(const AnimatorCondition& c, int value) const {
    // An unknown parameter fails the condition in every mode, IfNot and NotEqual included, so a
    // misspelled name blocks the transition.
    if (value < 0) {
        LogOnce(fmt::format("Animator '{}': a transition tests the unknown parameter '{}'",
                            bound_->name, c.parameter));
        return false;
    }
    const Value* v = &values_[static_cast<size_t>(value)];
    const bool isFlag = v->def->type == Type::Bool || v->def->type == Type::Trigger;
    // Flags read as 1 or 0 in the numeric modes: Greater with threshold 0.5 holds while a bool is
    // true.
    const float number = isFlag ? (v->flag ? 1.f : 0.f) : v->number;
    using Mode = AnimatorCondition::Mode;
    switch (c.mode) {
        case Mode::If: return isFlag ? v->flag : number != 0.f;
        case Mode::IfNot: return isFlag ? !v->flag : number == 0.f;
        case Mode::Greater: return number > c.threshold;
        case Mode::Less: return number < c.threshold;
        case Mode::Equals: return number == c.threshold;
        case Mode::NotEqual: return number != c.threshold;
    }
    return false;
}

bool Animator::ExitReached(const AnimatorTransition& t, const AnimatorState& s, double prevTime,
                           double time) const {
    const double length = LengthOf(s);
    const double n = time / length;
    const double exitTime = Finite(t.exitTime);
    // Measured on the total time here, so an exit time of 2.5 in a loop is reached midway through
    // the third loop and stays reached.
    if (!s.loop || exitTime >= 1.0) return n >= exitTime;
    // In a loop, an exit point below 1 comes round again on every loop.
    const double prevN = prevTime / length;
    // The second test catches a step that jumps over the exit point into the next loop. With exit
    // 0.9 and a step from 0.8 to 1.1, the fraction 0.1 fails the first test, but floor(0.2) = 0 is
    // above floor(-0.1) = -1.
    return n - std::floor(n) >= exitTime || std::floor(n - exitTime) > std::floor(prevN - exitTime);
}

bool Animator::Fire(const AnimationEvent& e, size_t layer, unsigned serial) {
    const auto data = bound_;
    gameObject().SendMessage(e.function, e.parameter);
    // The receiver may have hidden the object, switched the controller or played
    // another state: the rest of this state's events no longer apply.
    return isActiveAndEnabled() && bound_ == data && layer < layers_.size() &&
           layers_[layer].serial == serial;
}

bool Animator::FireEnterEvents(const AnimatorState& s, size_t layer) {
    // Cleared before any call, so that a receiver that enters a state at time 0 leaves its own
    // pending mark in place.
    layers_[layer].enterPending = false;
    if (s.events.empty()) return true;
    const unsigned serial = layers_[layer].serial;
    for (const AnimationEvent* e : Sorted(s))
        if (EventTime(*e, LengthOf(s)) <= 0.0 && !Fire(*e, layer, serial)) return false;
    return true;
}

// The window leaves out `from` and includes `to`, so consecutive steps share no moment and an
// event on the boundary fires once. The events at 0 of the first loop are therefore left to
// FireEnterEvents.
bool Animator::FireCrossed(const AnimatorState& s, size_t layer, double from, double to) {
    if (s.events.empty() || to <= from) return true;
    const unsigned serial = layers_[layer].serial;
    const double length = LengthOf(s);
    const Sorted events(s);
    // An event at time e happens at e + k * length for every loop k (only k = 0
    // without looping); each occurrence within (from, to] fires once.
    long long first = 0, last = 0;
    if (s.loop) {
        first = static_cast<long long>(std::floor(from / length));
        last = static_cast<long long>(std::floor(to / length));
        // Keeps the latest loops: with last = 1000, first becomes 937 and the earlier ones are
        // dropped.
        first = std::max(first, last - kMaxLoopsPerStep + 1);
    }
    for (long long k = first; k <= last; ++k) {
        // Shifts the window into loop k's own time. With length 1 and a step from 0.9 to 1.2, loop
        // 1 sees -0.1 to 0.2, so an event at 0 fires again as the loop restarts.
        const double lo = from - static_cast<double>(k) * length;
        const double hi = to - static_cast<double>(k) * length;
        for (const AnimationEvent* e : events) {
            const double at = EventTime(*e, length);
            if (at > lo && at <= hi && !Fire(*e, layer, serial)) return false;
        }
    }
    return true;
}

// Takes the first route that passes its checks, in the order Bind laid out. Runs after the clock
// has advanced, so ls.time is the end of the step and prevTime its start.
bool Animator::TakeTransition(const AnimatorController& data, size_t layer, double prevTime) {
    const AnimatorLayer& layerData = data.layers[layer];
    LayerState& ls = layers_[layer];
    const AnimatorState& current = layerData.states[static_cast<size_t>(ls.state)];
    const LayerRoutes& lr = routes_[layer];
    const auto currentName = static_cast<size_t>(lr.sameName[static_cast<size_t>(ls.state)]);
    for (const bool anyState : {true, false}) {
        const size_t begin = anyState ? 0 : lr.fromState[currentName];
        const size_t end = anyState ? lr.anyCount : lr.fromState[currentName + 1];
        for (size_t r = begin; r < end; ++r) {
            const Route& route = lr.routes[r];
            const AnimatorTransition& t = *route.data;
            const int target = route.to;
            if (target < 0) {
                LogOnce(fmt::format("Animator '{}': a transition leads to the unknown state '{}'",
                                    data.name, t.to));
                continue;
            }
            // Without this, an any-state transition whose conditions stay true would restart its
            // own target on each evaluation.
            if (anyState && target == ls.state && !t.canTransitionToSelf) continue;
            if (t.hasExitTime && !ExitReached(t, current, prevTime, ls.time)) continue;
            bool hold = true;
            for (size_t c = 0; hold && c < t.conditions.size(); ++c)
                hold = Holds(t.conditions[c], conditionValues_[route.firstCondition + c]);
            if (!hold) continue;
            // Triggers go down just for the transition that is taken, and before the enter events
            // run, so a trigger raised by one of those events survives to the next evaluation.
            // Bools keep their value.
            for (const auto& c : t.conditions)
                for (auto& v : values_)
                    if (v.def->name == c.parameter && v.def->type == Type::Trigger) v.flag = false;
            ls.lastDuration = t.duration;
            // The new state starts at 0; time by which the step overshot the exit point is not
            // carried over. Its events at 0 fire within this same evaluation.
            Enter(ls, target, 0.0);
            return FireEnterEvents(layerData.states[static_cast<size_t>(target)], layer);
        }
    }
    return true;
}

// Goes through layers_[index] afresh instead of holding a reference, because events may rebuild
// the list.
void Animator::EvaluateLayer(const AnimatorController& data, size_t index, double dt) {
    if (layers_[index].state < 0) return;
    const AnimatorLayer& layerData = data.layers[index];
    if (layers_[index].enterPending &&
        !FireEnterEvents(layerData.states[static_cast<size_t>(layers_[index].state)], index))
        return;
    const AnimatorState& state = layerData.states[static_cast<size_t>(layers_[index].state)];
    const double prev = layers_[index].time;
    const double next = prev + dt * std::max(0.0, Finite(state.speed));
    // Stored before the events fire: receivers read the new time, and a Play they make is not
    // overwritten afterwards.
    layers_[index].time = next;
    // A false result means the layer was changed during an event, so no transition is tried from
    // the old state in this step.
    if (!FireCrossed(state, index, prev, next)) return;
    TakeTransition(data, index, prev);
}

void Animator::Evaluate(float deltaTime) {
    BindIfChanged();
    if (!bound_ || !isActiveAndEnabled()) return;
    // Held here so the data stays alive while events run, whatever they assign.
    const auto data = bound_;
    // Time does not run backwards: a negative or non-finite product becomes 0. With dt 0 the
    // clocks stand still, but pending enter events and transitions are still handled.
    const double dt = std::max(0.0, Finite(static_cast<double>(deltaTime) * speed));
    for (size_t i = 0; i < data->layers.size(); ++i) {
        EvaluateLayer(*data, i, dt);
        // An event in this layer may have changed the controller or switched the animator off; the
        // remaining layers are then left alone.
        if (bound_ != data || !isActiveAndEnabled()) return;
    }
}

// ---------------------------------------------------------------- lifecycle

void Animator::Register() {
    if (auto* system = gameObject().scene().FindSystem<AnimationSystem>())
        system->Register(*this);
    else
        AnimationSystem::RegisterLater(*this);
}

void Animator::Unregister() {
    // An animator still waiting for RegisterLater has no system_ and stays in the waiting list,
    // where it is passed over if it is not enabled when its turn comes.
    if (system_) system_->Unregister(*this);
}

// The first enable does not bind, so values set before it are kept. Later ones call Bind directly,
// since BindIfChanged would see the same controller and reset nothing.
void Animator::OnEnable() {
    // An animator that was switched off starts over, as its pose was let go.
    if (wasDisabled_ && !keepAnimatorStateOnDisable) Bind();
    wasDisabled_ = false;
    Register();
}

void Animator::OnDisable() {
    wasDisabled_ = true;
    Unregister();
}

// Does nothing after an OnDisable, as unregistering has already cleared system_.
void Animator::OnDestroy() { Unregister(); }

}  // namespace rf
