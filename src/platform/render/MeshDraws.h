#pragma once

#include "platform/render/PrimitiveShape.h"
#include "platform/render/SceneBatches.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace rf {

// One instanced draw call: a run of instances of one shape at one level of detail,
// all turned the same way (mirrored or not), so that back faces can be culled.
struct MeshDraw {
    PrimitiveShape shape = PrimitiveShape::Cube;
    int detail = 0;
    bool culled = false;    // closed shape: its back faces are not drawn
    bool mirrored = false;  // an odd number of negative scales: its triangles wind the other way
    bool patterned = false; // some of its solids have a pattern (the program that draws one)
    size_t first = 0;       // into the instance list
    size_t count = 0;
};

// How far a solid is from the eye, in the terms the level of detail is chosen by.
struct DetailView {
    glm::vec3 eye{0.f};
    float pixelsPerUnit = 0.f;  // on screen, of one metre one metre away (0: full detail always)
    int fixedDetail = -1;       // 0 or more: every round solid at this level (a small map)
};

// Plans the draw calls of a frame's batches. Opaque batches (`split`) are split by
// level of detail (the round shapes by the size they cover on screen) and by mirror;
// closed shapes are culled; solids with a pattern are drawn apart from plain ones
// (a plain solid's pixels need no pattern). Others (the see-through ones, drawn back to front) stay
// one draw each, unculled, in their order. The instances are laid out in `instances`
// in draw order.
class MeshDraws {
public:
    static constexpr float kFullDetailPixels = 48.f;    // across; at least this: full detail
    static constexpr float kMediumDetailPixels = 16.f;  // at least this: the middle level

    static void Plan(const std::vector<MeshBatch>& batches, bool split, const DetailView& view,
                     std::vector<MeshInstance>& instances, std::vector<MeshDraw>& draws);
    // The level of detail of one solid of a round shape.
    static int DetailOf(const MeshInstance& instance, const DetailView& view);
    static bool Closed(PrimitiveShape shape);
    // Every face flat (cubes, planes, quads): one light per face.
    static bool FlatFaced(PrimitiveShape shape);
    static bool Patterned(const MeshInstance& instance) { return instance.params.x > 0.5f; }
};

}  // namespace rf
