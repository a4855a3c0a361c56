/*
 * Hands each hit to the route wired for its kind of target and returns that route's answer; until
 * Wire has run, both damage calls log and return false.
 */
#include "forms/EnemyDamage.h"

#include "platform/core/SafeAccess.h"

namespace rf {

EnemyDamage& EnemyDamage::Get() { return Engine::Current().Service<EnemyDamage>(); }

void EnemyDamage::Wire(RobotRoute robot, ReceiverRoute receiver) {
    // Both routes are replaced together, so an empty argument turns that kind of damage off.
    Get().robot_ = std::move(robot);
    Get().receiver_ = std::move(receiver);
}

bool EnemyDamage::ReduceEnemyHealth(GameObject& target, float damage) {
    auto& route = Get().robot_;
    if (!route) {
        LogOnce("EnemyDamage: no route to enemy robots in this scene");
        return false;
    }
    return route(target, damage);
}

bool EnemyDamage::ApplyDamage(GameObject& target, int damage) {
    auto& route = Get().receiver_;
    if (!route) {
        LogOnce("EnemyDamage: no route to weapon-hit receivers in this scene");
        return false;
    }
    return route(target, damage);
}

}  // namespace rf
