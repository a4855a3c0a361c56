/*
 * Adds the player's loss of health to the contact handling of the projectile it derives from.
 */
#include "enemies/EnemyProjectileMoveScript.h"

#include "enemies/MissileHelpers.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace rf {

void EnemyProjectileMoveScript::OnContact(Collider& other) {
    if (other.gameObject().CompareTag("Player")) HurtPlayer(kDamage);
}

}  // namespace rf
