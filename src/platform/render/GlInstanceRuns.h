#pragma once

#include "platform/render/MeshStore.h"
#include "platform/render/SceneBatches.h"

#include <array>
#include <cstddef>

namespace rf {

// The opaque runs' instances on the GPU, kept from frame to frame: each run of a shape
// without levels of detail (its instances drawn as they lie, in one call) has a buffer
// of its own, patched each frame only where the MeshStore wrote the run since the
// last frame, so standing solids cost the upload nothing. Runs of shapes with levels
// of detail are planned afresh each frame by the eye, so they are not kept here. One
// renderer takes a store's written stretches. Needs the GL context current while it
// holds buffers.
class GlInstanceRuns {
public:
    GlInstanceRuns() = default;
    GlInstanceRuns(const GlInstanceRuns&) = delete;
    GlInstanceRuns& operator=(const GlInstanceRuns&) = delete;
    ~GlInstanceRuns();

    // Once a frame, after the gathering.
    void Sync(MeshStore& store);
    // A batch drawn from its kept buffer.
    static bool Kept(const MeshBatch& batch);
    unsigned BufferOf(int run) const { return runs_[static_cast<std::size_t>(run)].buffer; }

private:
    struct Run {
        unsigned buffer = 0;
        std::size_t capacity = 0;  // instances
    };
    std::array<Run, MeshStore::kRunCount> runs_{};
};

}  // namespace rf
