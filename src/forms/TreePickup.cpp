/*
 * Hands the leaf power to the linked tree when the player enters, then hides itself and schedules
 * its own return.
 */
#include "forms/TreePickup.h"

#include "forms/TreeDamage.h"
#include "platform/physics/Collider.h"

namespace rf {

void TreePickup::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (treeObject) treeObject->EffectEnabled();
    gameObject().SetActive(false);
    // The call comes due while the object is inactive, so the return depends on timers running for
    // hidden objects.
    Invoke(&TreePickup::ActiveGain, kReturnSeconds);
}

void TreePickup::ActiveGain() { gameObject().SetActive(true); }

const OpTable* TreePickup::Operations() const {
    static const OpTable table = OpTable::For<TreePickup>().Add("ActiveGain", &TreePickup::ActiveGain);
    return &table;
}

}  // namespace rf
