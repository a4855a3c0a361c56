#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/scene/Prefab.h"

namespace rf {

class Animator;
class NavMeshAgent;

// A chasing enemy car or droid. It drives on the navmesh after `TargetPlayer`, the
// form that was the player when the car started (SetTarget takes the current one);
// while that form is hidden it sets no new destination. When the player is inside its
// trigger it halts, turns to the player and fires a missile every
// `EnemyMissileFireRate` seconds; a car (not a droid) also turns its front wheels
// toward the player by the look-at rotators on the two children of its front-wheel
// animator's object, in place of the steering animation.
class EnemyCarAI : public Behaviour {
public:
    bool CanFire = true;
    Ref<NavMeshAgent> Navigator;
    Ref<Transform> TargetPlayer;
    Ref<Transform> EnemyMissileLocation;
    Prefab EnemyMissile;
    float EnemyMissileFireRate = 2.f;
    Ref<Animator> GunAnimator;
    Ref<Animator> FrontWheelAnimator;
    AudioClipRef raysound;
    bool droid = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void NextFireReady();
    void SetTarget();

    const OpTable* Operations() const override;

private:
    void SteerWheels(bool byRotators);
};

}  // namespace rf
