/*
 * Decides for an enemy robot between patrol and attack, and fires its bullets. Start collects the
 * patrol points and sets WalkingWayPoints ticking once a second; each tick goes to AttackPlayer
 * while `isTarget` is set, else it moves the patrol on. Update runs beside it every frame, keeping
 * `playerTarget` on the current player form and advancing `timer`, which paces the shoot and
 * reload phases. AttackPlayer spawns no bullets itself: these come from the EnemyShoot methods,
 * which can be called by name.
 */
#include "enemies/EnemyRobotShooter.h"

#include "enemies/EnemyFireGroundedRobot.h"
#include "enemies/EnemyRobotMover.h"
#include "level/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

namespace rf {

// Finds the part of a player form to aim at by the form's name. Null means that the name has no
// entry or the form has too few children, and callers then leave their target as it was. "Tree_1"
// needs at least 7 children, since child 6 is the seventh.
Transform* EnemyRobotShooter::AimChild(const Transform& form) {
    const std::string& name = form.gameObject().name;
    int child = -1;
    if (name == "Tree_1")
        child = 6;
    else if (name == "Tree_2" || name == "Tree_3")
        child = 5;
    else if (name == "Car1" || name == "Car2" || name == "Car3")
        child = 2;
    if (child < 0) return nullptr;
    if (child >= form.childCount()) {
        LogOnce("enemies aim at child " + std::to_string(child) + " of " + name +
                ", which has only " + std::to_string(form.childCount()) +
                " children; they aim at the form itself");
        return nullptr;
    }
    return form.children()[static_cast<size_t>(child)];
}

// The result may be null, so callers test it; a robot without an animator still moves, only
// without its animation flags.
Animator* EnemyRobotShooter::Anim() const {
    Animator* animator = eRM ? eRM->animator.Get() : nullptr;
    if (!animator) LogOnce(gameObject().name + ": enemy robot without an animator");
    return animator;
}

void EnemyRobotShooter::Start() {
    reloading = false;
    timetrack = false;
    once = false;
    // Drops any points already in the list, so `random` indexes the manager's spawn points alone.
    // Without a manager the list stays empty and the robot does not patrol.
    wayPoint.wP.clear();
    if (GameManager* manager = GameManager::instance.Get(); manager && manager->spawnPoints)
        for (Transform* point : manager->spawnPoints->children()) wayPoint.wP.emplace_back(point);
    if (!once) {
        Invoke(&EnemyRobotShooter::WalkingWayPoints, 4.f);
        once = true;
    }
    // The first tick comes after 1 s and then one each second; the single call above adds one more
    // at 4 s.
    InvokeRepeating(&EnemyRobotShooter::WalkingWayPoints, 1.f, 1.f);
    timer = 0.f;
}

void EnemyRobotShooter::Update() {
    // Looked up each frame because the active player object can change; without one the target is
    // null and AttackPlayer gives up early.
    GameManager* manager = GameManager::instance.Get();
    GameObject* player = manager ? manager->activePlayer.Get() : nullptr;
    playerTarget = player ? &player->transform() : nullptr;
    if (player)
        if (Transform* aim = AimChild(player->transform())) playerTarget = aim;
    // The timer stands still during a chase, when `timetrack` is set, so a robot that gets back
    // into range resumes its phase where it left off.
    if (!timetrack) timer += Time::deltaTime();
}

void EnemyRobotShooter::WalkingWayPoints() {
    if (eFG) eFG->MyUpdate();
    if (!agent) return;
    if (isTarget) {
        AttackPlayer();
        return;
    }
    Animator* animator = Anim();
    // Reset before the patrol checks, so a robot that has lost its target stops shooting even when
    // it has nowhere to walk.
    if (animator) {
        animator->SetBool("Shoot", false);
        animator->SetBool("StartWalk", false);
    }
    const int count = static_cast<int>(wayPoint.wP.size());
    if (count < 1 || !isWalker) return;
    agent->SetAcceleration(8.f);
    if (animator) animator->SetBool("StartWalk", true);
    agent->SetSpeed(5.f);
    Ref<Transform>* point = ElementAt(wayPoint.wP, random, gameObject().name + ": patrol point");
    if (!point || !*point) return;
    if (agent->isOnNavMesh()) agent->SetDestination((*point)->position());
    // `distancevalue` is the arrival distance here and the firing range in AttackPlayer, so
    // changing it moves both.
    if (glm::distance(transform().position(), (*point)->position()) < distancevalue && count > 1) {
        const int previous = random;
        // Draws until the index changes: with 4 points and `previous` 2 it ends on 0, 1 or 3. With
        // a single point it would never end, hence the count test above.
        do random = Random::Range(0, count);
        while (random == previous);
    }
    // Looked up again because `random` may just have changed; the robot then sets off for the new
    // point in this tick instead of the next.
    point = ElementAt(wayPoint.wP, random, gameObject().name + ": patrol point");
    if (point && *point && agent->isOnNavMesh()) agent->SetDestination((*point)->position());
}

void EnemyRobotShooter::AttackPlayer() {
    Animator* animator = Anim();
    // While this flag is set, the tick ends before any new order to the agent or change of phase.
    if (animator && animator->GetBool("Electricuted")) {
        animator->SetBool("Shoot", false);
        return;
    }
    if (!playerTarget || !agent) return;
    const glm::vec3 target = playerTarget->position();
    const float d = glm::distance(transform().position(), target);
    // Out of range the robot chases, in range it stands and fires. At exactly `distancevalue`
    // neither branch runs and the earlier orders stand.
    if (d > distancevalue) {
        timetrack = true;
        if (agent->isOnNavMesh()) {
            agent->SetDestination(target);
            // Lifts the stop set by the firing branch; without this the agent would take the new
            // destination and stay put.
            agent->SetIsStopped(false);
        }
        if (animator) {
            animator->SetBool("StartWalk", true);
            animator->SetBool("Shoot", false);
            animator->SetFloat("Move", 1.f);
        }
        agent->SetSpeed(10.f);
        agent->SetAcceleration(8.f);
    } else if (d < distancevalue) {
        if (agent->isOnNavMesh()) {
            agent->SetIsStopped(true);
            // Raised so that the agent brakes hard instead of gliding on; the chase and the patrol
            // set it back to 8.
            agent->SetAcceleration(100.f);
        }
        if (eFG && eFG->enemyHealth > 0.f) {
            // Shooting and reloading take turns on one timer. It is tested only when this method
            // runs, so a phase ends on the first tick past kPhaseSeconds: a length of 2.5 would
            // last about 3 s.
            if (reloading) {
                timetrack = false;
                if (timer > kPhaseSeconds) {
                    timer = 0.f;
                    reloading = false;
                }
                // The tick that ends the reload still sets these flags; shooting begins on the
                // next one.
                if (animator) {
                    animator->SetBool("Shoot", false);
                    animator->SetBool("Reloading", true);
                }
            } else {
                if (animator) {
                    animator->SetBool("StartWalk", false);
                    animator->SetFloat("Move", 0.f);
                    animator->SetBool("Shoot", true);
                }
                agent->transform().LookAt(target);
                timetrack = false;
                if (timer > kPhaseSeconds) {
                    timer = 0.f;
                    reloading = true;
                }
            }
        }
    }
    // Kept last, so that it overrides a "Shoot" flag set earlier in the same tick.
    if (GameManager* manager = GameManager::instance.Get(); manager && manager->gameOver && animator)
        animator->SetBool("Shoot", false);
}

void EnemyRobotShooter::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Player")) {
        isTarget = true;
        if (Transform* aim = AimChild(other.transform())) playerTarget = aim;
        isWalker = true;
        // The detection sphere fires once.
        if (auto* sphere = GetComponent<SphereCollider>()) sphere->SetEnabled(false);
    } else if (targetOther) {
        isTarget = true;
        playerTarget = targetOther;
    }
}

