#pragma once

#include "platform/core/Engine.h"

#include <functional>

namespace rf {

class GameObject;

// The one way the player's forms hurt what they hit: an enemy robot through its
// ReduceEnemyHealth (which ignores damage until the robot has noticed the player),
// a weapon-hit receiver (traffic cars, enemy objects that carry one) through its
// integer ApplyDamage. Each call reports whether the object had that receiver; an
// object without it is skipped, as the game skips a missing component.
//
// The level scene wires the two routes to the enemies' components it places, so the
// forms do not depend on how enemies are built.
class EnemyDamage : public EngineModule {
public:
    using RobotRoute = std::function<bool(GameObject&, float)>;
    using ReceiverRoute = std::function<bool(GameObject&, int)>;

    static void Wire(RobotRoute robot, ReceiverRoute receiver);
    static bool ReduceEnemyHealth(GameObject& target, float damage);
    static bool ApplyDamage(GameObject& target, int damage);

private:
    static EnemyDamage& Get();
    RobotRoute robot_;
    ReceiverRoute receiver_;
};

}  // namespace rf
