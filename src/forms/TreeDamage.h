#pragma once

#include "platform/core/Component.h"

namespace rf {

class Collider;

// The tree form's leaf power: a pickup switches on the leaf collider and effect and
// the power-time display for 10 s. A second pickup within the 10 s switches it on
// again; the first switch-off still comes at its own time.
class TreeDamage : public Behaviour {
public:
    static constexpr float kPowerSeconds = 10.f;

    Ref<Collider> coll;
    Ref<GameObject> leavesEffect;
    Ref<GameObject> powerfiller;

    void EffectEnabled();
    void EffectDisabled();

    const OpTable* Operations() const override;
};

}  // namespace rf
