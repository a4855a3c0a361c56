/*
 * Polls the fire button once a frame and sends both machine guns through one guarded helper. The
 * rocket launcher is not polled: it fires when its method is called, for which the operation table
 * offers it by name.
 */
#include "forms/RobotGuns.h"

#include "platform/packages/TouchControls.h"
#include "platform/packages/WeaponController.h"

namespace rf {
namespace {
// The test sits here rather than in Update, so calls made by name obey it too.
void LaunchIfInPlay(const GameObject& robot, const Ref<WeaponController>& launcher) {
    if (robot.activeInHierarchy() && launcher) launcher->LaunchWeapon(0);
}
}  // namespace

void RobotGuns::Update() {
    if (!CrossPlatformInput::GetButton("FireMachineGuns")) return;
    RobotGunA();
    RobotGunB();
}

void RobotGuns::RobotGunA() { LaunchIfInPlay(gameObject(), MachineGunALauncher); }
void RobotGuns::RobotGunB() { LaunchIfInPlay(gameObject(), MachineGunBLauncher); }
void RobotGuns::FireRocketLauncher() { LaunchIfInPlay(gameObject(), RocketLauncher); }

// Built on the first call and shared by all instances, so the returned pointer stays valid.
const OpTable* RobotGuns::Operations() const {
    static const OpTable table = OpTable::For<RobotGuns>()
                                     .Add("RobotGunA", &RobotGuns::RobotGunA)
                                     .Add("RobotGunB", &RobotGuns::RobotGunB)
                                     .Add("FireRocketLauncher", &RobotGuns::FireRocketLauncher);
    return &table;
}

}  // namespace rf
