/*
 * Launches a missile and ends it on its time limit or on touching a collider tagged "Player" or
 * "head", whichever comes first. The limit runs through Invoke to delaydestroy, which can also be
 * called by name.
 */
#include "enemies/EnemyMissileObject_1.h"

#include "enemies/MissileHelpers.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace rf {

void EnemyMissileObject_1::Start() {
    PushOffMissile(*this, Speed);
    Invoke(&EnemyMissileObject_1::delaydestroy, Lifetime);
}

void EnemyMissileObject_1::delaydestroy() { Destroy(&gameObject()); }

void EnemyMissileObject_1::OnTriggerEnter(Collider& other) {
    GameObject& hit = other.gameObject();
    if (hit.CompareTag("Player")) {
        // The blast is optional and appears at the missile, not at the player; the health is taken
        // with or without it.
        if (blast)
            Instantiate(blast, transform().position() + glm::vec3(0.f, 0.1f, 0.f),
                        glm::quat(1.f, 0.f, 0.f, 0.f));
        HurtPlayer(3.5f);
        Destroy(&gameObject());
    } else if (hit.CompareTag("head")) {
        HurtPlayer(0.1f);
        Destroy(&gameObject());
    }
}

const OpTable* EnemyMissileObject_1::Operations() const {
    static const OpTable table =
        OpTable::For<EnemyMissileObject_1>().Add("delaydestroy", &EnemyMissileObject_1::delaydestroy);
    return &table;
}

}  // namespace rf
