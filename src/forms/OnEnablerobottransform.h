#pragma once

#include "platform/core/Component.h"

namespace rf {

// The robot's aura: shown while the robot is in play. Also answers the kick clips'
// two events, which do nothing.
class OnEnablerobottransform : public Component {
public:
    Ref<GameObject> auratest;

    void OnEnable() override;
    void OnDisable() override;
    void HurriKickCollider() {}
    void HurriOffKickCollider() {}

    const OpTable* Operations() const override;
};

}  // namespace rf
