/*
 * Flies an enemy missile and ends it on contact with the player. Start launches it and sets its
 * time limit; the three trigger callbacks then share `once`, so whichever hears the player first
 * handles the touch and the others do nothing.
 */
#include "enemies/EnemyMissileObject.h"

#include "enemies/MissileHelpers.h"
#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace rf {

void EnemyMissileObject::Start() {
    PushOffMissile(*this, Speed);
    Destroy(&gameObject(), Lifetime);
}

void EnemyMissileObject::Touch(Collider& other, float raise) {
    // The missile stays in the scene for another 0.1 s, so the flag has to be set by then, or the
    // next stay would spawn the effect again.
    once = true;
    const Transform& player = other.transform();
    if (HitParticles)
        Instantiate(HitParticles, player.position() + glm::vec3(0.f, raise, 0.f), player.rotation());
    Destroy(&gameObject(), 0.1f);
}

void EnemyMissileObject::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player") || once) return;
    once = true;
    HurtPlayer(1.5f);
    Touch(other, 1.f);
}

void EnemyMissileObject::OnTriggerStay(Collider& other) {
    if (other.gameObject().CompareTag("Player") && !once) Touch(other, 3.f);
}

void EnemyMissileObject::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag("Player") && !once) Touch(other, 3.f);
}

}  // namespace rf
