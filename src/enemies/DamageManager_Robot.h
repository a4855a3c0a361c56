#pragma once

#include "platform/core/Component.h"

namespace rf {

class EnemyFireGroundedRobot;

// Passes the weapon package's damage on to an enemy robot's health. As the game's
// projectiles also route a direct hit on an "Enemy" to the robot's health, a robot
// with this receiver takes a direct hit twice.
class DamageManager_Robot : public Component {
public:
    Ref<EnemyFireGroundedRobot> enmy;

    void ApplyDamage(DamageRecord record);

    const OpTable* Operations() const override;
};

}  // namespace rf
