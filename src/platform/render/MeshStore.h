#pragma once

#include "platform/core/MoveList.h"
#include "platform/render/PrimitiveShape.h"
#include "platform/render/SceneBatches.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rf {

class MeshRenderer;
class Transform;

// Where a mesh's instance is kept: nowhere (fully faded out), in its shape's opaque
// list, or with the see-through ones.
enum class MeshPlace : std::uint8_t { None, Opaque, SeeThrough };

// The packed instances of every visible mesh, kept from frame to frame: the opaque
// ones in runs (one list for each shape, with or without a pattern, mirrored or not:
// what one instanced draw of a shape without levels of detail takes as it stands),
// the see-through ones apart (they are put in order by distance each frame). A mesh
// joins when it is enabled and leaves when it is disabled or freed; Update brings the
// lists up to date by looking only at the meshes whose transforms moved (the render
// channel's MoveList) and those repainted through their setters, so a mesh that
// stands still and keeps its look costs a frame nothing. Each run counts the stretch
// of it written since its renderer last took it (TakeWritten), so that the renderer's
// copy of the run on the GPU is patched there and nowhere else.
//
// The order within a run is the order meshes were placed in, a leaving mesh's place
// taken by the run's last; opaque solids are depth-tested, so it does not show.
class MeshStore {
public:
    static constexpr int kShapeCount = static_cast<int>(PrimitiveShape::Quad) + 1;
    // Run r: shape r / 4, patterned (r / 2) % 2, mirrored r % 2; in the order the
    // renderer draws a shape's groups in.
    static constexpr int kRunCount = kShapeCount * 4;
    static PrimitiveShape ShapeOf(int run) { return static_cast<PrimitiveShape>(run / 4); }
    static bool PatternedRun(int run) { return (run / 2) % 2 == 1; }
    static bool MirroredRun(int run) { return run % 2 == 1; }

    // A stretch of a run's instances, [from, to); empty when from >= to.
    struct Stretch {
        std::size_t from = 0, to = 0;
    };

    MeshStore() = default;
    MeshStore(const MeshStore&) = delete;
    MeshStore& operator=(const MeshStore&) = delete;
    // Meshes still listed are let go, as when the renderer's registry ends first.
    ~MeshStore();

    void Join(MeshRenderer& mesh);
    void Leave(MeshRenderer& mesh);
    // Its look changed: it is looked at again on the next Update.
    void Repainted(MeshRenderer& mesh);

    void Update();

    const std::vector<MeshInstance>& run(int r) const { return runs_[static_cast<std::size_t>(r)]; }
    // The stretch of run r written since the last call, within its present size;
    // the run's written stretch starts again empty. One renderer takes them.
    Stretch TakeWritten(int r);
    const std::vector<MeshRenderer*>& seeThrough() const { return seeThrough_; }
    static const MeshInstance& SeeThroughInstance(const MeshRenderer& mesh);
    // The instances the last Update wrote (moved or repainted meshes).
    std::size_t patched() const { return patched_; }
    // Moves and repaints waiting for the next Update.
    std::size_t pending() const { return moves_.size() + repainted_.size(); }

private:
    MeshInstance& InstanceOf(MeshRenderer& mesh);
    void Place(MeshRenderer& mesh);
    void Unplace(MeshRenderer& mesh);
    void Put(MeshRenderer& mesh, MeshPlace to, int run, const MeshInstance& instance);
    void Written(int run, std::size_t at);
    void TakeMovesAsRepaints();
    void Follow(MeshRenderer& mesh);
    void Unfollow(MeshRenderer& mesh);
    static MeshRenderer* FirstOn(const Transform& t);

    static constexpr std::size_t kMovesKept = 1024;

    MoveList moves_{MoveChannel::Render};
    std::vector<Transform*> moved_;
    std::vector<MeshRenderer*> repainted_;
    std::array<std::vector<MeshInstance>, kRunCount> runs_;
    std::array<std::vector<MeshRenderer*>, kRunCount> runOwners_;
    std::array<Stretch, kRunCount> written_;
    std::vector<MeshRenderer*> seeThrough_;
    std::vector<MeshRenderer*> joined_;  // every listed mesh, to let go at the end
    std::size_t patched_ = 0;
};

}  // namespace rf
