#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

#include <vector>

namespace rf {

class Animator;
class AudioSource;
class ControlPanel;
class FireEmitter;
class HelicopterController;
class Rigidbody;
class ThirdPersonCharacter;
class ThirdPersonUserControl;

// Switches the dragon between walking (the character controller moves it, gravity
// on, walking camera and fire button) and flying (the flight model and key panel
// move it, gravity off, flying camera and flight controls), and starts its attacks
// and fire breath. Enabling the dragon walks it; each take-off spawns one enemy
// vehicle. Animator layer 1 is the flight layer, layer 2 the ground-attack layer.
class DragonFlyController : public Behaviour {
public:
    Ref<Animator> dragonanim;
    Ref<Rigidbody> dragonrigidbody;
    Ref<ThirdPersonUserControl> vinput;
    Ref<ThirdPersonCharacter> vcontroller;
    Ref<HelicopterController> helicontroller;
    Ref<ControlPanel> helicontrolpanel;
    Ref<GameObject> flyButton;
    std::vector<Ref<GameObject>> flycontrol;
    Ref<FireEmitter> fire;
    Ref<GameObject> groundfire, Flyfire;
    Ref<AudioSource> walksource;
    AudioClipRef walksound;
    Ref<AudioSource> dragonsource;
    AudioClipRef dragonroar;
    Ref<AudioSource> dragonflysource;
    AudioClipRef dragonfly;
    Ref<GameObject> dragonflycam, dragonwalkcam;
    Ref<GameObject> trackpad;

    void OnEnable() override;
    void Start() override;

    void WalkDragon();
    void FlyingDragon();
    void GroundAttack_1();
    void GroundAttack_2();
    void FlyingAttack_1();
    void UnWeightLayer();
    void pointdownfire();
    void pointup();
    // Animation events: footsteps and wing beats.
    void DragonWalk();
    void DragonFly();

    const OpTable* Operations() const override;

private:
    void ShowFlightControls(bool flying);
};

}  // namespace rf
