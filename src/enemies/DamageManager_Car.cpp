/*
 * Forwards damage messages sent to its own object to the CarDamageAi in `enmy`, which holds the
 * health and decides on death. Without that link the hit is dropped and logged.
 */
#include "enemies/DamageManager_Car.h"

#include "enemies/CarDamageAi.h"
#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"

namespace rf {

void DamageManager_Car::ApplyDamage(DamageRecord record) {
    if (!enmy) {
        LogOnce(gameObject().name + ": car damage receiver without its car");
        return;
    }
    enmy->ReduceEnemyHealth(static_cast<float>(record.amount));
}

const OpTable* DamageManager_Car::Operations() const {
    static const OpTable table =
        OpTable::For<DamageManager_Car>().Add("ApplyDamage", &DamageManager_Car::ApplyDamage);
    return &table;
}

}  // namespace rf
