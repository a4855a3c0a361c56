#pragma once

#include "platform/core/Component.h"
#include "platform/scene/Prefab.h"

#include <vector>

namespace rf {

class Image;

// A chasing enemy car's health (the bar shows health / 100). Every call that finds
// the health at 0 or below spawns the two explosion effects; the first one also asks
// the game manager for a replacement flying enemy (unless the car is a droid), pays
// 500 points (through the reward without replacement when `carenemy` is set, else
// with its spawn point through the reward with replacement), leaves the wreck and
// removes the car. The car also removes itself once the level is complete.
//
// The explosion variant is drawn from 0 to 6: `Effectblast` is meant to hold 7. With
// fewer, the draw wraps around the ones there are (logged once); with none, or
// without `blast`, that effect is left out.
class CarDamageAi : public Behaviour {
public:
    static constexpr int kReward = 500;
    static constexpr int kExplosionVariants = 7;

    Prefab destroyedCar;
    float health = 40.f;
    std::vector<Prefab> blast;
    std::vector<Prefab> Effectblast;
    Ref<Image> healthbar;
    bool dead = false;
    bool carenemy = false;

    void Update() override;
    void ReduceEnemyHealth(float damage);

    const OpTable* Operations() const override;
};

}  // namespace rf
