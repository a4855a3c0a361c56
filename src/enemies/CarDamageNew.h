#pragma once

#include "platform/core/Component.h"
#include "platform/scene/Prefab.h"

namespace rf {

// A simple destructible car: at 0 health or below a blast (on every such call), and
// the first time 50 points through the reward without replacement, its wreck, and the
// car removed.
class CarDamageNew : public Component {
public:
    static constexpr int kReward = 50;

    Prefab destroyedCar;
    float health = 40.f;
    Prefab blast;
    bool dead = false;

    void ReduceEnemyHealth(float damage);
    // The weapon package's hit: the player's shots and blasts lose it their amount.
    void ApplyDamage(DamageRecord record);

    const OpTable* Operations() const override;
};

}  // namespace rf
