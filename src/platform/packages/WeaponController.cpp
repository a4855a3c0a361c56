/*
 * Launches projectiles from numbered slots at a limited rate. LaunchWeapon checks the slot, its
 * projectile and the time of its next shot, then spawns a copy at the muzzle and passes it to
 * ArmProjectile. Those times lie in a list parallel to the slots, which Fit brings to the same
 * length before LaunchWeapon indexes it.
 */
#include "platform/packages/WeaponController.h"

#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/packages/WeaponProjectile.h"
#include "platform/time/Time.h"

namespace rf {

void ArmProjectile(GameObject& projectile, int damage, GameObject* owner, float speed) {
    if (auto* shot = projectile.GetComponent<WeaponProjectile>()) {
        shot->damage = damage;
        shot->owner = owner;
        if (speed > 0.f) shot->speed = speed;
    }
}

void WeaponController::Fit() {
    // Times already set are kept, and a slot added since the last call gets 0, so it need not
    // wait.
    nextShot_.resize(weapons.size(), 0.0);
}

bool WeaponController::IsReady(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(weapons.size())) return false;
    const size_t i = static_cast<size_t>(slot);
    // Being const, this cannot call Fit, so a slot that has no time yet counts as ready.
    return i >= nextShot_.size() || Time::timeAsDouble() >= nextShot_[i];
}

GameObject* WeaponController::LaunchWeapon(int slot) {
    // Asked every frame while the trigger is held: the list's name is put together
    // only for the log line of a slot that is not there.
    WeaponSlot* weapon = slot >= 0 && slot < static_cast<int>(weapons.size())
                             ? &weapons[static_cast<size_t>(slot)]
                             : ElementAt(weapons, slot, gameObject().name + ": weapon slot");
    if (!weapon) return nullptr;
    if (!weapon->projectile) {
        LogOnce(gameObject().name + ": weapon '" + weapon->name + "' has no projectile");
        return nullptr;
    }
    Fit();
    const size_t i = static_cast<size_t>(slot);
    const double now = Time::timeAsDouble();
    if (now < nextShot_[i]) return nullptr;
    // At 5 shots a second, a shot at time 10 sets the next to 10.2. This comes before the spawn,
    // so a spawn that yields no copy still uses up the interval.
    nextShot_[i] = weapon->fireRate > 0.f ? now + 1.0 / weapon->fireRate : now;

    const Transform& from = weapon->muzzle ? *weapon->muzzle : transform();
    GameObject* copy = Spawn(weapon->projectile, from.position(), from.rotation(), weapon->pooled);
    if (!copy) return nullptr;
    GameObject* shooter = owner ? owner.Get() : &transform().root().gameObject();
    ArmProjectile(*copy, weapon->damage, shooter, weapon->speed);
    return copy;
}

const OpTable* WeaponController::Operations() const {
    static const OpTable table =
        OpTable::For<WeaponController>()
            .Add("LaunchWeapon", static_cast<GameObject* (WeaponController::*)(int)>(
                                     &WeaponController::LaunchWeapon))
            .Add("SwitchWeapon", &WeaponController::SwitchWeapon);
    return &table;
}

}  // namespace rf
