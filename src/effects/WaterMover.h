#pragma once

#include "platform/core/Component.h"

namespace rf {

class MeshRenderer;

// Scrolls the water texture of its object's own material by (0.075, 0.05) per second
// of game time.
class WaterMover : public Component {
public:
    // The object's mesh renderer, whose material is this object's own copy.
    Ref<MeshRenderer> Mat;
    float x = 0.f;
    float y = 0.f;

    void Awake() override;
    void Update() override;
};

}  // namespace rf
