#pragma once

#include "platform/core/Component.h"
#include "platform/scene/Prefab.h"

namespace rf {

// An enemy missile: pushed off along its forward direction when it starts and gone
// after `Lifetime` seconds. Its first touch of the player ends it 0.1 s later with
// the hit effect; only a touch that begins as an entry costs the player 1.5 health
// (one first heard as a stay or a leave costs nothing, as in the game).
class EnemyMissileObject : public Behaviour {
public:
    float Lifetime = 3.f;
    float Speed = 33.f;
    Prefab HitParticles;
    bool once = false;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Touch(Collider& other, float raise);
};

}  // namespace rf
