/*
 * Launches slot 0 of both gun controllers in each frame that finds the fire button held. The
 * rocket launcher has no polling and waits for a call to its method. An unset controller silences
 * just its own gun, as each method tests its own reference.
 */
#include "forms/TankBattleFunctions.h"

#include "platform/packages/TouchControls.h"
#include "platform/packages/WeaponController.h"

namespace rf {

void TankBattleFunctions::Update() {
    if (!CrossPlatformInput::GetButton("FireMachineGuns")) return;
    TankGunA();
    TankGunB();
}

void TankBattleFunctions::TankGunA() {
    if (GunALauncher) GunALauncher->LaunchWeapon(0);
}
void TankBattleFunctions::TankGunB() {
    if (GunBLauncher) GunBLauncher->LaunchWeapon(0);
}
void TankBattleFunctions::TankRocketLauncher() {
    if (RocketLauncher) RocketLauncher->LaunchWeapon(0);
}

// A function-local static, so the pointer outlives the call.
const OpTable* TankBattleFunctions::Operations() const {
    static const OpTable table = OpTable::For<TankBattleFunctions>()
                                     .Add("TankGunA", &TankBattleFunctions::TankGunA)
                                     .Add("TankGunB", &TankBattleFunctions::TankGunB)
                                     .Add("TankRocketLauncher", &TankBattleFunctions::TankRocketLauncher);
    return &table;
}

}  // namespace rf
