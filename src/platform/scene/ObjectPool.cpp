/*
 * Recycles prefab copies through the PoolSystem of a scene, which keeps a list of idle copies per
 * prefab name. Get takes an idle copy or has Make build one; Return goes through the copy's
 * PoolMember to Put, which switches it off and lists it again. The member's inPool_ flag must
 * agree with that list, since it is what stops a copy from being listed twice.
 */
#include "platform/scene/ObjectPool.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

namespace rf {
namespace {

PoolSystem& Pools() { return Engine::Current().BuildTarget().System<PoolSystem>(); }

// Covers the whole subtree, and includes the PoolMember's own pending return, being a Behaviour
// too.
void CancelDelayedCalls(GameObject& object) {
    for (const auto& c : object.components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(c.get())) behaviour->CancelInvoke();
    for (Transform* child : object.transform().children()) CancelDelayedCalls(child->gameObject());
}

}  // namespace

// Leaves inPool_ false; a caller that lists the copy as idle must set it.
GameObject* PoolSystem::Make(const Prefab& prefab) {
    Engine& engine = Engine::Current();
    engine.BeginBuild(scene_);
    GameObject& root = prefab.build();
    root.SetActive(false);  // woken by its first Get
    root.transform().SetParent(nullptr, true);
    root.AddComponent<PoolMember>().pool_ = prefab.name;
    engine.EndBuild();
    return &root;
}

// The name alone is the key, so prefabs of equal name share idle copies. The returned reference
// survives the adding of other pools, as unordered_map never moves its elements.
PoolSystem::Pool& PoolSystem::PoolOf(const Prefab& prefab) {
    // The template is copied only for a new pool, not for every copy handed out.
    auto found = pools_.find(prefab.name);
    if (found != pools_.end()) return found->second;
    return pools_.emplace(prefab.name, Pool{prefab, {}}).first->second;
}

void PoolSystem::Put(GameObject& object, PoolMember& member) {
    auto found = pools_.find(member.pool_);
    if (found == pools_.end()) {  // its scene's pools are gone: the copy ends instead
        Destroy(&object);
        return;
    }
    // Set before deactivation, so a Return made from OnDisable finds the copy already pooled and
    // does nothing.
    member.inPool_ = true;
    CancelDelayedCalls(object);
    object.SetActive(false);
    found->second.idle.emplace_back(&object);
}

void ObjectPool::Prewarm(const Prefab& prefab, int count) {
    if (!prefab) {
        Log::Warning("a pool of an empty template was asked for; nothing was made");
        return;
    }
    PoolSystem& pools = Pools();
    PoolSystem::Pool& pool = pools.PoolOf(prefab);
    for (int i = 0; i < count; ++i) {
        GameObject* copy = pools.Make(prefab);
        copy->GetComponent<PoolMember>()->inPool_ = true;
        pool.idle.emplace_back(copy);
    }
}

GameObject* ObjectPool::Get(const Prefab& prefab, const glm::vec3& position,
                            const glm::quat& rotation) {
    if (!prefab) {
        Log::Warning("a copy of an empty template was asked for; nothing was made");
        return nullptr;
    }
    PoolSystem& pools = Pools();
    PoolSystem::Pool& pool = pools.PoolOf(prefab);
    GameObject* copy = nullptr;
    while (!copy && !pool.idle.empty()) {  // a copy destroyed while waiting reads as none
        // The copy returned last is handed out first.
        copy = pool.idle.back().Get();
        pool.idle.pop_back();
    }
    if (!copy) copy = pools.Make(prefab);
    // Cleared before activation, so a copy that returns itself while waking is accepted.
    copy->GetComponent<PoolMember>()->inPool_ = false;
    copy->transform().SetParent(nullptr, true);
    copy->transform().SetPositionAndRotation(position, rotation);
    copy->SetActive(true);
    return copy;
}

void ObjectPool::Return(GameObject* object, float seconds) {
    if (!object) return;
    PoolMember* member = object->GetComponent<PoolMember>();
    if (!member) {
        Destroy(object, seconds);
        return;
    }
    if (member->inPool_) return;
    if (seconds > 0.f) {
        member->Invoke(&PoolMember::ReturnToPool, seconds);
        return;
    }
    member->ReturnToPool();
}

int ObjectPool::CountInactive(const Prefab& prefab) {
    PoolSystem* pools = Engine::Current().BuildTarget().FindSystem<PoolSystem>();
    if (!pools) return 0;
    auto found = pools->pools_.find(prefab.name);
    if (found == pools->pools_.end()) return 0;
    int count = 0;
    // Destroyed copies stay listed until Get pops them, so only live references count.
    for (const auto& ref : found->second.idle) count += ref ? 1 : 0;
    return count;
}

void PoolMember::ReturnToPool() {
    // Delayed and direct calls arrive here without passing the check in Return.
    if (inPool_) return;
    // The copy goes back to the scene it lives in, which need not be the current build target.
    PoolSystem* pools = gameObject().scene().FindSystem<PoolSystem>();
    if (!pools) {
        Destroy(&gameObject());
        return;
    }
    pools->Put(gameObject(), *this);
}

}  // namespace rf
