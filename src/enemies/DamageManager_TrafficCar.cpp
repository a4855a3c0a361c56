/*
 * Runs a traffic car's hit points from a weapon message to its death. The record overload notes
 * who hit and passes the amount to the int overload, which subtracts it and calls Die at 0 or
 * below. Awake fills HP from `temphp`, and OnEnable saves HP back into it.
 */
#include "enemies/DamageManager_TrafficCar.h"

#include "enemies/DamageManager.h"
#include "level/UIManager.h"
#include "platform/core/GameObject.h"

namespace rf {

void DamageManager_TrafficCar::Awake() {
    HP = temphp;
    objPool = GetComponent<PoolMember>();
}

void DamageManager_TrafficCar::OnEnable() { temphp = HP; }

void DamageManager_TrafficCar::ApplyDamage(DamageRecord record) {
    // Tested here as well as in the int overload, so that an ignored hit does not change
    // LatestHit.
    if (HP < 0 || !gameObject().activeInHierarchy()) return;
    LatestHit = record.owner;
    ApplyDamage(record.amount);
}

void DamageManager_TrafficCar::ApplyDamage(int damage) {
    if (HP < 0 || !gameObject().activeInHierarchy()) return;
    HP -= damage;
    if (HP <= 0) Die();
}

void DamageManager_TrafficCar::Die() {
    if (UIManager* ui = UIManager::instance.Get()) ui->AddToReward(kReward);
    SpawnDeathEffects(transform(), Effect, EffectPooled, destroyedvehicle);
    // While the car is still shown, so that its components hear it.
    gameObject().SendMessage("OnDead");
    if (objPool) {
        objPool->ReturnToPool();
    } else {
        // Restored before hiding, so that the next OnEnable saves the full value: with `temphp` 30
        // and HP at -5, HP is 30 again.
        HP = temphp;
        gameObject().SetActive(false);
    }
}

const OpTable* DamageManager_TrafficCar::Operations() const {
    static const OpTable table = OpTable::For<DamageManager_TrafficCar>().Add(
        "ApplyDamage",
        static_cast<void (DamageManager_TrafficCar::*)(DamageRecord)>(&DamageManager_TrafficCar::ApplyDamage));
    return &table;
}

}  // namespace rf
