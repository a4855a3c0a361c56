/*
 * Counts down a car's health and runs its death. Weapon messages enter through ApplyDamage, which
 * converts the amount to float and hands it to ReduceEnemyHealth, where all the rules are kept.
 */
#include "enemies/CarDamageNew.h"

#include "level/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"

namespace rf {

void CarDamageNew::ReduceEnemyHealth(float damage) {
    health -= damage;
    if (health > 0.f) return;
    // The identity rotation leaves the blast unaffected by the car's own tilt.
    if (blast)
        Instantiate(blast, transform().position() + glm::vec3(0.f, 1.f, 0.f),
                    glm::quat(1.f, 0.f, 0.f, 0.f));
    // The object outlasts Destroy until the frame ends, so a second lethal hit can still get here;
    // it must not pay or leave a wreck twice.
    if (dead) return;
    if (UIManager* ui = UIManager::instance.Get()) ui->AddToReward(kReward);
    dead = true;
    if (destroyedCar)
        Instantiate(destroyedCar, transform().position(), transform().rotation());
    else
        LogOnce(gameObject().name + ": no wreck set; it dies without one");
    Destroy(&gameObject());
}

void CarDamageNew::ApplyDamage(DamageRecord record) {
    ReduceEnemyHealth(static_cast<float>(record.amount));
}

const OpTable* CarDamageNew::Operations() const {
    static const OpTable table = OpTable::For<CarDamageNew>()
                                     .Add("ReduceEnemyHealth", &CarDamageNew::ReduceEnemyHealth)
                                     .Add("ApplyDamage", &CarDamageNew::ApplyDamage);
    return &table;
}

}  // namespace rf
