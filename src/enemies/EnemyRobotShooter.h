#pragma once

#include "platform/core/Component.h"
#include "platform/scene/Prefab.h"

#include <vector>

namespace rf {

class Animator;
class EnemyFireGroundedRobot;
class EnemyRobotMover;
class NavMeshAgent;
class Rigidbody;

// An enemy robot's movement, targeting and shooting. It patrols the game manager's
// spawn points, notices the player through its detection sphere (a trigger on its
// own object, switched off after the first notice), chases beyond `distancevalue`
// and, within it, shoots and reloads in phases of 2.5 s.
//
// Timing, as the game has it: the patrol step runs once a second from 1 s after the
// start, plus once at 4 s; the shooting timer runs every frame (frozen while
// chasing), so a phase lasts until the first step after its timer passes 2.5 s. A
// target exactly at `distancevalue` is neither chased nor shot at.
//
// Shots are animation events of the shoot clip: each spawns `bulletParticle` at a
// muzzle and gives its body the muzzle's forward direction times `bulletSpeed`.
//
// With a single patrol point the robot keeps walking to it (there is no other point
// to draw); with none it stands.
class EnemyRobotShooter : public Behaviour {
public:
    struct WayPoints {
        std::vector<Ref<Transform>> wP;
    };

    Ref<Rigidbody> rgb;
    WayPoints wayPoint;
    Prefab bulletParticle;
    Ref<Transform> bulletSpawnPoint;
    // [0] left, [1] right.
    std::vector<Ref<Transform>> bulletDoubleSpawnPoint;
    float bulletSpeed = 40.f;
    Ref<Transform> targetOther;
    Ref<Transform> playerTarget;
    bool isWalker = false;
    Ref<NavMeshAgent> agent;
    Ref<EnemyRobotMover> eRM;
    int random = 0;
    bool isTarget = false;
    bool once = false;
    Ref<EnemyFireGroundedRobot> eFG;
    float timer = 0.f;
    bool reloading = false;
    bool timetrack = false;
    float distancevalue = 12.f;

    static constexpr float kPhaseSeconds = 2.5f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void WalkingWayPoints();
    void AttackPlayer();
    void EnemyShoot();
    void EnemyShoot_Left();
    void EnemyShoot_Right();
    void DoubleGallop();
    void DisableThings();

    // The point of a player form that enemies aim at: a child chosen by the form's
    // name ("Tree_1" child 6, "Tree_2"/"Tree_3" child 5, "Car1".."Car3" child 2), or
    // none for other names (and, logged once, for a form without that child).
    static Transform* AimChild(const Transform& form);

    const OpTable* Operations() const override;

private:
    Animator* Anim() const;
    void Fire(const Ref<Transform>& muzzle, const char* which);
};

}  // namespace rf
