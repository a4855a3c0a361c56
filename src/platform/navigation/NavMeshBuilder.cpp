/*
 * Cuts the level's triangles into a grid of square tiles and builds Detour navmesh data for one
 * tile at a time. The constructor measures the level, stores each triangle's bounds in plan and
 * fixes the tile counts. BuildTile then picks the triangles near its tile and takes them through
 * Recast: voxels, regions, contours, polygons, and finally Detour's byte format. It changes no
 * member, so a tile's result does not depend on which tiles were built before.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include "platform/log/Log.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

namespace rf {

// BuildTile passes the address of the first vertex's x as a flat float array; padding in vec3
// would shift every later vertex.
static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "vertices are handed to Recast as floats");

void NavGeometry::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    // Taken before the insert, so it is the index of `a`. Each triangle brings its own three
    // vertices, and none are shared.
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

namespace {

// Rasterizing reports failure (out of memory, a bad span) in the Recast the native
// build links; the older Recast the browser build compiles returns nothing and so
// cannot fail that way.
template <typename... Args>
bool RasterizeTriangles(Args&&... args) {
    // The test depends on the template arguments, so only the branch that fits the linked Recast's
    // return type is instantiated.
    if constexpr (std::is_void_v<decltype(rcRasterizeTriangles(std::forward<Args>(args)...))>) {
        rcRasterizeTriangles(std::forward<Args>(args)...);
        return true;
    } else {
        return rcRasterizeTriangles(std::forward<Args>(args)...);
    }
}

// These deleters let BuildTile return early at any step without leaking what Recast allocated.
struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// The smallest number of bits that can number `count` things: 1 needs 0, 5 needs 3, 8 needs 3 and
// 9 needs 4.
int BitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count) ++bits;
    return bits;
}

constexpr int kMaxTileBits = 14;  // leaves 8 bits of polygons and 10 of salt
constexpr unsigned short kWalkFlag = 1;

}  // namespace

NavMeshBuilder::NavMeshBuilder(const NavMeshBuildSettings& settings, NavGeometry geometry)
    : settings_(settings), geometry_(std::move(geometry)) {
    const size_t triangles = geometry_.triangleCount();
    // Leaves before front() is called on what may be an empty vertex list.
    if (triangles == 0) return;
    min_ = max_ = geometry_.vertices.front();
    for (const glm::vec3& v : geometry_.vertices) {
        min_ = glm::min(min_, v);
        max_ = glm::max(max_, v);
    }
    triBounds_.reserve(triangles);
    for (size_t t = 0; t < triangles; ++t) {
        const glm::vec3& a = geometry_.vertices[static_cast<size_t>(geometry_.indices[t * 3])];
        const glm::vec3& b = geometry_.vertices[static_cast<size_t>(geometry_.indices[t * 3 + 1])];
        const glm::vec3& c = geometry_.vertices[static_cast<size_t>(geometry_.indices[t * 3 + 2])];
        const glm::vec3 lo = glm::min(a, glm::min(b, c));
        const glm::vec3 hi = glm::max(a, glm::max(b, c));
        // Packed as x, y = lowest x and z, and z, w = highest x and z. The overlap test in
        // BuildTile relies on this order.
        triBounds_.emplace_back(lo.x, lo.z, hi.x, hi.z);
    }
    const float tw = tileWorldSize();
    // Rounded up so that the last, partly filled tile is counted: 50 m at 19.2 m a tile is 2.6, so
    // 3 tiles. At least 1, as a level flat along one axis has no extent there.
    tilesX_ = std::max(1, static_cast<int>(std::ceil((max_.x - min_.x) / tw)));
    tilesZ_ = std::max(1, static_cast<int>(std::ceil((max_.z - min_.z) / tw)));
    // 14 bits number 16384 tiles: 128 x 128 just fits, while 129 x 128 needs a fifteenth bit.
    if (BitsFor(tilesX_ * tilesZ_) > kMaxTileBits) {
        Log::Error("navigation: the level needs {} x {} tiles, more than a navmesh holds; raise "
                   "the tile size. No navmesh is built",
                   tilesX_, tilesZ_);
        tilesX_ = tilesZ_ = 0;
    }
}

float NavMeshBuilder::tileWorldSize() const {
    // With the default settings, 64 cells of 0.3 m make 19.2 m.
    return static_cast<float>(settings_.tileSize) * settings_.cellSize;
}

int NavMeshBuilder::maxPolysPerTile() const {
    // Tile and polygon numbers share 22 bits, so more tiles leave fewer polygons for each. 100
    // tiles take 7 bits and leave 2^15 = 32768 polygons; at the full 14 bits, 256 remain.
    return 1 << (22 - std::min(BitsFor(std::max(1, tileCount())), kMaxTileBits));
}

// An empty result means the tile has no mesh, either because nothing in it is walkable or because
// a build step failed.
std::vector<unsigned char> NavMeshBuilder::BuildTile(int tx, int tz) const {
    const NavMeshBuildSettings& s = settings_;
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounded against the agent: height and radius up, climb down, so the grid never promises more
    // room than asked for. The defaults give 10 cells of height, 2 of climb and 2 of radius (0.5 /
    // 0.3 = 1.67).
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // The settings give a side and Recast wants an area: 8 cells become 64.
    cfg.minRegionArea = s.minRegionSize * s.minRegionSize;
    cfg.mergeRegionArea = s.mergeRegionSize * s.mergeRegionSize;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // The border brings in the neighbours' geometry, so that erosion and regions at the tile's
    // edge match on both sides. With a radius of 2 cells it is 5, and the grid is 64 + 10 = 74
    // cells wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // A distance below 0.9 cells turns height sampling off; the default 6 cells become 1.8 m.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.f : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;

    const float tw = tileWorldSize();
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The box is the tile widened by the border. By default, tile 1 runs from 19.2 - 1.5 = 17.7 m
    // to 38.4 + 1.5 = 39.9 m past the level's lowest x.
    cfg.bmin[0] = min_.x + static_cast<float>(tx) * tw - border;
    cfg.bmin[1] = min_.y;
    cfg.bmin[2] = min_.z + static_cast<float>(tz) * tw - border;
    cfg.bmax[0] = min_.x + static_cast<float>(tx + 1) * tw + border;
    cfg.bmax[1] = max_.y + s.agentHeight;
    cfg.bmax[2] = min_.z + static_cast<float>(tz + 1) * tw + border;

    std::vector<int> tris;
    for (size_t t = 0; t < triBounds_.size(); ++t) {
        const glm::vec4& b = triBounds_[t];
        // Skips triangles whose bounds miss the box in plan; touching counts as inside. Height is
        // not tested, as each tile spans the level's full height.
        if (b.x > cfg.bmax[0] || b.z < cfg.bmin[0] || b.y > cfg.bmax[2] || b.w < cfg.bmin[2]) continue;
        tris.insert(tris.end(), geometry_.indices.begin() + static_cast<long>(t * 3),
                    geometry_.indices.begin() + static_cast<long>(t * 3 + 3));
    }
    if (tris.empty()) return {};
    const int nt = static_cast<int>(tris.size() / 3);
    // The whole vertex list is passed, because the chosen triangles keep their original indices
    // into it.
    const float* verts = &geometry_.vertices.front().x;
    const int nv = static_cast<int>(geometry_.vertices.size());

    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, FreeHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                                    cfg.ch))
        return {};
    // Area 0 is unwalkable. The next call marks only triangles within the slope limit, and the
    // others still go in as obstacles.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris.data(), nt, areas.data());
    if (!RasterizeTriangles(&ctx, verts, nv, tris.data(), areas.data(), nt, *hf, cfg.walkableClimb))
        return {};
    // This filter goes first: it can make low obstacles such as kerbs walkable again, and the
    // ledge filter after it must have the last word on drops.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return {};
    // The compact field holds all that later steps read, so the larger one is freed early.
    hf.reset();
    // Walkable ground shrinks by the agent's radius, so the mesh marks where its centre may go.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {};
    // rcBuildRegions reads these distances, so they must be computed first.
    if (!rcBuildDistanceField(&ctx, *chf)) return {};
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};

    std::unique_ptr<rcContourSet, FreeContours> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return {};
    if (cset->nconts == 0) return {};
    std::unique_ptr<rcPolyMesh, FreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return {};
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh))
        return {};
    if (pmesh->npolys == 0) return {};
    // Polygons store vertex indices in 16 bits, with 0xffff reserved for "none". The polygon limit
    // is what the tile count leaves room for in a reference.
    if (pmesh->nverts >= 0xffff || pmesh->npolys > maxPolysPerTile()) {
        Log::Warning("navigation: tile {},{} has {} polygons, more than a tile holds; it is left out",
                     tx, tz, pmesh->npolys);
        return {};
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->areas[i] = 0;
        // Detour's default query filter passes over polygons with no flag set, so each one needs a
        // bit. With a single area, all ground falls under the same area cost.
        pmesh->flags[i] = kWalkFlag;
    }

    dtNavMeshCreateParams params;
    // Fields not set below, such as those for off-mesh connections, must read as zero, meaning
    // none.
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tx;
    // Detour's second tile axis is the world's z.
    params.tileY = tz;
    params.tileLayer = 0;
    // The polygon mesh's own bounds already leave out the border; cfg's would place the tile too
    // wide.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return {};
    // Copied because Detour allocated the buffer and it must go back through dtFree, which a
    // vector would not do.
    std::vector<unsigned char> out(data, data + size);
    dtFree(data);
    return out;
}

}  // namespace rf