void EnemyRobotShooter::OnTriggerExit(Collider& other) {
    // The next tick goes back to patrol, and EnemyFireGroundedRobot ignores damage again while
    // this is false.
    if (other.gameObject().CompareTag("Player")) isTarget = false;
}

// Shared by the shooting methods; `which` only names the caller in the log. A missing muzzle,
// bullet or body costs the shot and nothing else.
void EnemyRobotShooter::Fire(const Ref<Transform>& muzzle, const char* which) {
    if (!muzzle) {
        LogOnce(gameObject().name + ": no muzzle for " + which);
        return;
    }
    if (!bulletParticle) {
        LogOnce(gameObject().name + ": no bullet to shoot");
        return;
    }
    GameObject* bullet = Instantiate(bulletParticle, muzzle->position(), muzzle->rotation());
    if (!bullet) return;
    auto* body = bullet->GetComponent<Rigidbody>();
    if (!body) {
        LogOnce(gameObject().name + ": its bullet '" + bulletParticle.name +
                "' has no rigid body to fly with; such bullets are removed");
        Destroy(bullet);
        return;
    }
    body->SetVelocity(muzzle->forward() * bulletSpeed);
}

void EnemyRobotShooter::EnemyShoot() { Fire(bulletSpawnPoint, "EnemyShoot"); }

