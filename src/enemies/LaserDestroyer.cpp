/*
 * Passes one fixed damage to what enters the trigger, choosing the receiver by tag and component.
 */
#include "enemies/LaserDestroyer.h"

#include "enemies/DamageManager.h"
#include "enemies/EnemyFireGroundedRobot.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace rf {

void LaserDestroyer::OnTriggerEnter(Collider& other) {
    Ref<GameObject> hit = &other.gameObject();
    if (hit->CompareTag("Enemy"))
        if (auto* robot = hit->GetComponent<EnemyFireGroundedRobot>())
            robot->ReduceEnemyHealth(static_cast<float>(kDamage));
    // Tested again, because the robot's damage call has run in between and may have ended the
    // object.
    if (hit && hit->CompareTag("TrafficCar"))
        if (auto* car = hit->GetComponent<DamageManager>()) car->ApplyDamage(kDamage);
}

}  // namespace rf
