#pragma once

#include "platform/core/Component.h"
#include "platform/physics/Physics.h"

#include <glm/glm.hpp>

namespace rf {

// Keeps the object's forward axis on the surface under the screen centre (moved by
// `offset` pixels), as seen by the main camera against the layers of `mask`. Over
// nothing it keeps its orientation.
class ScreenPoint : public Component {
public:
    glm::vec2 offset{0.f};
    LayerMask mask = kAllLayers;

    void Update() override;
};

}  // namespace rf
