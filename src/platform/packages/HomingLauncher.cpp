/*
 * Spawns missiles at a limited rate and points them at a target. Launch checks the missile and the
 * cooldown, spawns and arms a copy, then asks HomingTarget what to steer toward. The target is
 * chosen once per launch and handed to the projectile.
 */
#include "platform/packages/HomingLauncher.h"

#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/packages/WeaponController.h"
#include "platform/packages/WeaponProjectile.h"
#include "platform/time/Time.h"

namespace rf {

GameObject* HomingLauncher::HomingTarget() const {
    if (!homing) return nullptr;
    // An explicit target that is inactive gives no target at all; the tag search is not used as a
    // fallback.
    if (target) return target->activeInHierarchy() ? target.Get() : nullptr;
    const glm::vec3 here = transform().position();
    GameObject* nearest = nullptr;
    float best = range;
    for (GameObject* candidate : GameObject::FindGameObjectsWithTag(targetTag)) {
        const float d = glm::distance(candidate->transform().position(), here);
        // Starting from range, this accepts a candidate exactly at the limit, and a tie goes to
        // the later one.
        if (d <= best) {
            best = d;
            nearest = candidate;
        }
    }
    return nearest;
}

GameObject* HomingLauncher::Launch() {
    if (!missile) {
        LogOnce(gameObject().name + ": homing launcher has no missile");
        return nullptr;
    }
    const double now = Time::timeAsDouble();
    if (now < nextShot_) return nullptr;
    // Set before spawning, so a failed spawn also uses up the wait; a fireRate of 2 allows the
    // next shot 0.5 seconds later.
    nextShot_ = fireRate > 0.f ? now + 1.0 / fireRate : now;
    const Transform& from = muzzle ? *muzzle : transform();
    GameObject* copy = Spawn(missile, from.position(), from.rotation(), pooled);
    if (!copy) return nullptr;
    GameObject* shooter = owner ? owner.Get() : &transform().root().gameObject();
    ArmProjectile(*copy, damage, shooter, speed);
    if (auto* shot = copy->GetComponent<WeaponProjectile>()) {
        GameObject* aim = HomingTarget();
        // Assigned even when null, so a reused copy does not keep an earlier target.
        shot->homingTarget = aim ? &aim->transform() : nullptr;
        shot->turnRate = turnRate;
    }
    return copy;
}

const OpTable* HomingLauncher::Operations() const {
    static const OpTable table = OpTable::For<HomingLauncher>().Add("Launch", &HomingLauncher::Launch);
    return &table;
}

}  // namespace rf
