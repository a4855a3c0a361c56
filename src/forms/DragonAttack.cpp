#include "forms/DragonAttack.h"

#include "forms/EnemyDamage.h"
#include "level/ShowHide.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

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

void DragonSound::DragonFly() {
    if (auto* source = GetComponent<AudioSource>(); source && dragonfly) source->PlayOneShot(dragonfly);
}

void DragonSound::DragonRoar() {
    if (auto* source = GetComponent<AudioSource>(); source && dragonroar) source->PlayOneShot(dragonroar);
}

const OpTable* DragonSound::Operations() const {
    static const OpTable table = OpTable::For<DragonSound>()
                                     .Add("DragonFly", &DragonSound::DragonFly)
                                     .Add("DragonRoar", &DragonSound::DragonRoar)
                                     .Add("LionRoar", &DragonSound::LionRoar);
    return &table;
}

}  // namespace rf
