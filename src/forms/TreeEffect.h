#pragma once

#include "platform/core/Component.h"

#include <vector>

#include "platform/audio/AudioClip.h"

namespace rf {

class Animator;
class AudioSource;

// The tree form's attack and footsteps. The attack weights animator layer 1 (the
// attack layer), shows the leaf shield and locks every power button for 4.2 s.
class TreeEffect : public Behaviour {
public:
    static constexpr int kAttackLayer = 1;

    Ref<AudioSource> tree;
    std::vector<AudioClipRef> treewalk;  // [0] left foot, [1] right foot
    Ref<Animator> anim;
    std::vector<Ref<GameObject>> powersbtn;
    Ref<GameObject> leavesshield;

    void Attack1();
    void DisableRaycastTarget(float time);
    void EnableRaycastTarget();
    void SetLayerWeight();
    void FalseLeaveShield();
    // Footstep animation events.
    void FL();
    void FR();

    const OpTable* Operations() const override;

private:
    void Step(int foot);
    void SetButtons(bool interactable);
};

}  // namespace rf
