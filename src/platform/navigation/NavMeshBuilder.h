#pragma once

#include "platform/navigation/NavMeshBuildSettings.h"

#include <glm/glm.hpp>

#include <vector>

namespace rf {

// World-space triangles the navmesh is built from.
struct NavGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;  // three a triangle

    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    size_t triangleCount() const { return indices.size() / 3; }
};

// Builds the navmesh tile by tile with Recast, so that a scene load can spread the
// work over frames. Each tile comes out as Detour tile data (bytes) for the navmesh.
class NavMeshBuilder {
public:
    NavMeshBuilder(const NavMeshBuildSettings& settings, NavGeometry geometry);

    bool empty() const { return tilesX_ == 0; }
    int tilesX() const { return tilesX_; }
    int tilesZ() const { return tilesZ_; }
    int tileCount() const { return tilesX_ * tilesZ_; }
    glm::vec3 origin() const { return min_; }
    float tileWorldSize() const;
    // The most polygons a tile may hold given the number of tiles (Detour packs both
    // into one 32-bit reference).
    int maxPolysPerTile() const;

    // The tile's data, or nothing when the tile holds no walkable surface.
    std::vector<unsigned char> BuildTile(int tx, int tz) const;

private:
    NavMeshBuildSettings settings_;
    NavGeometry geometry_;
    std::vector<glm::vec4> triBounds_;  // min x, min z, max x, max z of each triangle
    glm::vec3 min_{0.f}, max_{0.f};
    int tilesX_ = 0, tilesZ_ = 0;
};

}  // namespace rf
