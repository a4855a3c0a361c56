#pragma once

#include "platform/core/Component.h"
#include "platform/packages/ObjectPooling.h"
#include "platform/scene/Prefab.h"

namespace rf {

// A simple target of the player's weapons (traffic cars, barrels): 20 hit points from
// each time it is enabled. At 0 or below it dies once: its explosion and then its
// wreck, then back to its pool when it came from one, else 50 points through the
// reward without replacement (none in tank mode) and the object hidden. "OnDead" goes
// to its object just before it is hidden or pooled, while its components still hear
// it. Negative hit points, or a hidden target, take no damage.
//
// The wreck is spawned only together with an explosion, as in the game.
class DamageManager : public Behaviour {
public:
    static constexpr int kHitPoints = 20;
    static constexpr int kReward = 50;

    Prefab Effect;
    // The explosion comes from its object pool instead of being made anew.
    bool EffectPooled = false;
    Prefab destroyedvehicle;
    int HP = kHitPoints;
    Ref<PoolMember> objPool;
    Ref<GameObject> LatestHit;
    bool hitcar = false;
    int mode = 0;

    void Awake() override;
    void OnEnable() override;

    // The weapon package's message.
    void ApplyDamage(DamageRecord record);
    // The game's own damage sources.
    void ApplyDamage(int damage);

    const OpTable* Operations() const override;

private:
    void Die();
};

// Spawns the explosion (from its pool when pooled, else as a plain copy), then the
// wreck. Shared by the two hit-point receivers.
void SpawnDeathEffects(const Transform& at, const Prefab& effect, bool pooled, const Prefab& wreck);

}  // namespace rf
