/*
 * Keeps an enemy robot's health and carries out its death. ReduceEnemyHealth drops hits until the
 * linked shooter has a target, then lowers the health and redraws the bar; at 0 or below it pays
 * the reward, spawns the effects, shuts the robot's parts down and removes it. The manager's `num`
 * goes up in OnEnable and down at death, so a change to one needs the other.
 */
#include "enemies/EnemyFireGroundedRobot.h"

#include "enemies/EnemyRobotMover.h"
#include "enemies/EnemyRobotShooter.h"
#include "level/GameManager.h"
#include "level/SpawnLocation.h"
#include "level/UIManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/time/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/MiniMap.h"

namespace rf {

void EnemyFireGroundedRobot::OnEnable() {
    if (GameManager* manager = GameManager::instance.Get())
        manager->num += 1;
    else
        LogOnce("an enemy robot woke with no game manager; it is not counted");
    // Whatever health the robot wakes with becomes a full bar: with 250, a hit of 50 shows 200 /
    // 250 = 0.8.
    totalhealth = enemyHealth;
}

void EnemyFireGroundedRobot::MyUpdate() {
    if (healthSlider) healthSlider->SetFillAmount(enemyHealth / totalhealth);
}

void EnemyFireGroundedRobot::ReduceEnemyHealth(float damage) {
    // This also covers the uses of `eRS` further down, which do not test it again.
    if (!eRS || !eRS->isTarget) return;
    enemyHealth -= damage;
    MyUpdate();
    if (enemyHealth > 0.f) return;
    // Drawn on every lethal call, as the game does, so later draws stay in step.
    const int index = Random::Range(0, static_cast<int>(Effectblast.size()));
    // Destroy leaves the object alive until the end of the frame, so a second lethal hit can come
    // this far; it must not pay or lower the count again.
    if (dead) return;

    const std::string& name = gameObject().name;
    auto* location = GetComponent<SpawnLocation>();
    if (UIManager* ui = UIManager::instance.Get())
        ui->AddToReward(kReward, location ? location->GetIndex() : 0);
    else
        LogOnce("an enemy robot died with no level UI; its reward is lost");

    Transform& self = transform();
    // With an empty list there is no element at the drawn index; ElementAt then gives null and the
    // explosion is skipped.
    if (const Prefab* blast = ElementAt(Effectblast, index, name + ": Effectblast"); blast && *blast)
        Instantiate(*blast, self.position() + glm::vec3(0.f, 5.f, 0.f), self.rotation());
    if (mainCanvas) mainCanvas->SetActive(false);
    self.SetParent(nullptr, true);
    if (auto* marker = GetComponent<MiniMapMarker>()) marker->Remove();

    // Removal waits for the end of the frame, so the mover, the agent and this component are
    // switched off by hand to keep them from acting until then.
    if (eRS->eRM) {
        if (Animator* animator = eRS->eRM->animator.Get()) {
            animator->SetBool("Shoot", false);
            animator->SetTrigger("Dead");
        }
        eRS->eRM->SetEnabled(false);
    }
    if (eRS->agent) eRS->agent->SetEnabled(false);
    SetEnabled(false);

    dead = true;
    if (destroyedEnemy)
        Instantiate(destroyedEnemy, self.position(), self.rotation());
    else
        LogOnce(name + ": no wreck set; it dies without one");
    if (GameManager* manager = GameManager::instance.Get()) manager->num -= 1;
    Destroy(&gameObject());
}

const OpTable* EnemyFireGroundedRobot::Operations() const {
    static const OpTable table =
        OpTable::For<EnemyFireGroundedRobot>()
            .Add("ReduceEnemyHealth", &EnemyFireGroundedRobot::ReduceEnemyHealth)
            .Add("MyUpdate", &EnemyFireGroundedRobot::MyUpdate);
    return &table;
}

}  // namespace rf
