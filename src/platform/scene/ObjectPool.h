#pragma once

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/scene/Prefab.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace rf {

class GameObject;

// Copies of a prefab kept deactivated and handed out again, for the things a level
// makes and ends every second (bullets, missiles, blasts, traffic). One pool per
// prefab name in the scene being played; the pool and its copies end with the scene.
//
// What a pooled copy sees:
// - Prewarm builds copies with their root inactive: no Awake, no OnEnable yet.
// - Get places the copy (no parent, the given position and rotation) and then
//   activates it: the first time Awake and OnEnable inside the call, and Start before
//   its next Update; every later time only OnEnable (Awake and Start come once per
//   copy, as for any object switched off and on again).
// - Return deactivates it inside the call (OnDisable; its routines stop) and cancels
//   its delayed calls, so a returned bullet does not go off later. OnDestroy comes
//   only when the copy really ends (Destroy, or its scene goes).
// An object no pool made is destroyed by Return, so callers need not tell the two
// apart. Returning a copy that is already in its pool does nothing.
class ObjectPool {
public:
    static void Prewarm(const Prefab& prefab, int count);
    // A copy from the pool, or a new one when none waits. None for an empty prefab.
    static GameObject* Get(const Prefab& prefab, const glm::vec3& position,
                           const glm::quat& rotation = glm::quat(1.f, 0.f, 0.f, 0.f));
    // Back to its pool, now or after `seconds` of game time; a copy taken back
    // earlier forgets the later return.
    static void Return(GameObject* object, float seconds = 0.f);
    // Copies of the prefab waiting in the current scene's pool.
    static int CountInactive(const Prefab& prefab);
};

// Carried by every copy a pool made: it knows its pool and brings the copy back.
class PoolMember final : public Behaviour {
public:
    const std::string& poolName() const { return pool_; }
    bool isInPool() const { return inPool_; }
    void ReturnToPool();

private:
    friend class ObjectPool;
    friend class PoolSystem;
    std::string pool_;
    bool inPool_ = false;
};

// The pools of one scene (engine-internal; the game uses ObjectPool).
class PoolSystem final : public SceneSystem {
public:
    explicit PoolSystem(Scene& scene) : scene_(&scene) {}

private:
    friend class ObjectPool;
    friend class PoolMember;
    struct Pool {
        Prefab prefab;
        std::vector<Ref<GameObject>> idle;
    };
    Pool& PoolOf(const Prefab& prefab);
    GameObject* Make(const Prefab& prefab);
    void Put(GameObject& object, PoolMember& member);

    Scene* scene_;
    std::unordered_map<std::string, Pool> pools_;
};

}  // namespace rf
