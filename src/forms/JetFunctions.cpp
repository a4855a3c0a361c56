/*
 * Launches slot 0 of the assigned weapon controllers and skips a weapon that has none. Update asks
 * both machine guns to launch on each frame the button is held.
 */
#include "forms/JetFunctions.h"

#include "platform/packages/TouchControls.h"
#include "platform/packages/WeaponController.h"

namespace rf {

void JetFunctions::Update() {
    if (!CrossPlatformInput::GetButton("FireMachineGuns")) return;
    FireMachineGunA();
    FireMachineGunB();
}

void JetFunctions::FireMachineGunA() {
    if (MachineGunALauncher) MachineGunALauncher->LaunchWeapon(0);
}
void JetFunctions::FireMachineGunB() {
    if (MachineGunBLauncher) MachineGunBLauncher->LaunchWeapon(0);
}
// Update never calls this; the rocket is reached by name through the operations table.
void JetFunctions::FireRocket() {
    if (RocketLauncher) RocketLauncher->LaunchWeapon(0);
}

const OpTable* JetFunctions::Operations() const {
    static const OpTable table = OpTable::For<JetFunctions>()
                                     .Add("FireMachineGunA", &JetFunctions::FireMachineGunA)
                                     .Add("FireMachineGunB", &JetFunctions::FireMachineGunB)
                                     .Add("FireRocket", &JetFunctions::FireRocket);
    return &table;
}

}  // namespace rf
