#pragma once

#include "platform/core/Component.h"

namespace rf {

class TreeDamage;

// A leaf pickup in the level: a "Player" collider entering it grants the tree's leaf
// power; the pickup hides and comes back 15 s later.
class TreePickup : public Behaviour {
public:
    static constexpr float kReturnSeconds = 15.f;

    Ref<TreeDamage> treeObject;

    void OnTriggerEnter(Collider& other) override;
    void ActiveGain();

    const OpTable* Operations() const override;
};

}  // namespace rf
