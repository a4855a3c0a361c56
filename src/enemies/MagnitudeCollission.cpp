/*
 * Turns hard collisions into fixed damage, whatever the speed above the threshold, and ties the
 * visibility of one linked object to this component's enabled state.
 */
#include "enemies/MagnitudeCollission.h"

#include "enemies/DamageManager.h"
#include "enemies/EnemyFireGroundedRobot.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"

namespace rf {

void MagnitudeCollission::OnEnable() {
    if (robotTranform) robotTranform->SetActive(true);
}

void MagnitudeCollission::OnDisable() {
    if (robotTranform) robotTranform->SetActive(false);
}

void MagnitudeCollission::OnCollisionEnter(Collision& collision) {
    if (!collision.gameObject) return;
    Ref<GameObject> other = collision.gameObject;
    const float speed = collision.relativeVelocityMagnitude();
    // A touch at exactly 0.5 still does nothing; 0.51 costs as much as 50.
    if (speed <= kMinimumSpeed) return;
    if (other->CompareTag("Enemy"))
        if (auto* robot = other->GetComponent<EnemyFireGroundedRobot>()) robot->ReduceEnemyHealth(150.f);
    // Checked anew, since the robot's damage call ran in between.
    if (other && other->CompareTag("TrafficCar"))
        if (auto* car = other->GetComponent<DamageManager>()) car->ApplyDamage(100);
}

}  // namespace rf
