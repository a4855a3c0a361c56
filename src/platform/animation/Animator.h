#pragma once

#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rf {

class AnimationSystem;

// Plays a controller's state machine on its object. Evaluated once per frame after
// every LateUpdate, in game time (deltaTime x speed x the state's speed): the state
// time advances, events whose time was crossed call their operation on this object
// by name (in time order, again on every loop; events at time 0 when the state is
// entered), then one transition may be taken: any-state ones first, then those
// from the current state. Transitions consume the triggers they test. A disabled
// animator, or one on an inactive object, stands still; when it is enabled again it
// starts over from the default states and parameter values (unless
// keepAnimatorStateOnDisable). Unknown parameter, state or layer names give one log
// line each and change nothing.
class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.f;
    bool keepAnimatorStateOnDisable = false;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // Enters the state at once (its events at time 0 come with the next evaluation).
    // Playing the state the layer is in already changes nothing.
    void Play(std::string_view state, int layer = 0);
    // Enters the state at that normalized time, also when it is the current one.
    void Play(std::string_view state, int layer, float normalizedTime);
    std::string CurrentStateName(int layer = 0) const;
    bool IsInState(std::string_view name, int layer = 0) const;
    // State time / clip length; goes past 1 in a state that does not loop, and
    // counts the loops in one that does.
    float NormalizedTime(int layer = 0) const;
    int layerCount() const;
    int GetLayerIndex(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    // Duration of the last transition taken on that layer (transitions are instant).
    float LastTransitionDuration(int layer = 0) const;

    // One evaluation step of `deltaTime` game seconds (the AnimationSystem calls it).
    void Evaluate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AnimationSystem;

    struct Value {
        const AnimatorParameter* def;
        float number = 0.f;  // float and int values
        bool flag = false;   // bool and trigger values
    };
    struct LayerState {
        int state = -1;
        double time = 0.0;  // seconds in the state, unwrapped
        bool enterPending = false;
        unsigned serial = 0;  // counts state entries, to notice a change during events
        float weight = 1.f;
        float lastDuration = 0.f;
    };

    void Bind() const;
    void BindIfChanged() const;
    Value* Find(std::string_view name, AnimatorParameter::Type type, const char* use) const;
    const AnimatorLayer* LayerAt(int layer) const;
    // The index of `state` on `layer`, or -1 (logged once) when there is none.
    int PlayableState(std::string_view state, int layer) const;
    LayerState* StateAt(int layer) const;
    void Enter(LayerState& ls, int state, double time) const;
    bool Holds(const AnimatorCondition& c, int value) const;
    bool ExitReached(const AnimatorTransition& t, const AnimatorState& s, double prevTime,
                     double time) const;
    void EvaluateLayer(const AnimatorController& data, size_t index, double dt);
    bool FireEnterEvents(const AnimatorState& s, size_t layer);
    bool FireCrossed(const AnimatorState& s, size_t layer, double from, double to);
    bool Fire(const AnimationEvent& e, size_t layer, unsigned serial);
    bool TakeTransition(const AnimatorController& data, size_t layer, double prevTime);
    void Register();
    void Unregister();

    // A transition of the bound controller with its names looked up once: the index of
    // the state it leads to (-1 for a name no state has) and, per condition, the index
    // of the parameter it tests (-1 for none).
    struct Route {
        const AnimatorTransition* data;
        int to;
        size_t firstCondition;
    };
    // A layer's transitions, those from any state first, then those from each state
    // (each in the controller's order): fromState[s] to fromState[s + 1] are those
    // from state s (a transition names its state: it is listed under the first state
    // of that name, and every state of that name takes it).
    struct LayerRoutes {
        std::vector<Route> routes;
        size_t anyCount = 0;
        std::vector<size_t> fromState;
        std::vector<int> sameName;  // per state, the first state of its name
    };

    // The state machine is bound lazily to the controller in use, so parameters set
    // before the first frame are kept, and a new controller starts afresh.
    mutable std::shared_ptr<const AnimatorController> bound_;
    mutable std::vector<Value> values_;
    mutable std::vector<LayerState> layers_;
    mutable std::vector<LayerRoutes> routes_;
    mutable std::vector<int> conditionValues_;
    AnimationSystem* system_ = nullptr;
    bool wasDisabled_ = false;
};

}  // namespace rf
