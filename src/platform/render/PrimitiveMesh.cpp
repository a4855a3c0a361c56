#include "platform/render/PrimitiveMesh.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace rf {
namespace {

// Smooth enough at a game's distances, and light enough that a software renderer
// draws a thousand of them in a frame.
constexpr int kSegments = 16;  // around the Y axis
constexpr int kRings = 10;     // from pole to pole of a sphere

// Round shapes at each level of detail: segments around, rings from pole to pole.
struct Detail {
    int segments, rings;
};
constexpr Detail kDetails[PrimitiveMesh::kDetailLevels] = {{kSegments, kRings}, {10, 6}, {6, 4}};

void AddQuad(PrimitiveMesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
             glm::vec3 normal) {
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (const glm::vec3& p : {a, b, c, d}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

PrimitiveMesh Cube() {
    PrimitiveMesh mesh;
    const float h = 0.5f;
    // Each face: its normal and two axes spanning it.
    const glm::vec3 faces[][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& [n, u, v] : faces) {
        const glm::vec3 c = n * h;
        AddQuad(mesh, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h,
                n);
    }
    return mesh;
}

// A surface of revolution around Y: `profile` gives (radius, height) of each ring
// from bottom to top, `normalOf` the ring's outward normal in the XY half-plane.
template <typename Profile>
PrimitiveMesh Revolve(int rings, Profile profile, int segments = kSegments) {
    PrimitiveMesh mesh;
    for (int r = 0; r <= rings; ++r) {
        const auto [radius, height, nr, ny] = profile(r);
        for (int s = 0; s <= segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const float x = std::sin(a), z = std::cos(a);
            mesh.positions.emplace_back(radius * x, height, radius * z);
            mesh.normals.push_back(glm::normalize(glm::vec3(nr * x, ny, nr * z)));
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const auto i = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            mesh.indices.insert(mesh.indices.end(),
                                {i, i + row, i + 1, i + 1, i + row, i + row + 1});
        }
    return mesh;
}

struct RingPoint {
    float radius, height, normalRadius, normalY;
};

// A ring of latitude on a sphere of radius `radius` centred at `centre` (on Y);
// `t` runs from 0 (bottom pole) to 1 (top pole).
RingPoint SphereRing(float t, float radius, float centre) {
    const float polar = glm::pi<float>() * (1.f - t);  // angle from +Y
    const float s = std::sin(polar), c = std::cos(polar);
    return {radius * s, centre + radius * c, s, c};
}

PrimitiveMesh Sphere(Detail d) {
    return Revolve(
        d.rings,
        [d](int r) { return SphereRing(static_cast<float>(r) / static_cast<float>(d.rings), 0.5f, 0.f); },
        d.segments);
}

PrimitiveMesh Capsule(Detail d) {
    // Two half spheres of radius 0.5 joined by a straight part one unit long.
    const int half = d.rings / 2;
    return Revolve(
        d.rings + 1,
        [half](int r) {
            const auto h = static_cast<float>(half);
            if (r <= half) return SphereRing(0.5f * static_cast<float>(r) / h, 0.5f, -0.5f);
            return SphereRing(0.5f + 0.5f * static_cast<float>(r - half - 1) / h, 0.5f, 0.5f);
        },
        d.segments);
}

void AddDisc(PrimitiveMesh& mesh, float y, float ny) {
    const auto centre = static_cast<std::uint32_t>(mesh.positions.size());
    mesh.positions.emplace_back(0.f, y, 0.f);
    mesh.normals.emplace_back(0.f, ny, 0.f);
    for (int s = 0; s <= kSegments; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
        mesh.positions.emplace_back(0.5f * std::sin(a), y, 0.5f * std::cos(a));
        mesh.normals.emplace_back(0.f, ny, 0.f);
    }
    for (int s = 0; s < kSegments; ++s) {
        const auto i = centre + 1 + static_cast<std::uint32_t>(s);
        mesh.indices.insert(mesh.indices.end(), {centre, i, i + 1});
    }
}

PrimitiveMesh Cylinder() {
    PrimitiveMesh mesh = Revolve(1, [](int r) {
        return RingPoint{0.5f, r == 0 ? -1.f : 1.f, 1.f, 0.f};
    });
    AddDisc(mesh, 1.f, 1.f);
    AddDisc(mesh, -1.f, -1.f);
    return mesh;
}

PrimitiveMesh Plane() {
    PrimitiveMesh mesh;
    AddQuad(mesh, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
    return mesh;
}

PrimitiveMesh Quad() {
    PrimitiveMesh mesh;
    AddQuad(mesh, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0},
            {0, 0, -1});
    return mesh;
}

}  // namespace

bool PrimitiveMesh::HasDetailLevels(PrimitiveShape shape) {
    return shape == PrimitiveShape::Sphere || shape == PrimitiveShape::Capsule;
}

PrimitiveMesh PrimitiveMesh::Of(PrimitiveShape shape, int detail) {
    const Detail d = kDetails[std::clamp(detail, 0, kDetailLevels - 1)];
    switch (shape) {
        case PrimitiveShape::Cube:
            return Cube();
        case PrimitiveShape::Sphere:
            return Sphere(d);
        case PrimitiveShape::Capsule:
            return Capsule(d);
        case PrimitiveShape::Cylinder:
            return Cylinder();
        case PrimitiveShape::Plane:
            return Plane();
        case PrimitiveShape::Quad:
            return Quad();
    }
    return Cube();
}

}  // namespace rf
