/*
 * A power runs in two stages: its PowerN method starts the animation and locks the buttons, then
 * operations called by name switch the effects and deal the stomp's damage. Timed calls undo the
 * lock, the layer weight and the stomp effect. The spin, fly and flame effects have no timer here,
 * so each stays shown until its Off method is called.
 */
#include "forms/PlayerEffectControl.h"

#include "forms/EnemyDamage.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/ShowHide.h"

namespace rf {

// The layer gets its weight before the trigger is set, so the clip is visible from its start. A
// null sound is a silent power, and the buttons are locked even without an animator.
void PlayerEffectControl::Power(const char* trigger, AudioSource* sound, float lock) {
    if (anim) anim->SetLayerWeight(kPowersLayer, 1.f);
    if (sound) sound->Play();
    if (anim) anim->SetTrigger(trigger);
    DisableRaycastTarget(lock);
}

void PlayerEffectControl::Power1() { Power("groundBlast", nullptr, 2.3f); }
void PlayerEffectControl::Power2() { Power("flyhit", flyhitSound.Get(), 2.5f); }
void PlayerEffectControl::Power3() { Power("throw", nullptr, 4.2f); }
void PlayerEffectControl::Power4() { Power("spin", spinSound.Get(), 1.1f); }

void PlayerEffectControl::SetButtons(bool interactable) {
    // Empty entries and objects without a Button are skipped, so the list may have gaps.
    for (auto& object : powersbtn)
        if (Button* button = object ? object->GetComponent<Button>() : nullptr)
            button->interactable = interactable;
}

void PlayerEffectControl::DisableRaycastTarget(float time) {
    SetButtons(false);
    // Both calls are due after the same delay, so the buttons return as the powers layer drops
    // out.
    Invoke(&PlayerEffectControl::EnableRaycastTarget, time);
    Invoke(&PlayerEffectControl::SetLayerWeight, time);
}

void PlayerEffectControl::EnableRaycastTarget() { SetButtons(true); }

void PlayerEffectControl::SetLayerWeight() {
    if (anim) anim->SetLayerWeight(kPowersLayer, 0.f);
}

void PlayerEffectControl::StompDamage() {
    SetShown(stomp_effect, true, "PlayerEffectControl.stomp_effect");
    // The stomp drops the layer one second after its own event, apart from the call that Power has
    // scheduled. Setting the weight to zero twice does no harm.
    Invoke(&PlayerEffectControl::SetLayerWeight, 1.f);
    Invoke(&PlayerEffectControl::StompFalse, 1.5f);
    // The sphere is centred on this object, and distance inside it does not lessen the damage.
    // Objects with neither tag are passed over.
    for (Collider* c : Physics::OverlapSphere(transform().position(), kBlastRadius)) {
        GameObject& hit = c->gameObject();
        if (hit.CompareTag("Enemy")) EnemyDamage::ReduceEnemyHealth(hit, 1000.f);
        if (hit.CompareTag("TrafficCar")) EnemyDamage::ApplyDamage(hit, 1000);
    }
}

void PlayerEffectControl::StompFalse() { SetShown(stomp_effect, false, "PlayerEffectControl.stomp_effect"); }

void PlayerEffectControl::spinColliderOn() {
    SetShown(spinCollider, true, "PlayerEffectControl.spinCollider");
    SetShown(spinParticle, true, "PlayerEffectControl.spinParticle");
}
void PlayerEffectControl::spinColliderOff() {
    SetShown(spinCollider, false, "PlayerEffectControl.spinCollider");
    SetShown(spinParticle, false, "PlayerEffectControl.spinParticle");
}
void PlayerEffectControl::FlyparticleOn() { SetShown(flyParticle, true, "PlayerEffectControl.flyParticle"); }
void PlayerEffectControl::FlyparticleOff() { SetShown(flyParticle, false, "PlayerEffectControl.flyParticle"); }
void PlayerEffectControl::FlameOn() { SetShown(flamethrower, true, "PlayerEffectControl.flamethrower"); }
void PlayerEffectControl::FlameOff() { SetShown(flamethrower, false, "PlayerEffectControl.flamethrower"); }

const OpTable* PlayerEffectControl::Operations() const {
    static const OpTable table = OpTable::For<PlayerEffectControl>()
                                     .Add("Power1", &PlayerEffectControl::Power1)
                                     .Add("Power2", &PlayerEffectControl::Power2)
                                     .Add("Power3", &PlayerEffectControl::Power3)
                                     .Add("Power4", &PlayerEffectControl::Power4)
                                     .Add("DisableRaycastTarget", &PlayerEffectControl::DisableRaycastTarget)
                                     .Add("EnableRaycastTarget", &PlayerEffectControl::EnableRaycastTarget)
                                     .Add("SetLayerWeight", &PlayerEffectControl::SetLayerWeight)
                                     .Add("StompDamage", &PlayerEffectControl::StompDamage)
                                     .Add("StompFalse", &PlayerEffectControl::StompFalse)
                                     .Add("spinColliderOn", &PlayerEffectControl::spinColliderOn)
                                     .Add("spinColliderOff", &PlayerEffectControl::spinColliderOff)
                                     .Add("FlyparticleOn", &PlayerEffectControl::FlyparticleOn)
                                     .Add("FlyparticleOff", &PlayerEffectControl::FlyparticleOff)
                                     .Add("FlameOn", &PlayerEffectControl::FlameOn)
                                     .Add("FlameOff", &PlayerEffectControl::FlameOff);
    return &table;
}

}  // namespace rf
