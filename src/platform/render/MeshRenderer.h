#pragma once

#include "platform/core/ActiveSet.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/MeshStore.h"
#include "platform/render/PrimitiveShape.h"
#include "platform/render/SceneBatches.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace rf {

// Draws a primitive at its object's transform (scaled by it). Hidden when the
// component is disabled or the object inactive, or while its colour's alpha is 0.
//
// Its shape and material are written through the setters, never in place: each write
// tells the renderer that this mesh was repainted, as a transform's write tells it
// that it moved, so that a frame looks again only at the meshes that changed.
class MeshRenderer : public Component {
public:
    bool castShadows = true;

    ~MeshRenderer() override;

    bool isVisible() const { return isActiveAndEnabled(); }

    PrimitiveShape shape() const { return shape_; }
    const Material& material() const { return material_; }

    void SetShape(PrimitiveShape shape);
    void SetMaterial(const Material& material);
    // Alpha below 1 is see-through, 0 not drawn.
    void SetColor(const glm::vec4& color);
    // The see-through fade alone.
    void SetAlpha(float alpha);
    void SetTexture(std::string texture);
    // Where the pattern lies on the surface: scrolling it moves the pattern.
    void SetTextureOffset(const glm::vec2& offset);
    void SetUnlit(bool unlit);

    // In the renderer's lists exactly while visible.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class MeshStore;
    void Repainted();

    PrimitiveShape shape_ = PrimitiveShape::Cube;
    Material material_;
    ActiveSlot drawSlot_;

    // What the renderer's MeshStore keeps of this mesh while it is listed there.
    MeshStore* store_ = nullptr;
    MeshPlace placed_ = MeshPlace::None;
    int placedRun_ = 0;            // of an opaque one
    std::size_t placedIndex_ = 0;  // in its opaque run, or the see-through list
    std::size_t joinedSlot_ = 0;   // in the store's listed meshes
    int repaintSlot_ = -1;         // in the store's repainted meshes, while listed
    bool poseStale_ = false;       // moved while its move was not taken: posed when placed
    // The next mesh on the same transform (the store follows a transform once).
    MeshRenderer* nextOnTransform_ = nullptr;
    MeshInstance seeThrough_;  // the instance of a see-through mesh (opaque ones live in the store)
};

}  // namespace rf
