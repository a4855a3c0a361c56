/*
 * Makes copies through the pool or plainly, while every ending goes through the pool's Return,
 * including the timed one.
 */
#include "platform/packages/ObjectPooling.h"

#include "platform/core/GameObject.h"

namespace rf {

GameObject* Spawn(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                  bool pooled) {
    return pooled ? ObjectPool::Get(prefab, position, rotation)
                  : Instantiate(prefab, position, rotation);
}

void Despawn(GameObject& object) { ObjectPool::Return(&object); }

void DespawnAfter::OnEnable() { Invoke(&DespawnAfter::Expire, seconds); }
// An object disabled early must not be ended later by the timer of its former use.
void DespawnAfter::OnDisable() { CancelInvoke(&DespawnAfter::Expire); }
void DespawnAfter::Expire() { Despawn(gameObject()); }

}  // namespace rf
