/*
 * Runs the tree's attack as a set of changes that timed calls undo, and plays its footsteps.
 * Attack1 raises the attack layer, shows the shield and locks the buttons; three calls due after
 * the same 4.2 s reverse these steps. The footstep methods share one audio source through Step.
 */
#include "forms/TreeEffect.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SafeAccess.h"
#include "platform/ui/Button.h"
#include "platform/ui/ShowHide.h"

namespace rf {

// The layer gets its weight before the trigger, so the attack is visible from its first frame.
void TreeEffect::Attack1() {
    if (anim) anim->SetLayerWeight(kAttackLayer, 1.f);
    SetShown(leavesshield, true, "TreeEffect.leavesshield");
    if (anim) anim->SetTrigger("attack1");
    DisableRaycastTarget(4.2f);
    // Must match the time given to DisableRaycastTarget, or the shield and the button lock would
    // end apart.
    Invoke(&TreeEffect::FalseLeaveShield, 4.2f);
}

void TreeEffect::SetButtons(bool interactable) {
    // Empty entries and objects without a Button are skipped.
    for (auto& object : powersbtn)
        if (Button* button = object ? object->GetComponent<Button>() : nullptr)
            button->interactable = interactable;
}

// Also schedules the attack layer's return to weight 0, so a caller that just wants the buttons
// locked resets the layer as well.
void TreeEffect::DisableRaycastTarget(float time) {
    SetButtons(false);
    Invoke(&TreeEffect::EnableRaycastTarget, time);
    Invoke(&TreeEffect::SetLayerWeight, time);
}

void TreeEffect::EnableRaycastTarget() { SetButtons(true); }

void TreeEffect::SetLayerWeight() {
    if (anim) anim->SetLayerWeight(kAttackLayer, 0.f);
}

void TreeEffect::FalseLeaveShield() { SetShown(leavesshield, false, "TreeEffect.leavesshield"); }

void TreeEffect::Step(int foot) {
    if (!tree) return;
    // Cuts off the previous step so that quick footsteps do not overlap.
    tree->Stop();
    if (const AudioClipRef* clip = ElementAt(treewalk, foot, "TreeEffect.treewalk"))
        tree->PlayOneShot(*clip);
}

void TreeEffect::FL() { Step(0); }
void TreeEffect::FR() { Step(1); }

const OpTable* TreeEffect::Operations() const {
    static const OpTable table = OpTable::For<TreeEffect>()
                                     .Add("Attack1", &TreeEffect::Attack1)
                                     .Add("DisableRaycastTarget", &TreeEffect::DisableRaycastTarget)
                                     .Add("EnableRaycastTarget", &TreeEffect::EnableRaycastTarget)
                                     .Add("SetLayerWeight", &TreeEffect::SetLayerWeight)
                                     .Add("FalseLeaveShield", &TreeEffect::FalseLeaveShield)
                                     .Add("FL", &TreeEffect::FL)
                                     .Add("FR", &TreeEffect::FR);
    return &table;
}

}  // namespace rf
