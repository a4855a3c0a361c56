#pragma once

#include "platform/core/Component.h"

namespace rf {

// A laser that destroys what crosses it: 1000 to an enemy robot (which, like any
// damage, it ignores until it has noticed the player) and 1000 to a traffic car.
// Other colliders are ignored.
class LaserDestroyer : public Component {
public:
    static constexpr int kDamage = 1000;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace rf
