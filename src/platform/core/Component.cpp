/*
 * Connects components to the running engine: enabling is reported to it, delayed calls go to its
 * scheduler and routines to its routine runner, each filed under the component that asked. These
 * calls go through Engine::Current(), which aborts when no engine is running. The file also ends
 * components and returns their storage.
 */
#include "platform/core/Component.h"

#include "platform/core/ComponentPool.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

#include <array>
#include <vector>

namespace rf {

void ComponentDelete::operator()(Component* component) const {
    if (!component) return;
    ComponentPool* pool = component->pool_;
    if (!pool) {
        delete component;
        return;
    }
    // The pool is read before this, as the field ends with the object. Give writes its free-list
    // link into the slot, so the destructor must have finished first.
    component->~Component();
    pool->Give(component);
}

Transform& Component::transform() const { return gameObject_->transform(); }

PassRunner* Component::RunnersOf(std::uint32_t poolId) {
    // Never destroyed, as the pools are not.
    static auto& runners = *new std::vector<std::array<PassRunner, 3>>();
    // The pointer returned leads into this vector, and growing it for a higher id may move the
    // storage, so callers should use it at once.
    if (runners.size() <= poolId) runners.resize(poolId + 1, {nullptr, nullptr, nullptr});
    return runners[poolId].data();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Set before the engine is told, so that it finds the new value.
    enabled_ = value;
    Engine::Current().OnEnabledChanged(*this);
}

bool Component::CallOperation(std::string_view name, const OpArg& arg) {
    const OpTable* table = Operations();
    if (!table) return false;
    const OpTable::Call* call = table->Find(name);
    if (!call) return false;
    (*call)(*this, arg);
    return true;
}

void Behaviour::Invoke(std::string_view name, float seconds) {
    const OpTable* table = Operations();
    // Checked now, so that a wrong name is logged at the request and not lost when the call falls
    // due.
    if (!table || !table->Find(name)) {
        Log::Warning("\"{}\" has no operation \"{}\" to call later", gameObject().name, name);
        return;
    }
    // The call runs later, when the caller's text may be gone, so it keeps its own copy; the Ref
    // turns the call into nothing if the component has ended.
    std::string op(name);
    Ref<Component> self(this);
    InvokeImpl(OpKey::Named(op), [self, op] {
        if (self) self->CallOperation(op);
    }, seconds, -1.0);
}

void Behaviour::InvokeImpl(OpKey&& key, InlineCall&& call, float seconds, double repeat) {
    Engine& engine = Engine::Current();
    engine.scheduler().Add(*this, std::move(key), std::move(call), engine.time().time, seconds,
                           repeat);
}

void Behaviour::CancelInvokeImpl(const OpKey& key) { Engine::Current().scheduler().Cancel(*this, key); }

bool Behaviour::IsInvokingImpl(const OpKey& key) const {
    return Engine::Current().scheduler().IsInvoking(*this, key);
}

void Behaviour::CancelInvoke() { Engine::Current().scheduler().Cancel(*this); }

bool Behaviour::IsInvoking() const { return Engine::Current().scheduler().IsInvoking(*this); }

Coroutine Behaviour::StartCoroutine(Routine routine) {
    if (!gameObject().activeInHierarchy()) {
        Log::Warning("a routine of \"{}\" was not started: the object is inactive",
                     gameObject().name);
        return {};
    }
    return Engine::Current().routines().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(const Coroutine& which) { Engine::Current().routines().Stop(which); }

void Behaviour::StopAllCoroutines() { Engine::Current().routines().StopAllOf(*this); }

}  // namespace rf
