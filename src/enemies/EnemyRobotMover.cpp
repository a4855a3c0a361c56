/*
 * Cycles a robot through its idle variants in a coroutine that Start launches and that ends when
 * the animator is gone. DisableThings is separate from it and reaches the agent through the
 * robot's EnemyRobotShooter.
 */
#include "enemies/EnemyRobotMover.h"

#include "enemies/EnemyRobotShooter.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/time/Random.h"

namespace rf {

void EnemyRobotMover::Start() { StartCoroutine(BlendIdle()); }

Routine EnemyRobotMover::BlendIdle() {
    for (;;) {
        // The animator is looked up each frame: it may go with a knocked-down body.
        while (animator && static_cast<int>(animator->GetFloat("Idle")) != random) {
            const float idle = animator->GetFloat("Idle");
            animator->SetFloat("Idle", static_cast<int>(idle) < random ? idle + 0.01f : idle - 0.01f);
            co_await NextFrame{};
        }
        if (!animator) {
            LogOnce(gameObject().name + ": enemy robot without an animator does not idle");
            co_return;
        }
        co_await WaitForSeconds{8.f};
        // The same variant may be drawn again; the blend loop then ends at once and another 8 s
        // wait follows.
        random = Random::Range(0, maxIdleAnim);
    }
}

void EnemyRobotMover::DisableThings() {
    auto* shooter = GetComponent<EnemyRobotShooter>();
    if (shooter && shooter->agent) shooter->agent->SetEnabled(false);
}

const OpTable* EnemyRobotMover::Operations() const {
    static const OpTable table =
        OpTable::For<EnemyRobotMover>().Add("DisableThings", &EnemyRobotMover::DisableThings);
    return &table;
}

}  // namespace rf
