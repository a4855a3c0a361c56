#pragma once

#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshBuildSettings.h"

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rf {

struct NavGeometry;

// A built navmesh as Detour takes it: the grid it lies on and each tile's data.
struct NavMeshTiles {
    float origin[3] = {0.f, 0.f, 0.f};
    float tileSize = 0.f;  // world size of a tile's side
    int maxTiles = 0;
    int maxPolys = 0;
    struct Tile {
        int x = 0, z = 0;
        std::vector<unsigned char> data;
        bool operator==(const Tile&) const = default;
    };
    std::vector<Tile> tiles;  // in build order
    bool operator==(const NavMeshTiles& o) const;
};

// Navmeshes kept once built, so a layout's navmesh is made by Recast once: in memory
// for the rest of the run (a level played again, or reached through the menu) and,
// with a folder set, in a file per layout beside the save for later runs. The key is
// a hash of exactly what Recast is fed (the build settings and the world-space
// triangles), so any change to a layout, however it came about, is a new key and a
// fresh build. A file that is damaged, short or of another version is logged, left
// unused and written anew after the fresh build. Main thread only.
class NavMeshCache final : public EngineModule {
public:
    static NavMeshCache& Current();

    // The folder for kept navmeshes (made when the first is written); empty keeps them
    // in memory only.
    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    const std::filesystem::path& folder() const { return folder_; }

    static std::uint64_t KeyOf(const NavMeshBuildSettings& settings, const NavGeometry& geometry);

    // The navmesh kept under `key`, or null.
    std::shared_ptr<const NavMeshTiles> Find(std::uint64_t key);
    void Keep(std::uint64_t key, std::shared_ptr<const NavMeshTiles> tiles);

    std::filesystem::path FileFor(std::uint64_t key) const;
    static std::vector<unsigned char> Encode(std::uint64_t key, const NavMeshTiles& tiles);
    // Empty `fault` on success.
    [[nodiscard]] static NavMeshTiles Decode(const std::vector<unsigned char>& bytes,
                                             std::uint64_t key, std::string& fault);

private:
    static constexpr size_t kKeptInMemory = 4;

    std::filesystem::path folder_;
    std::list<std::pair<std::uint64_t, std::shared_ptr<const NavMeshTiles>>> recent_;  // newest first
};

}  // namespace rf
