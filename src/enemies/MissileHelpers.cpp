/*
 * Gives missiles their single starting push and passes their damage on to the game manager.
 */
#include "enemies/MissileHelpers.h"

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/physics/Rigidbody.h"

namespace rf {

void PushOffMissile(Component& missile, float speed) {
    // An impulse is divided by the body's mass: a speed of 40 on mass 2 adds 20.
    if (auto* body = missile.GetComponent<Rigidbody>())
        body->AddForce(missile.transform().forward() * speed, ForceMode::Impulse);
    else
        LogOnce(missile.gameObject().name + ": missile without a rigid body does not fly");
}

void HurtPlayer(float damage) {
    if (GameManager* manager = GameManager::instance.Get()) manager->ReducePlayerHealth(damage);
}

}  // namespace rf
