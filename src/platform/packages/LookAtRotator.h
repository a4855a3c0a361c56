#pragma once

#include "platform/core/Component.h"

namespace rf {

// Turns its object toward `target` every frame after the objects have moved. With
// `yawOnly` it turns about the vertical axis alone (wheels, turrets). No target: it
// stays as it is.
class LookAtRotator : public Component {
public:
    Ref<Transform> target;
    bool yawOnly = true;

    void LateUpdate() override;
};

}  // namespace rf
