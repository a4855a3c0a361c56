#pragma once

#include "platform/core/Component.h"

namespace rf {

class WeaponController;

// The robot's two machine guns and its rocket launcher: while "FireMachineGuns" is
// held both guns fire (as fast as their weapons allow), and the rocket button fires
// the launcher. Only weapon slot 0 of each is used; nothing fires while the robot is
// not in play, and a missing weapon controller is skipped.
class RobotGuns : public Component {
public:
    Ref<WeaponController> MachineGunALauncher, MachineGunBLauncher, RocketLauncher;

    void Update() override;
    void RobotGunA();
    void RobotGunB();
    void FireRocketLauncher();

    const OpTable* Operations() const override;
};

}  // namespace rf
