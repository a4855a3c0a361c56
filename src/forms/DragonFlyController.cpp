/*
 * Keeps the dragon in one of two modes by switching animator, physics, input components, on-screen
 * controls and cameras together. WalkDragon and FlyingDragon are mirror images, so a setting
 * changed in one needs its counterpart in the other. Both finish by writing the shared isDragonFly
 * flag, which the footstep handler reads back. Attacks raise an animator layer, fire a trigger and
 * leave a delayed call to lower the ground-attack layer again. References are tested before use,
 * so a dragon lacking some parts still switches the rest.
 */
#include "forms/DragonFlyController.h"

#include "forms/ControlPanel.h"
#include "forms/HelicopterController.h"
#include "level/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/packages/FireEmitter.h"
#include "platform/packages/ThirdPersonCharacter.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/ShowHide.h"

namespace rf {

// Runs on every enable, so a dragon disabled in mid-flight comes back walking.
void DragonFlyController::OnEnable() { WalkDragon(); }

void DragonFlyController::Start() {
    for (auto& control : flycontrol) SetShown(control, false, "DragonFlyController.flycontrol");
    SetShown(Flyfire, false, "DragonFlyController.Flyfire");
    SetShown(groundfire, true, "DragonFlyController.groundfire");
}

// The take-off button and the flight controls are never shown together; groundfire is left to the
// callers.
void DragonFlyController::ShowFlightControls(bool flying) {
    SetShown(flyButton, !flying, "DragonFlyController.flyButton");
    for (auto& control : flycontrol) SetShown(control, flying, "DragonFlyController.flycontrol");
    SetShown(Flyfire, flying, "DragonFlyController.Flyfire");
}

void DragonFlyController::WalkDragon() {
    if (dragonanim) {
        dragonanim->SetBool("Fly", false);
        dragonanim->SetLayerWeight(1, 0.f);
    }
    // All rotation is frozen, so contacts cannot tip the body over while the character controller
    // moves it.
    if (Rigidbody* body = dragonrigidbody.Get()) {
        body->SetDrag(0.f);
        body->SetAngularDrag(0.05f);
        body->SetUseGravity(true);
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    }
    if (vinput) vinput->SetEnabled(true);
    if (vcontroller) vcontroller->SetEnabled(true);
    if (helicontroller) helicontroller->SetEnabled(false);
    if (helicontrolpanel) helicontrolpanel->SetEnabled(false);
    ShowFlightControls(false);
    SetShown(groundfire, true, "DragonFlyController.groundfire");
    // The walking camera comes on first, so it takes over the flying one's view.
    SetShown(dragonwalkcam, true, "DragonFlyController.dragonwalkcam");
    SetShown(dragonflycam, false, "DragonFlyController.dragonflycam");
    SetShown(trackpad, true, "DragonFlyController.trackpad");
    if (GameManager* manager = GameManager::instance.Get()) manager->isDragonFly = false;
}

void DragonFlyController::FlyingDragon() {
    if (dragonanim) {
        dragonanim->SetLayerWeight(1, 1.f);
        dragonanim->SetBool("Fly", true);
    }
    // With gravity off, drag is what bleeds off speed and spin. Only X and Z rotation are frozen,
    // leaving the body free to yaw.
    if (Rigidbody* body = dragonrigidbody.Get()) {
        body->SetDrag(1.f);
        body->SetAngularDrag(4.f);
        body->SetUseGravity(false);
        body->SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    }
    if (vinput) vinput->SetEnabled(false);
    if (vcontroller) vcontroller->SetEnabled(false);
    if (helicontroller) helicontroller->SetEnabled(true);
    if (helicontrolpanel) helicontrolpanel->SetEnabled(true);
    ShowFlightControls(true);
    // The spawn runs before isDragonFly is set below, so during that call the flag still holds its
    // earlier value.
    GameManager* manager = GameManager::instance.Get();
    if (manager) manager->SpawnEnemyCarAi();
    SetShown(groundfire, false, "DragonFlyController.groundfire");
    // Same order as on landing: the new camera comes on while the old one is still shown, giving
    // it a view to take over.
    SetShown(dragonflycam, true, "DragonFlyController.dragonflycam");
    SetShown(dragonwalkcam, false, "DragonFlyController.dragonwalkcam");
    SetShown(trackpad, false, "DragonFlyController.trackpad");
    if (manager) manager->isDragonFly = true;
}

void DragonFlyController::GroundAttack_1() {
    if (dragonanim) {
        dragonanim->SetLayerWeight(2, 1.f);
        dragonanim->SetTrigger("atk4");
    }
    // Layer 2 stays at full weight for 4.5 seconds, then drops to 0 and stops covering the pose
    // beneath; the second attack holds it for 7.5.
    Invoke(&DragonFlyController::UnWeightLayer, 4.5f);
}

void DragonFlyController::GroundAttack_2() {
    if (dragonanim) {
        dragonanim->SetLayerWeight(2, 1.f);
        dragonanim->SetTrigger("atk5");
    }
    Invoke(&DragonFlyController::UnWeightLayer, 7.5f);
}

// The game unweights layer 2 here too, so the flight layer keeps its weight.
void DragonFlyController::FlyingAttack_1() {
    if (dragonanim) {
        // This weight lasts until WalkDragon sets layer 1 back to 0.
        dragonanim->SetLayerWeight(1, 1.f);
        dragonanim->SetTrigger("flyfire");
    }
    Invoke(&DragonFlyController::UnWeightLayer, 2.2f);
}

void DragonFlyController::UnWeightLayer() {
    if (dragonanim) dragonanim->SetLayerWeight(2, 0.f);
}

// Roar and fire are independent: a missing clip or source does not hold back the flames.
void DragonFlyController::pointdownfire() {
    if (dragonsource && dragonroar) dragonsource->PlayOneShot(dragonroar);
    if (fire) fire->StartFire();
}

// Ends the fire only; a roar already started is not stopped here.
void DragonFlyController::pointup() {
    if (fire) fire->StopFire();
}

// Footsteps are muted while the flag says flying. With no GameManager they still play.
void DragonFlyController::DragonWalk() {
    GameManager* manager = GameManager::instance.Get();
    if (manager && manager->isDragonFly) return;
    if (walksource && walksound) walksource->PlayOneShot(walksound);
}

void DragonFlyController::DragonFly() {
    if (dragonflysource && dragonfly) dragonflysource->PlayOneShot(dragonfly);
}

// Built on the first call and shared by all instances. The keys are plain strings, so renaming a
// method does not rename its operation.
const OpTable* DragonFlyController::Operations() const {
    static const OpTable table = OpTable::For<DragonFlyController>()
                                     .Add("WalkDragon", &DragonFlyController::WalkDragon)
                                     .Add("FlyingDragon", &DragonFlyController::FlyingDragon)
                                     .Add("GroundAttack_1", &DragonFlyController::GroundAttack_1)
                                     .Add("GroundAttack_2", &DragonFlyController::GroundAttack_2)
                                     .Add("FlyingAttack_1", &DragonFlyController::FlyingAttack_1)
                                     .Add("UnWeightLayer", &DragonFlyController::UnWeightLayer)
                                     .Add("pointdownfire", &DragonFlyController::pointdownfire)
                                     .Add("pointup", &DragonFlyController::pointup)
                                     .Add("DragonWalk", &DragonFlyController::DragonWalk)
                                     .Add("DragonFly", &DragonFlyController::DragonFly);
    return &table;
}

}  // namespace rf
