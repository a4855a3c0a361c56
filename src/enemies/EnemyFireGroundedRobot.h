#pragma once

#include "platform/core/Component.h"
#include "platform/scene/Prefab.h"

#include <vector>

namespace rf {

class EnemyRobotShooter;
class Image;

// An enemy robot's health and death, and the one way anything hurts an enemy robot.
//
// Damage to a robot that has not noticed the player is ignored. At 0 health or below
// the robot dies once: 500 points through the level UI's reward with replacement
// (passing its spawn point), an explosion 5 m above it, its wreck, its health bar and
// map marker gone, the "Dead" trigger, and the object removed at the end of the
// frame. Further damage in that frame changes its health and bar and nothing else.
//
// Data faults: an empty `Effectblast` or a wreck not set leaves that piece out, with
// one log line; the death and the reward still happen.
class EnemyFireGroundedRobot : public Behaviour {
public:
    static constexpr int kReward = 500;

    Prefab destroyedEnemy;
    float enemyHealth = 100.f;
    float totalhealth = 100.f;
    Ref<GameObject> mainCanvas;
    Ref<Image> healthSlider;
    std::vector<Prefab> Effectblast;
    bool dead = false;
    Ref<EnemyRobotShooter> eRS;

    // Counts the robot among the living and takes its health as the full bar.
    void OnEnable() override;

    void ReduceEnemyHealth(float damage);
    // Health bar fill = enemyHealth / totalhealth.
    void MyUpdate();

    const OpTable* Operations() const override;
};

}  // namespace rf
