#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace rf {

// Triangles in an object's local space: three indices a triangle, counter-clockwise
// seen from the outside. Shared (read-only) between the colliders and navigation
// geometry that use it.
struct TriangleMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;

    size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace rf