void EnemyRobotShooter::EnemyShoot_Left() {
    const Ref<Transform>* left =
        ElementAt(bulletDoubleSpawnPoint, 0, gameObject().name + ": double muzzle");
    // An empty Ref stands for a muzzle that is not in the list, so that Fire logs it and returns.
    Fire(left ? *left : Ref<Transform>(), "EnemyShoot_Left");
}

void EnemyRobotShooter::EnemyShoot_Right() {
    const Ref<Transform>* right =
        ElementAt(bulletDoubleSpawnPoint, 1, gameObject().name + ": double muzzle");
    Fire(right ? *right : Ref<Transform>(), "EnemyShoot_Right");
}

// Each side is looked up on its own, so a robot with only the first muzzle still fires from that
// one.
void EnemyRobotShooter::DoubleGallop() {
    EnemyShoot_Left();
    EnemyShoot_Right();
}

void EnemyRobotShooter::DisableThings() {
    // The agent goes first, because while enabled it moves the object itself and would work
    // against the push below.
    if (agent) agent->SetEnabled(false);
    if (rgb) {
        // A kinematic body ignores forces, so this has to come before the two impulses.
        rgb->SetIsKinematic(false);
        rgb->AddForce(-transform().forward() * 5.f, ForceMode::Impulse);
        rgb->AddForce(transform().up() * 5.f, ForceMode::Impulse);
    }
    // Enough to kill a robot with up to 500 health, but only while `isTarget` is set; otherwise
    // the call is ignored.
    if (eFG) eFG->ReduceEnemyHealth(500.f);
}

const OpTable* EnemyRobotShooter::Operations() const {
    static const OpTable table = OpTable::For<EnemyRobotShooter>()
                                     .Add("WalkingWayPoints", &EnemyRobotShooter::WalkingWayPoints)
                                     .Add("AttackPlayer", &EnemyRobotShooter::AttackPlayer)
                                     .Add("EnemyShoot", &EnemyRobotShooter::EnemyShoot)
                                     .Add("EnemyShoot_Left", &EnemyRobotShooter::EnemyShoot_Left)
                                     .Add("EnemyShoot_Right", &EnemyRobotShooter::EnemyShoot_Right)
                                     .Add("DoubleGallop", &EnemyRobotShooter::DoubleGallop)
                                     .Add("DisableThings", &EnemyRobotShooter::DisableThings);
    return &table;
}

}  // namespace rf
