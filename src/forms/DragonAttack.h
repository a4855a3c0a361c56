#pragma once

#include "platform/core/Component.h"

namespace rf {

// The dragon's ground attacks, at their clips' frames: the lightning and the trail
// each show their effect and hurt every enemy robot within 15 m of this object,
// 1000 per collider inside.
class DragonAttack : public Component {
public:
    static constexpr float kRadius = 15.f;

    Ref<GameObject> atk5lightning, trail;

    void Lightning();
    void Trailing();
    void DragonDamage();

    const OpTable* Operations() const override;
};

}  // namespace rf
