/*
 * Mirrors the store's instance runs in one GL buffer each, uploading just the stretch written
 * since the last Sync unless a run has outgrown its buffer. Runs of shapes with detail levels get
 * no buffer, and Kept tells by the same test which batches can draw from one. Sync and the
 * destructor need the GL context current.
 */
#include "platform/render/GlInstanceRuns.h"

#include "platform/render/GlApi.h"
#include "platform/render/PrimitiveMesh.h"

#include <algorithm>

namespace rf {

GlInstanceRuns::~GlInstanceRuns() {
    for (const Run& run : runs_)
        if (run.buffer) glDeleteBuffers(1, &run.buffer);
}

bool GlInstanceRuns::Kept(const MeshBatch& batch) {
    return batch.run >= 0 && !PrimitiveMesh::HasDetailLevels(batch.shape);
}

void GlInstanceRuns::Sync(MeshStore& store) {
    constexpr auto kSize = static_cast<GLsizeiptr>(sizeof(MeshInstance));
    for (int r = 0; r < MeshStore::kRunCount; ++r) {
        // Taken from every run, kept or not, so that none piles up.
        const MeshStore::Stretch written = store.TakeWritten(r);
        const std::vector<MeshInstance>& instances = store.run(r);
        if (instances.empty() || PrimitiveMesh::HasDetailLevels(MeshStore::ShapeOf(r))) continue;
        Run& run = runs_[static_cast<size_t>(r)];
        if (!run.buffer) glGenBuffers(1, &run.buffer);
        glBindBuffer(GL_ARRAY_BUFFER, run.buffer);
        // Growing discards the buffer's old contents, so the whole run is sent again. A run of 100
        // gets room for 150, and up to that size later calls send the written stretch alone; small
        // runs start at 64.
        if (instances.size() > run.capacity) {
            // Room to grow, so that a few more solids do not upload the run again.
            run.capacity = std::max(instances.size() + instances.size() / 2, size_t{64});
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(run.capacity) * kSize, nullptr,
                         GL_DYNAMIC_DRAW);
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size()) * kSize,
                            instances.data());
        } else if (written.from < written.to) {
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(written.from) * kSize,
                            static_cast<GLsizeiptr>(written.to - written.from) * kSize,
                            instances.data() + written.from);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace rf
