#include "platform/packages/ObjectPooling.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace rf {

ObjectPool::ObjectPool(Prefab prefab) : state_(std::make_shared<State>()) {
    state_->prefab = std::move(prefab);
}

const Prefab& ObjectPool::prefab() const {
    static const Prefab none;
    return state_ ? state_->prefab : none;
}

GameObject* ObjectPool::Spawn(const glm::vec3& position, const glm::quat& rotation) {
    if (!*this) {
        Log::Warning("a copy from a pool without a template was asked for; nothing was made");
        return nullptr;
    }
    auto& free = state_->free;
    while (!free.empty()) {
        Ref<GameObject> copy = free.back();
        free.pop_back();
        if (!copy) continue;  // destroyed with its scene or by hand meanwhile
        copy->transform().SetPositionAndRotation(position, rotation);
        if (auto* member = copy->GetComponent<PoolMember>()) member->inPool_ = false;
        copy->SetActive(true);
        return copy.Get();
    }
    std::weak_ptr<State> weak = state_;
    const Prefab& inner = state_->prefab;
    Prefab pooled{inner.name, [&inner, weak]() -> GameObject& {
                      GameObject& root = inner.build();
                      root.AddComponent<PoolMember>().pool_ = weak;
                      return root;
                  }};
    return Instantiate(pooled, position, rotation);
}

int ObjectPool::freeCount() const {
    if (!state_) return 0;
    int n = 0;
    for (const auto& copy : state_->free) n += copy ? 1 : 0;
    return n;
}

void PoolMember::ReturnToPool() {
    if (inPool_) return;
    auto pool = pool_.lock();
    if (!pool) {
        // The pool is gone (its scene ended): nothing would hand the copy out again.
        Destroy(&gameObject());
        return;
    }
    inPool_ = true;
    gameObject().SetActive(false);
    pool->free.push_back(&gameObject());
}

GameObject* Spawn(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation) {
    return Instantiate(prefab, position, rotation);
}

void Despawn(GameObject& object) {
    if (auto* member = object.GetComponent<PoolMember>())
        member->ReturnToPool();
    else
        Destroy(&object);
}

}  // namespace rf

namespace rf {

void DespawnAfter::OnEnable() { Invoke(&DespawnAfter::Expire, seconds); }
void DespawnAfter::OnDisable() { CancelInvoke(&DespawnAfter::Expire); }
void DespawnAfter::Expire() { Despawn(gameObject()); }

}  // namespace rf
