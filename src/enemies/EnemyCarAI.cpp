/*
 * Drives an enemy car or droid after the player and fires at close range. Start picks the target
 * and Update keeps sending the agent to it, while the trigger callbacks switch between this chase
 * and standing to fire. Entering turns the agent off, which also stops Update from setting
 * destinations; leaving turns it on again. `CanFire` paces the shots: OnTriggerStay clears it and
 * a delayed NextFireReady sets it.
 */
#include "enemies/EnemyCarAI.h"

#include "level/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/packages/LookAtRotator.h"
#include "platform/physics/Collider.h"

namespace rf {

void EnemyCarAI::Start() {
    Navigator = GetComponent<NavMeshAgent>();
    SetTarget();
}

void EnemyCarAI::SetTarget() {
    GameManager* manager = GameManager::instance.Get();
    GameObject* player = manager ? manager->activePlayer.Get() : nullptr;
    // Null without a manager or an active player, so every use of the target has to check for it
    // first.
    TargetPlayer = player ? &player->transform() : nullptr;
}

void EnemyCarAI::Update() {
    // A destination can only be set on an enabled agent that stands on the navmesh.
    if (Navigator && Navigator->isActiveAndEnabled() && Navigator->isOnNavMesh() && TargetPlayer &&
        TargetPlayer->gameObject().activeInHierarchy())
        Navigator->SetDestination(TargetPlayer->position());
}

void EnemyCarAI::SteerWheels(bool byRotators) {
    if (droid) return;
    if (!FrontWheelAnimator) {
        LogOnce(gameObject().name + ": enemy car without a front-wheel animator");
        return;
    }
    // The animator and the rotators both turn the wheels, so one side is switched off whenever the
    // other is on.
    FrontWheelAnimator->SetEnabled(!byRotators);
    const Transform& wheels = FrontWheelAnimator->transform();
    // Stops at two children or fewer, so a model with a single wheel does not run past the list.
    for (int i = 0; i < 2 && i < wheels.childCount(); ++i) {
        if (auto* rotator = wheels.children()[static_cast<size_t>(i)]->gameObject().GetComponent<LookAtRotator>()) {
            rotator->target = TargetPlayer;
            rotator->SetEnabled(byRotators);
        }
    }
}

void EnemyCarAI::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (Navigator) Navigator->SetEnabled(false);
    SteerWheels(true);
}

void EnemyCarAI::OnTriggerStay(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (TargetPlayer) transform().LookAt(TargetPlayer->position());
    if (!CanFire) return;
    if (GunAnimator) GunAnimator->SetTrigger("FireGun");
    if (EnemyMissile && EnemyMissileLocation)
        Instantiate(EnemyMissile, EnemyMissileLocation->position(), EnemyMissileLocation->rotation());
    else
        LogOnce(gameObject().name + ": enemy car without a missile or its muzzle");
    if (auto* source = GetComponent<AudioSource>(); source && raysound) source->PlayOneShot(raysound);
    // Cleared even when no missile could be spawned, so the wait follows each attempt. With the
    // default rate of 2 the next one comes no sooner than 2 s later.
    CanFire = false;
    Invoke(&EnemyCarAI::NextFireReady, EnemyMissileFireRate);
}

void EnemyCarAI::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (Navigator) Navigator->SetEnabled(true);
    SteerWheels(false);
}

void EnemyCarAI::NextFireReady() { CanFire = true; }

const OpTable* EnemyCarAI::Operations() const {
    static const OpTable table = OpTable::For<EnemyCarAI>()
                                     .Add("NextFireReady", &EnemyCarAI::NextFireReady)
                                     .Add("SetTarget", &EnemyCarAI::SetTarget);
    return &table;
}

}  // namespace rf
