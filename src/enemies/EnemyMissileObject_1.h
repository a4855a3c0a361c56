#pragma once

#include "platform/core/Component.h"
#include "platform/scene/Prefab.h"

namespace rf {

// The second kind of enemy missile: gone after `Lifetime` seconds; the player costs
// 3.5 health with the blast effect, an object tagged "head" 0.1; both end it at
// once. It flies on through anything else.
class EnemyMissileObject_1 : public Behaviour {
public:
    float Lifetime = 2.f;
    float Speed = 33.f;
    Prefab blast;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void delaydestroy();

    const OpTable* Operations() const override;
};

}  // namespace rf
