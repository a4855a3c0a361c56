#include "scenes/StandInEnemy.h"

#include "level/GameManager.h"
#include "level/SpawnLocation.h"
#include "level/UIManager.h"
#include "platform/core/SafeAccess.h"

namespace rf {

void StandInEnemy::OnEnable() {
    if (flying || dead_) return;
    if (GameManager::instance)
        GameManager::instance->num += 1;
    else
        LogOnce("a stand-in enemy woke with no game manager; it is not counted");
}

void StandInEnemy::ApplyDamage(int amount) {
    if (dead_) return;
    health -= amount;
    if (health <= 0) Die();
}

void StandInEnemy::Die() {
    if (dead_) return;
    // Set before anything else is called, so a nested or repeated call to Die returns at once and
    // cannot lower the count or pay twice.
    dead_ = true;
    if (!flying && GameManager::instance) GameManager::instance->num -= 1;
    if (UIManager::instance) {
        if (flying) {
            UIManager::instance->AddToReward(reward);
        } else {
            auto* location = GetComponent<SpawnLocation>();
            UIManager::instance->AddToReward(reward, location ? location->GetIndex() : 0);
        }
    } else {
        LogOnce("a stand-in enemy died with no level UI; its reward is lost");
    }
    Destroy(&gameObject());
}

const OpTable* StandInEnemy::Operations() const {
    // Built on the first call and shared by all instances.
    static const OpTable table = OpTable::For<StandInEnemy>()
                                     .Add("ApplyDamage", &StandInEnemy::ApplyDamage)
                                     .Add("Die", &StandInEnemy::Die);
    return &table;
}

}  // namespace rf
