#pragma once

#include "platform/core/Component.h"

namespace rf {

class WeaponController;

// The tank's guns: both machine guns while "FireMachineGuns" is held, the rocket
// launcher on its button. Slot 0 of each weapon controller.
class TankBattleFunctions : public Component {
public:
    Ref<WeaponController> GunALauncher, GunBLauncher, RocketLauncher;

    void Update() override;
    void TankGunA();
    void TankGunB();
    void TankRocketLauncher();

    const OpTable* Operations() const override;
};

}  // namespace rf
