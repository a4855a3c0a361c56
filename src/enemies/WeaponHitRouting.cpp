/*
 * Hands a projectile's damage to the health component that matches the tag of what it hit.
 */
#include "enemies/WeaponHitRouting.h"

#include "enemies/DamageManager.h"
#include "enemies/EnemyFireGroundedRobot.h"
#include "platform/core/GameObject.h"

namespace rf {

void WeaponHitRouting::OnDirectHit(GameObject& hit, int amount, GameObject* /*owner*/) {
    Ref<GameObject> target = &hit;
    if (target->CompareTag("Enemy"))
        if (auto* robot = target->GetComponent<EnemyFireGroundedRobot>())
            robot->ReduceEnemyHealth(static_cast<float>(amount));
    // Tested again, as the robot's damage call may have ended the target.
    if (target && target->CompareTag("TrafficCar"))
        if (auto* car = target->GetComponent<DamageManager>()) car->ApplyDamage(amount);
}

}  // namespace rf
