/*
 * Marks a living enemy robot dead without touching its health, and reports whether this call did
 * it.
 */
#include "enemies/FallenEnemy.h"

#include "enemies/EnemyFireGroundedRobot.h"
#include "platform/core/GameObject.h"

namespace rf {

bool FallenEnemy::Claim(GameObject& fallen) {
    auto* robot = fallen.GetComponent<EnemyFireGroundedRobot>();
    if (!robot || robot->dead) return false;
    robot->dead = true;
    return true;
}

}  // namespace rf
