#pragma once

#include "platform/render/PrimitiveShape.h"

#include <glm/glm.hpp>

#include <span>
#include <vector>

namespace rf {

// One solid to draw: its world matrix and the look of its material, packed as the
// renderer's per-instance data.
struct MeshInstance {
    glm::mat4 model{1.f};
    // The inverse transpose of the model's rotation and scale, for the normals
    // (three columns, the fourth component unused).
    glm::vec4 normal0{1.f, 0.f, 0.f, 0.f};
    glm::vec4 normal1{0.f, 1.f, 0.f, 0.f};
    glm::vec4 normal2{0.f, 0.f, 1.f, 0.f};
    glm::vec4 color{1.f};
    glm::vec4 patternColor{0.f};
    glm::vec4 uv{0.f, 0.f, 1.f, 1.f};  // main texture offset (xy) and scale (zw)
    glm::vec4 params{0.f};             // pattern, unlit (0 or 1)
};

// Solids of one shape drawn with one call. The instances belong to whoever gathered
// them (the opaque ones to the renderer's MeshStore, kept from frame to frame) and
// stay valid until the next gathering.
struct MeshBatch {
    PrimitiveShape shape = PrimitiveShape::Cube;
    std::span<const MeshInstance> instances;
    int run = -1;  // the MeshStore run it is, or -1 for instances gathered into a copy
};

// A camera-facing soft disc (a particle), or one lying flat on the ground (a shadow).
struct SpriteInstance {
    glm::vec4 positionSize{0.f};  // world position, size across in metres
    glm::vec4 color{1.f};
};

// What one frame of the loaded scenes draws, gathered without touching OpenGL and
// grouped so that the number of draw calls follows the number of kinds of thing,
// not the number of things: opaque solids by shape (a batch for each of the shape's
// runs: with or without a pattern, mirrored or not); see-through solids back to
// front, consecutive ones of a shape together; every particle of every system in
// one batch; every blob shadow in one batch.
struct SceneBatches {
    std::vector<MeshBatch> opaque;
    std::vector<MeshBatch> seeThrough;
    std::vector<SpriteInstance> particles;
    std::vector<SpriteInstance> shadows;

    static SceneBatches Collect(glm::vec3 eye);
    // The same into this frame's lists, which keep their storage from the last frame
    // (a renderer gathers every frame into the same batches). The opaque solids are
    // the MeshStore's kept lists, brought up to date for the meshes that moved or
    // were repainted; only the see-through ones are put in order and copied.
    void CollectInto(glm::vec3 eye);
    // Draw calls of the scene: the sky, the batches, and a call each for particles
    // and shadows when there are any.
    int DrawCalls(bool withSky) const;
    size_t MeshCount() const;

private:
    struct Far {
        float distance;
        PrimitiveShape shape;
        const MeshInstance* instance;
    };
    std::vector<Far> far_;
    std::vector<MeshInstance> seeThroughInstances_;
};

}  // namespace rf
