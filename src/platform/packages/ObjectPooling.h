#pragma once

#include "platform/core/Component.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/Prefab.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rf {

// How the weapon package makes and ends its copies (projectiles, effects, traffic):
// from the engine's object pool of the prefab when `pooled`, as a plain copy
// otherwise. None (with a log line) for an empty template.
GameObject* Spawn(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                  bool pooled = false);
// Ends a copy the way it was made: back to its pool when a pool made it, destroyed at
// the end of the frame otherwise.
void Despawn(GameObject& object);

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
