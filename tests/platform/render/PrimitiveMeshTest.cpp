#include "platform/render/PrimitiveMesh.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rf {
namespace {

struct ShapeCase {
    PrimitiveShape shape;
    const char* name;
    glm::vec3 min, max;  // the extent the scenes are built for
    bool closed;
};

class PrimitiveMeshTest : public ::testing::TestWithParam<ShapeCase> {};

// The scenes size their solids by these extents (a plane is 10 x 10 before scaling,
// a capsule 2 tall): a mesh of another size puts the picture out of step with the
// colliders and the layout.
TEST_P(PrimitiveMeshTest, HasTheGameSizeWholeTrianglesAndOutwardNormals) {
    const ShapeCase& c = GetParam();
    const PrimitiveMesh mesh = PrimitiveMesh::Of(c.shape);
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.positions.size(), mesh.normals.size());
    EXPECT_EQ(mesh.indices.size() % 3, 0u);
    EXPECT_LT(*std::max_element(mesh.indices.begin(), mesh.indices.end()), mesh.positions.size());

    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : mesh.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(lo[axis], c.min[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(hi[axis], c.max[axis], 1e-4f) << "axis " << axis;
    }
    for (size_t i = 0; i < mesh.normals.size(); ++i) {
        EXPECT_NEAR(glm::length(mesh.normals[i]), 1.f, 1e-4f);
        // Closed shapes are centred on their origin: outwards is away from it.
        if (c.closed) {
            EXPECT_GE(glm::dot(mesh.normals[i], mesh.positions[i]), -1e-5f) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    ::testing::Values(
        ShapeCase{PrimitiveShape::Cube, "Cube", glm::vec3(-0.5f), glm::vec3(0.5f), true},
        ShapeCase{PrimitiveShape::Sphere, "Sphere", glm::vec3(-0.5f), glm::vec3(0.5f), true},
        ShapeCase{
            PrimitiveShape::Capsule, "Capsule", {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}, true},
        ShapeCase{
            PrimitiveShape::Cylinder, "Cylinder", {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}, true},
        ShapeCase{PrimitiveShape::Plane, "Plane", {-5.f, 0.f, -5.f}, {5.f, 0.f, 5.f}, false},
        ShapeCase{PrimitiveShape::Quad, "Quad", {-0.5f, -0.5f, 0.f}, {0.5f, 0.5f, 0.f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rf
