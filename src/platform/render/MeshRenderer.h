#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/PrimitiveShape.h"

namespace rf {

// Draws a primitive at its object's transform (scaled by it). Hidden when the
// component is disabled or the object inactive.
class MeshRenderer : public Component {
public:
    PrimitiveShape shape = PrimitiveShape::Cube;
    Material material;
    bool castShadows = true;

    bool isVisible() const { return isActiveAndEnabled(); }
};

}  // namespace rf
