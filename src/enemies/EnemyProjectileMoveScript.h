#pragma once

#include "platform/packages/ProjectileMoveScript.h"

namespace rf {

// The effects package's straight projectile as the enemies fire it: every contact
// with a "Player" collider costs the player 0.5 health (a contact with a "Bullet" does
// not end the projectile, so a player touched again pays again).
class EnemyProjectileMoveScript : public ProjectileMoveScript {
public:
    static constexpr float kDamage = 0.5f;

protected:
    void OnContact(Collider& other) override;
};

}  // namespace rf
