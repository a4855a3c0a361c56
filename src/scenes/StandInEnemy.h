#pragma once

#include "platform/core/Component.h"

namespace rf {

// A stand-in for an enemy until enemies get their own behaviour: it stands where it
// was placed, takes damage and pays its reward when destroyed, so the level's loop of
// spawns, rewards and victory runs. It neither moves nor shoots.
//
// A ground enemy counts itself in the game manager's `num` when it is enabled and
// leaves the count when it dies; its reward comes with a replacement spawn, passing
// the spawn point from its SpawnLocation. A flying enemy is not counted and pays a
// reward only.
class StandInEnemy : public Component {
public:
    static constexpr int kReward = 500;

    bool flying = false;
    int health = 50;
    int reward = kReward;

    void OnEnable() override;

    // Lowers the health by `amount`; at 0 or below the enemy dies.
    void ApplyDamage(int amount);
    // Pays the reward and removes the enemy at the end of the frame. A second death of
    // the same enemy (two hits in one frame) pays nothing more.
    void Die();
    bool isDead() const { return dead_; }

    const OpTable* Operations() const override;

private:
    bool dead_ = false;
};

}  // namespace rf
