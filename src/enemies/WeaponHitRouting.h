#pragma once

#include "platform/core/Component.h"
#include "platform/packages/WeaponProjectile.h"

namespace rf {

// The routing the game adds to every direct hit of the player's projectiles, after
// the package's "ApplyDamage" message: an "Enemy" with an EnemyFireGroundedRobot
// loses the amount through ReduceEnemyHealth, a "TrafficCar" with a DamageManager
// through its ApplyDamage. Goes on every direct projectile of the player's weapons
// (AddTo does it for a prefab's builder); explosive ones do without.
class WeaponHitRouting : public Component, public DirectHitListener {
public:
    void OnDirectHit(GameObject& hit, int amount, GameObject* owner) override;

    static WeaponHitRouting& AddTo(GameObject& projectile) {
        return projectile.AddComponent<WeaponHitRouting>();
    }
};

}  // namespace rf
