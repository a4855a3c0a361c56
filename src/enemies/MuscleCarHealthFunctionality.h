#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/scene/Prefab.h"

namespace rf {

class AudioSource;
class BoxCollider;

// Health of cars, gun towers and robot emplacements that explode without paying.
//
// An object tagged "Vehicle" leaves only its wreck: its box collider, navmesh
// obstacle and root's mesh go, the wreck takes its place and the object is removed.
// Any other one explodes (the blast removed after 1.5 s, at its own place for a tower
// gun, else at `BlastLocation`), loses its health bar and colliders, stops its chasing
// AI unless it is a robot emplacement, plays the blast sound once at a random pitch and
// is removed 2.5 s later. Nothing pays points.
//
// A "Vehicle" is marked dead too once its wreck is placed, so a second lethal hit in
// the same frame does not leave a second wreck.
class MuscleCarHealthFunctionality : public Component {
public:
    float EnemyHealth = 100.f;
    Ref<GameObject> HealthCanvas;
    Prefab BlastObject;
    Ref<GameObject> BlastLocation;
    Ref<AudioSource> audioSource;
    Ref<GameObject> DestructionObjectB;
    Ref<BoxCollider> TriggerCollider;
    Ref<BoxCollider> BodyCollider;
    bool RobotEnemy = false;
    bool TowerGun = false;
    bool Dead = false;
    bool once = false;
    AudioClipRef BlastSound;
    float LowPitch = 0.8f;
    float HighPitch = 1.2f;
    Prefab DestroyedCar;

    void Awake() override;
    void ReduceEnemyHealth(float damage);
    // The weapon package's hit: the player's shots and blasts lose it their amount.
    void ApplyDamage(DamageRecord record);

    const OpTable* Operations() const override;
};

}  // namespace rf
