#pragma once

#include "platform/core/Component.h"

namespace rf {

class WeaponController;

// The jet's guns: both machine guns while "FireMachineGuns" is held, the rocket on
// its button. Slot 0 of each weapon controller.
class JetFunctions : public Component {
public:
    Ref<WeaponController> MachineGunALauncher, MachineGunBLauncher, RocketLauncher;

    void Update() override;
    void FireMachineGunA();
    void FireMachineGunB();
    void FireRocket();

    const OpTable* Operations() const override;
};

}  // namespace rf
