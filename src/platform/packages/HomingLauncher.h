#pragma once

#include "platform/core/Component.h"
#include "platform/packages/ObjectPooling.h"
#include "platform/scene/Prefab.h"

#include <string>

namespace rf {

// The weapon package's homing launcher: launches missiles that steer toward a target
// while `homing` is on and fly straight while it is off. The target is `target` when
// set, else the nearest shown object tagged `targetTag` within `range` at the moment
// of launch. The switch is read at launch: a missile in flight keeps its course. The
// level switches it with the game's state (off during pause, defeat and high levels'
// start).
class HomingLauncher : public Behaviour {
public:
    bool homing = true;
    Ref<GameObject> target;
    std::string targetTag = "Enemy";
    float range = 150.f;

    // The missile; when it carries a WeaponProjectile it gets damage, owner, speed and
    // (while homing) its target.
    Prefab missile;
    bool pooled = false;
    Ref<Transform> muzzle;  // none: the launcher's own transform
    int damage = 50;
    float fireRate = 1.f;  // missiles a second; 0 or less: no limit
    float speed = 40.f;
    float turnRate = 120.f;
    Ref<GameObject> owner;  // none: the root of this object

    // The launched missile, or none (not ready yet, or no missile set).
    GameObject* Launch();
    // What a missile launched now would steer toward; none while homing is off.
    GameObject* HomingTarget() const;

    const OpTable* Operations() const override;

private:
    double nextShot_ = 0.0;
};

}  // namespace rf
