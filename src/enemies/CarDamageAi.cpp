/*
 * Takes damage for an enemy car and runs its death. Hits come in through ReduceEnemyHealth,
 * directly or by name through the operation table, while Update redraws the bar and removes the
 * car once the level UI reports completion. The explosions are spawned before the `dead` check;
 * the replacement, reward and wreck come after it, so a repeated lethal hit adds explosions and
 * nothing else.
 */
#include "enemies/CarDamageAi.h"

#include "enemies/EnemyCarAI.h"
#include "level/GameManager.h"
#include "level/SpawnLocation.h"
#include "level/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/time/Random.h"
#include "platform/ui/Image.h"

namespace rf {

void CarDamageAi::Update() {
    // The bar is scaled to 100, so the default 40 health shows as a fill of 0.4.
    if (healthbar) healthbar->SetFillAmount(health / 100.f);
    // This removal bypasses ReduceEnemyHealth, so it pays no reward and leaves no wreck.
    if (UIManager* ui = UIManager::instance.Get(); ui && ui->iscomplete) Destroy(&gameObject());
}

void CarDamageAi::ReduceEnemyHealth(float damage) {
    health -= damage;
    if (healthbar) healthbar->SetFillAmount(health / 100.f);
    if (health > 0.f) return;

    int index = Random::Range(0, kExplosionVariants);
    const glm::vec3 here = transform().position();
    const glm::quat none(1.f, 0.f, 0.f, 0.f);
    if (!blast.empty() && blast[0])
        Instantiate(blast[0], here + glm::vec3(0.f, 1.5f, 0.f), none);
    else
        LogOnce(gameObject().name + ": no blast effect set");
    if (!Effectblast.empty()) {
        const int count = static_cast<int>(Effectblast.size());
        if (count < kExplosionVariants) {
            LogOnce(gameObject().name + ": only " + std::to_string(count) +
                    " explosion variants of 7; the draw wraps around them");
            // With 3 variants a draw of 5 becomes 5 % 3 = 2, which keeps the index inside the
            // list.
            index %= count;
        }
        if (const Prefab& effect = Effectblast[static_cast<size_t>(index)])
            Instantiate(effect, here + glm::vec3(0.f, 4.f, -2.f), none);
    } else {
        LogOnce(gameObject().name + ": no explosion variants set");
    }
    if (dead) return;

    auto* ai = GetComponent<EnemyCarAI>();
    GameManager* manager = GameManager::instance.Get();
    // A car without an EnemyCarAI counts as no droid and is replaced too.
    if ((!ai || !ai->droid) && manager) manager->SpawnEnemyCarAi();
    if (UIManager* ui = UIManager::instance.Get()) {
        if (carenemy) {
            ui->AddToReward(kReward);
        } else {
            auto* location = GetComponent<SpawnLocation>();
            // A car without a SpawnLocation reports spawn point 0.
            ui->AddToReward(kReward, location ? location->GetIndex() : 0);
        }
    }
    // The object stays until the end of the frame, so this flag keeps a second lethal hit from
    // paying again.
    dead = true;
    if (destroyedCar)
        Instantiate(destroyedCar, here, transform().rotation());
    else
        LogOnce(gameObject().name + ": no wreck set; it dies without one");
    Destroy(&gameObject());
}

const OpTable* CarDamageAi::Operations() const {
    static const OpTable table =
        OpTable::For<CarDamageAi>().Add("ReduceEnemyHealth", &CarDamageAi::ReduceEnemyHealth);
    return &table;
}

}  // namespace rf
