#pragma once

#include "platform/core/Component.h"
#include "platform/scene/Prefab.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <vector>

namespace rf {

// The weapon package's object pools: copies of one template that are deactivated
// instead of destroyed and handed out again. A copy that comes out of the pool is
// placed, then activated (OnEnable runs again; Start ran once, when it was made).
//
// The pool's state is shared by the pool and its members, so a pool may be copied
// into every launcher that uses it.
class PoolMember;

class ObjectPool {
public:
    ObjectPool() = default;
    explicit ObjectPool(Prefab prefab);

    explicit operator bool() const { return state_ && static_cast<bool>(state_->prefab); }
    const Prefab& prefab() const;

    // A copy at that place: a free one when there is one, else a new one carrying a
    // PoolMember. None (with a log line) for a pool without a template.
    GameObject* Spawn(const glm::vec3& position, const glm::quat& rotation);
    // Copies waiting in the pool (deactivated and still alive).
    int freeCount() const;

private:
    friend class PoolMember;
    struct State {
        Prefab prefab;
        std::vector<Ref<GameObject>> free;
    };
    std::shared_ptr<State> state_;
};

// On every copy made by a pool: returns the copy to its pool instead of destroying it.
class PoolMember : public Component {
public:
    // Deactivates the object and keeps it for the next Spawn. Returning a copy that is
    // already in its pool changes nothing.
    void ReturnToPool();
    bool inPool() const { return inPool_; }

private:
    friend class ObjectPool;
    std::weak_ptr<ObjectPool::State> pool_;
    bool inPool_ = false;
};

// A copy of `prefab` at that place; none for an empty template (with a log line).
GameObject* Spawn(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation);
// Ends a copy the way it was made: back to its pool when it carries a PoolMember,
// destroyed at the end of the frame otherwise.
void Despawn(GameObject& object);

}  // namespace rf

namespace rf {

// Ends its object `seconds` of game time after it was spawned (or handed out by its
// pool again): effects and wrecks that remove themselves.
class DespawnAfter : public Behaviour {
public:
    float seconds = 3.f;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Expire();
};

}  // namespace rf
