#pragma once

#include "platform/core/InlineCall.h"
#include "platform/core/Operations.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace rf {

class GameObject;
class Transform;
class Collider;
class ComponentPool;
struct Collision;

// One pass (Update, FixedUpdate or LateUpdate) over a list of components of one
// class, skipping empty places and components not active and enabled.
using PassRunner = void (*)(Component* const* list, std::size_t count);

// Ends a component and gives its storage back to its class's pool (see AddComponent).
struct ComponentDelete {
    void operator()(Component* component) const;
};

// Something attached to a GameObject. The engine calls the hooks below; a class
// overrides the ones it needs, and only components that override Update,
// FixedUpdate or LateUpdate are visited in those passes.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    // Whether the component takes part: a disabled component gets no OnEnable,
    // Start or per-frame calls. Its delayed calls and routines keep going.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return live_; }

    template <typename T>
    T* GetComponent() const;

    // Operations this class offers to be called by name (buttons, animation events,
    // messages). Classes that offer none leave the default.
    virtual const OpTable* Operations() const { return nullptr; }
    bool CallOperation(std::string_view name, const OpArg& arg = {});

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    virtual void OnCollisionStay(Collision&) {}
    virtual void OnCollisionExit(Collision&) {}
    // Whether the class (or a base of its own) overrides a trigger or collision call:
    // the physics world calls only those that do.
    bool hearsContacts() const { return hearsContacts_; }

    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Engine;
    friend struct ComponentDelete;

    // The pass over the components of class T. Every component of a class pool is
    // exactly of that class, so its own function is called directly and inlined into
    // the walk: no virtual call per component.
    template <typename T, int Pass>
    static void RunPassOf(Component* const* list, std::size_t count) {
        constexpr std::size_t kAhead = 8;  // components asked for before they are reached
        for (std::size_t i = 0; i < count; ++i) {
            if (i + kAhead < count && list[i + kAhead]) __builtin_prefetch(list[i + kAhead]);
            Component* c = list[i];  // read each time: a call may empty a later place
            if (!c || !c->live_) continue;
            T* self = static_cast<T*>(c);
            if constexpr (Pass == 0)
                self->T::Update();
            else if constexpr (Pass == 1)
                self->T::FixedUpdate();
            else
                self->T::LateUpdate();
        }
    }
    // The runners of each class pool, by pool id, noted as the class's components are
    // added (none for a pass the class does not take part in).
    static PassRunner* RunnersOf(std::uint32_t poolId);

    GameObject* gameObject_ = nullptr;
    ComponentPool* pool_ = nullptr;  // where its storage came from; none for the transform
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable delivered and no OnDisable since
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool wantsUpdate_ = false;
    bool wantsFixedUpdate_ = false;
    bool wantsLateUpdate_ = false;
    bool hearsContacts_ = true;       // overrides a trigger or collision call
    int passSlot_[3] = {-1, -1, -1};  // index in its class's Update, FixedUpdate, LateUpdate lists
};

// A game behaviour: a component with delayed calls and routines.
class Behaviour : public Component {
public:
    // Delayed calls, in game time. The member function names the operation: a member
    // the class's operation table names is the same operation as that name, so
    // `Invoke(&C::Spawn, 2)` is cancelled by `CancelInvoke("Spawn")` and the reverse.
    template <typename T>
    void Invoke(void (T::*op)(), float seconds) {
        InvokeImpl(KeyOf(op), Bind(op), seconds, -1.0);
    }
    template <typename T>
    void InvokeRepeating(void (T::*op)(), float seconds, float repeatRate) {
        InvokeImpl(KeyOf(op), Bind(op), seconds, repeatRate);
    }
    template <typename T>
    void CancelInvoke(void (T::*op)()) {
        CancelInvokeImpl(KeyOf(op));
    }
    template <typename T>
    bool IsInvoking(void (T::*op)()) const {
        return IsInvokingImpl(KeyOf(op));
    }
    // By name, through this class's operation table (data-driven calls).
    void Invoke(std::string_view name, float seconds);
    void CancelInvoke(std::string_view name) { CancelInvokeImpl(OpKey::Named(name)); }
    bool IsInvoking(std::string_view name) const { return IsInvokingImpl(OpKey::Named(name)); }
    void CancelInvoke();
    bool IsInvoking() const;

    // Runs the routine up to its first wait inside this call. Refused (with a log
    // line) while the object is inactive, as nothing could ever resume it.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& which);
    void StopAllCoroutines();

private:
    template <typename T>
    OpKey KeyOf(void (T::*op)()) const {
        return OpTable::KeyOf(Operations(), MemberId::Of(op));
    }
    template <typename T>
    InlineCall Bind(void (T::*op)()) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        T* self = static_cast<T*>(this);
        return [self, op] { (self->*op)(); };
    }
    void InvokeImpl(OpKey&& key, InlineCall&& call, float seconds, double repeat);
    void CancelInvokeImpl(const OpKey& key);
    bool IsInvokingImpl(const OpKey& key) const;
};

}  // namespace rf

#include "platform/core/GameObject.h"

namespace rf {
template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
}  // namespace rf
