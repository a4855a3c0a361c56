/*
 * Forwards damage messages sent to its own object to the robot in `enmy`. A forwarded hit may
 * still have no effect, because ReduceEnemyHealth first checks that the robot has a target.
 */
#include "enemies/DamageManager_Robot.h"

#include "enemies/EnemyFireGroundedRobot.h"
#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"

namespace rf {

void DamageManager_Robot::ApplyDamage(DamageRecord record) {
    if (!enmy) {
        LogOnce(gameObject().name + ": robot damage receiver without its robot");
        return;
    }
    enmy->ReduceEnemyHealth(static_cast<float>(record.amount));
}

const OpTable* DamageManager_Robot::Operations() const {
    static const OpTable table =
        OpTable::For<DamageManager_Robot>().Add("ApplyDamage", &DamageManager_Robot::ApplyDamage);
    return &table;
}

}  // namespace rf
