#pragma once

#include "platform/core/Component.h"

namespace rf {

// A flat shadow under a vehicle: it lies on the ground right below the vehicle's
// origin (whatever height the springs hold the body at) and turns only with the
// vehicle's heading. A shadow with no vehicle above it stays as it is.
class ShadowRotConst : public Component {
public:
    Ref<Transform> root;

    void Start() override;
    void Update() override;
};

}  // namespace rf
