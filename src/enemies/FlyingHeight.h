#pragma once

#include "platform/core/Component.h"

namespace rf {

class BoxCollider;

// A flying enemy drives on the navmesh like a car while its hull flies above it. When
// it wakes where it was placed in the air, it drops its own object onto the ground
// below (so its agent finds the navmesh) and keeps `hull` where it was, `height`
// above the ground at most. Put it before the object's NavMeshAgent.
// `body`, the collider the player's weapons hit, moves with the hull.
class FlyingHeight : public Component {
public:
    Ref<Transform> hull;
    Ref<BoxCollider> body;
    float height = 6.f;
    // How far down the ground is looked for.
    float reach = 200.f;

    void Awake() override;
};

}  // namespace rf
