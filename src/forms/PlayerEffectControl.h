#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace rf {

class Animator;
class AudioSource;

// The robot's four powers (ground blast, flying hit, throw, spin) and the effects
// its clips switch at their frames. A power weights animator layer 6 (the powers
// layer), sets its trigger and locks every power button for the power's time; the
// lock's end brings the buttons back and drops the layer again.
//
// Ground blast: every collider within 30 m of the robot is hit once (an enemy with
// three colliders inside is hit three times): 1000 to an "Enemy" robot, 1000 to a
// "TrafficCar"'s receiver.
class PlayerEffectControl : public Behaviour {
public:
    static constexpr int kPowersLayer = 6;
    static constexpr float kBlastRadius = 30.f;

    Ref<Animator> anim;
    Ref<GameObject> spinParticle, flyParticle, spinCollider, stomp_effect, flamethrower;
    std::vector<Ref<GameObject>> powersbtn;
    Ref<AudioSource> flyhitSound, spinSound;

    void Power1();
    void Power2();
    void Power3();
    void Power4();
    void DisableRaycastTarget(float time);
    void EnableRaycastTarget();
    void SetLayerWeight();

    // Animation events.
    void StompDamage();
    void StompFalse();
    void spinColliderOn();
    void spinColliderOff();
    void FlyparticleOn();
    void FlyparticleOff();
    void FlameOn();
    void FlameOff();

    const OpTable* Operations() const override;

private:
    void Power(const char* trigger, AudioSource* sound, float lock);
    void SetButtons(bool interactable);
};

}  // namespace rf
