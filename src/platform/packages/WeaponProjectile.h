#pragma once

#include "platform/core/Component.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Prefab.h"

#include <glm/glm.hpp>

namespace rf {

// Something on a direct projectile's object that hears of each of its hits after the
// package has sent "ApplyDamage" to the object hit: how a game adds its own routing.
class DirectHitListener {
public:
    virtual ~DirectHitListener() = default;
    virtual void OnDirectHit(GameObject& hit, int amount, GameObject* owner) = 0;
};

// A projectile of the weapon package. Each physics step it flies `speed` m/s along its
// forward direction (turning toward `homingTarget` while that is set and shown), and
// casts along the way it flies: the first solid collider that is neither the owner's
// nor its own is hit (triggers are passed through). A hit spawns `hitEffect` there and
// ends the projectile (back to its pool, or destroyed).
//
// - Direct: the object of the collider hit gets "ApplyDamage" with the record
//   (damage, owner); then every DirectHitListener on the projectile hears of the hit.
// - Explosive: every object with a collider within `explosionRadius` of the point
//   gets "ApplyDamage" once; there is no further routing.
//
// After `lifetime` seconds without a hit it ends quietly.
class WeaponProjectile : public Behaviour {
public:
    int damage = 10;
    Ref<GameObject> owner;
    float speed = 80.f;
    float lifetime = 3.f;
    bool explosive = false;
    float explosionRadius = 5.f;
    Prefab hitEffect;
    LayerMask hitMask = kAllLayers;
    Ref<Transform> homingTarget;
    float turnRate = 180.f;  // degrees a second while homing

    void OnEnable() override;
    void FixedUpdate() override;

    // The hit itself, for a game that finds hits its own way.
    void HitObject(GameObject& hit, const glm::vec3& point);
    void Explode(const glm::vec3& point);

private:
    void End(const glm::vec3& point, bool withEffect);
    bool IsOwnOrOwners(const GameObject& object) const;

    float age_ = 0.f;
    bool ended_ = false;
};

}  // namespace rf
