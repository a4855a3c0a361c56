#pragma once

#include "platform/core/Component.h"
#include "platform/packages/ObjectPooling.h"
#include "platform/scene/Prefab.h"

namespace rf {

// A traffic car of the player's weapons with hit points of its own (`temphp`, the
// scene's value, when it first wakes). At 0 or below: 100 points through the reward
// without replacement first, then its explosion and wreck, then "OnDead" to its object
// (still shown, so its components hear it), then back to its pool, or its hit points
// restored and the car hidden.
//
// As in the game nothing but the sign of the hit points guards the death; a hidden
// car (dead, waiting in its pool or to be shown again) takes no damage, so a car
// pays once per life.
class DamageManager_TrafficCar : public Behaviour {
public:
    static constexpr int kReward = 100;

    Prefab Effect;
    bool EffectPooled = false;
    Prefab destroyedvehicle;
    int HP = 0;
    Ref<PoolMember> objPool;
    Ref<GameObject> LatestHit;
    int temphp = 30;

    void Awake() override;
    void OnEnable() override;

    void ApplyDamage(DamageRecord record);
    void ApplyDamage(int damage);

    const OpTable* Operations() const override;

private:
    void Die();
};

}  // namespace rf
