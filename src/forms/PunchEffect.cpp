/*
 * Sorts whatever enters a hitting trigger by its tag and passes a fixed damage to EnemyDamage;
 * other tags pass through unharmed.
 */
#include "forms/PunchEffect.h"

#include "forms/EnemyDamage.h"
#include "platform/physics/Collider.h"

namespace rf {

void PunchEffect::OnTriggerEnter(Collider& other) {
    GameObject& hit = other.gameObject();
    if (hit.CompareTag("Enemy")) {
        EnemyDamage::ReduceEnemyHealth(hit, 500.f);
        EnemyDamage::ApplyDamage(hit, 500);
    }
    if (hit.CompareTag("TrafficCar")) EnemyDamage::ApplyDamage(hit, 100);
}

}  // namespace rf
