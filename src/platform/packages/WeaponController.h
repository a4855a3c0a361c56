#pragma once

#include "platform/core/Component.h"
#include "platform/packages/ObjectPooling.h"
#include "platform/scene/Prefab.h"

#include <string>
#include <vector>

namespace rf {

// One weapon of a WeaponController.
struct WeaponSlot {
    std::string name;
    // The projectile to launch; when it carries a WeaponProjectile, that gets the
    // slot's damage, the owner and (when above 0) the slot's speed.
    Prefab projectile;
    // Copies come from the projectile's object pool instead of being made anew.
    bool pooled = false;
    // Where the projectile leaves, facing its forward direction; none: the controller's
    // own transform.
    Ref<Transform> muzzle;
    float fireRate = 5.f;  // shots a second; 0 or less: no limit
    int damage = 10;
    float speed = 0.f;
};

// The weapon package's weapon controller: launches the weapon in a numbered slot,
// no faster than the slot's fire rate (in game time).
//
// A slot number with no slot, or a slot without a projectile, launches nothing and
// says so once in the log.
class WeaponController : public Behaviour {
public:
    std::vector<WeaponSlot> weapons;
    int currentWeapon = 0;
    // Who the hits are reported as coming from; none: the root of this object.
    Ref<GameObject> owner;

    // The launched copy, or none (not ready yet, or no such weapon).
    GameObject* LaunchWeapon(int slot);
    GameObject* LaunchWeapon() { return LaunchWeapon(currentWeapon); }
    bool IsReady(int slot) const;
    void SwitchWeapon(int slot) { currentWeapon = slot; }

    const OpTable* Operations() const override;

private:
    void Fit();

    std::vector<double> nextShot_;
};

// Places a projectile made by a weapon: damage, owner and speed onto its
// WeaponProjectile, when it has one. Shared by the controller and the launchers.
void ArmProjectile(GameObject& projectile, int damage, GameObject* owner, float speed);

}  // namespace rf
