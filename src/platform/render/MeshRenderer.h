#pragma once

#include "platform/core/ActiveSet.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/PrimitiveShape.h"
#include "platform/render/SceneBatches.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace rf {

// Draws a primitive at its object's transform (scaled by it). Hidden when the
// component is disabled or the object inactive.
class MeshRenderer : public Component {
public:
    PrimitiveShape shape = PrimitiveShape::Cube;
    Material material;
    bool castShadows = true;

    bool isVisible() const { return isActiveAndEnabled(); }

    // In the renderer's list exactly while visible.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct SceneBatches;
    ActiveSlot drawSlot_;
    // The world pose the kept instance's matrices were made for (its transform's serial).
    std::uint64_t drawnSerial_ = ~0ull;
    MeshInstance drawn_;
};

}  // namespace rf
