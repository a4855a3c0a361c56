#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace rf {

class Animator;

// An enemy robot's idle animation: it blends the "Idle" parameter 0.01 a frame toward
// the idle variant `random`, holds it for 8 s, then draws the next variant from
// [0, maxIdleAnim). Holds the animator the other enemy components drive.
class EnemyRobotMover : public Behaviour {
public:
    Ref<Animator> animator;
    int maxIdleAnim = 3;
    int random = 0;

    void Start() override;
    // Animation event of the knock-down: only stops the robot's agent.
    void DisableThings();

    const OpTable* Operations() const override;

private:
    Routine BlendIdle();
};

}  // namespace rf
