/*
 * Clip-driven attacks that reveal their effect and then share one damage pass, which the operation
 * table also offers by itself.
 */
#include "forms/DragonAttack.h"

#include "forms/EnemyDamage.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/ShowHide.h"

namespace rf {

void DragonAttack::Lightning() {
    SetShown(atk5lightning, true, "DragonAttack.atk5lightning");
    DragonDamage();
}

void DragonAttack::Trailing() {
    SetShown(trail, true, "DragonAttack.trail");
    DragonDamage();
}

void DragonAttack::DragonDamage() {
    // The query yields colliders, so an enemy with three inside the sphere takes 3000. The tag is
    // read from the collider's own object, so a hit on an untagged child is skipped.
    for (Collider* c : Physics::OverlapSphere(transform().position(), kRadius)) {
        GameObject& hit = c->gameObject();
        if (hit.CompareTag("Enemy")) EnemyDamage::ReduceEnemyHealth(hit, 1000.f);
    }
}

const OpTable* DragonAttack::Operations() const {
    static const OpTable table = OpTable::For<DragonAttack>()
                                     .Add("Lightning", &DragonAttack::Lightning)
                                     .Add("Trailing", &DragonAttack::Trailing)
                                     .Add("DragonDamage", &DragonAttack::DragonDamage);
    return &table;
}

}  // namespace rf
