/*
 * Counts health down and, at the first lethal hit, takes one of two ways out depending on the
 * object's tag. Both hit entries end in ReduceEnemyHealth, so the Dead flag set there guards them
 * alike. A "Vehicle" is removed at once in favour of its wreck, while anything else lingers
 * without colliders until its delayed removal.
 */
#include "enemies/MuscleCarHealthFunctionality.h"

#include "enemies/EnemyCarAI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Random.h"

namespace rf {

void MuscleCarHealthFunctionality::Awake() {
    // A "Vehicle" keeps whatever source was set on it, as its way out plays no sound.
    if (!gameObject().CompareTag("Vehicle")) audioSource = GetComponent<AudioSource>();
}

void MuscleCarHealthFunctionality::ReduceEnemyHealth(float damage) {
    if (Dead) return;
    EnemyHealth -= damage;
    // Exactly zero is lethal: 100 health less a hit of 100 goes on below.
    if (EnemyHealth > 0.f) return;

    if (gameObject().CompareTag("Vehicle")) {
        if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
        if (auto* obstacle = GetComponent<NavMeshObstacle>()) obstacle->SetEnabled(false);
        // The mesh and the wreck's pose come from the root, which may be a parent, whereas the
        // removal below takes this object.
        Transform& root = transform().root();
        if (auto* mesh = root.gameObject().GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
        if (DestroyedCar)
            Instantiate(DestroyedCar, root.position(), root.rotation());
        else
            LogOnce(gameObject().name + ": no wreck set; it goes without one");
        Dead = true;
        Destroy(&gameObject());
        return;
    }

    const Transform* at = TowerGun ? &transform() : (BlastLocation ? &BlastLocation->transform() : nullptr);
    if (!at) LogOnce(gameObject().name + ": no blast location; it explodes where it stands");
    if (!at) at = &transform();
    if (BlastObject) {
        if (GameObject* explosion = Instantiate(BlastObject, at->position(), at->rotation()))
            Destroy(explosion, 1.5f);
    }
    if (HealthCanvas) HealthCanvas->SetActive(false);
    // The object stays for another 2.5 s, and hits in that time must return at the top instead of
    // setting off a second blast.
    Dead = true;
    if (TriggerCollider) TriggerCollider->SetEnabled(false);
    if (BodyCollider) BodyCollider->SetEnabled(false);
    if (!RobotEnemy)
        if (auto* ai = GetComponent<EnemyCarAI>()) ai->SetEnabled(false);

    if (!once) {
        once = true;
        if (audioSource) {
            audioSource->volume = 0.7f;
            audioSource->pitch = Random::Range(LowPitch, HighPitch);
            if (BlastSound) audioSource->PlayOneShot(BlastSound);
        }
        if (RobotEnemy && DestructionObjectB) DestructionObjectB->SetActive(false);
        Destroy(&gameObject(), 2.5f);
    }
}

void MuscleCarHealthFunctionality::ApplyDamage(DamageRecord record) {
    ReduceEnemyHealth(static_cast<float>(record.amount));
}

const OpTable* MuscleCarHealthFunctionality::Operations() const {
    // Built on the first call and then shared by all instances.
    static const OpTable table =
        OpTable::For<MuscleCarHealthFunctionality>()
            .Add("ReduceEnemyHealth", &MuscleCarHealthFunctionality::ReduceEnemyHealth)
            .Add("ApplyDamage", &MuscleCarHealthFunctionality::ApplyDamage);
    return &table;
}

}  // namespace rf
