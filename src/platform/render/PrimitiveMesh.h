#pragma once

#include "platform/render/PrimitiveShape.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace rf {

// The triangles of a primitive shape in its object's local space, with the sizes
// the scenes are built for: a cube of 1 unit, a sphere of 1 unit across, a capsule
// and a cylinder 2 units tall and 1 across (along Y), a plane of 10 x 10 units in
// XZ facing +Y, and a quad of 1 x 1 unit in XY facing -Z. Normals point outwards.
struct PrimitiveMesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<std::uint32_t> indices;  // three per triangle

    // Levels of detail of the round shapes (sphere, capsule): 0 is the full one
    // (320 and 352 triangles), each further level has fewer (for solids that cover
    // few pixels). Other shapes have one level; `detail` is clamped.
    static constexpr int kDetailLevels = 3;
    static bool HasDetailLevels(PrimitiveShape shape);
    static PrimitiveMesh Of(PrimitiveShape shape, int detail = 0);
};

}  // namespace rf
