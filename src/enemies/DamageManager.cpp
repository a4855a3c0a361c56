#include "enemies/DamageManager.h"

#include "level/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "progress/SaveKeys.h"

namespace rf {

void SpawnDeathEffects(const Transform& at, const Prefab& effect, bool pooled, const Prefab& wreck) {
    if (!effect) return;
    Spawn(effect, at.position(), at.rotation(), pooled);
    if (wreck) Instantiate(wreck, at.position(), at.rotation());
}

void DamageManager::Awake() { objPool = GetComponent<PoolMember>(); }

void DamageManager::OnEnable() {
    mode = Engine::Current().store().GetInt(keys::kMode, 0);
    HP = kHitPoints;
    hitcar = false;
}

void DamageManager::ApplyDamage(DamageRecord record) {
    if (HP < 0 || !gameObject().activeInHierarchy()) return;
    LatestHit = record.owner;
    ApplyDamage(record.amount);
}

void DamageManager::ApplyDamage(int damage) {
    if (HP < 0 || !gameObject().activeInHierarchy()) return;
    HP -= damage;
    if (HP <= 0 && !hitcar) {
        // Marked first, so a hit that arrives while the death steps run does not die twice.
        hitcar = true;
        Die();
    }
}

void DamageManager::Die() {
    SpawnDeathEffects(transform(), Effect, EffectPooled, destroyedvehicle);
    // "OnDead" goes out while the object is still shown: a hidden or pooled object
    // hears no message.
    if (objPool) {
        gameObject().SendMessage("OnDead");
        objPool->ReturnToPool();
    } else {
        if (mode != 1)
            if (UIManager* ui = UIManager::instance.Get()) ui->AddToReward(kReward);
        gameObject().SendMessage("OnDead");
        gameObject().SetActive(false);
    }
}

const OpTable* DamageManager::Operations() const {
    static const OpTable table =
        OpTable::For<DamageManager>().Add(
            "ApplyDamage", static_cast<void (DamageManager::*)(DamageRecord)>(&DamageManager::ApplyDamage));
    return &table;
}

}  // namespace rf
