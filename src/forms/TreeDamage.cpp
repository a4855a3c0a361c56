/*
 * Switches the leaf collider and effect on together and uses a timed call to switch them off
 * again. Both methods are also callable by name.
 */
#include "forms/TreeDamage.h"

#include "platform/physics/Collider.h"
#include "platform/ui/ShowHide.h"

namespace rf {

void TreeDamage::EffectEnabled() {
    // The collider is optional, so the visible effect still shows without one.
    if (coll) coll->SetEnabled(true);
    SetShown(leavesEffect, true, "TreeDamage.leavesEffect");
    SetShown(powerfiller, true, "TreeDamage.powerfiller");
    // Scheduled on each pickup, so a pending switch-off is not postponed.
    Invoke(&TreeDamage::EffectDisabled, kPowerSeconds);
}

void TreeDamage::EffectDisabled() {
    if (coll) coll->SetEnabled(false);
    SetShown(leavesEffect, false, "TreeDamage.leavesEffect");
}

const OpTable* TreeDamage::Operations() const {
    static const OpTable table = OpTable::For<TreeDamage>()
                                     .Add("EffectEnabled", &TreeDamage::EffectEnabled)
                                     .Add("EffectDisabled", &TreeDamage::EffectDisabled);
    return &table;
}

}  // namespace rf
