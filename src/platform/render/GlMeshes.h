#pragma once

#include "platform/render/PrimitiveMesh.h"

#include <cstddef>

namespace rf {

// A shape's triangles on the GPU, with the instance attributes (locations 2 to 12,
// one set per instance) read from the renderer's instance buffer.
struct GpuMesh {
    unsigned vao = 0, vertices = 0, indices = 0;
    int count = 0;  // indices
};

// Uploads the mesh; `instances` is the buffer the instance attributes come from.
GpuMesh Upload(const PrimitiveMesh& mesh, unsigned instances);
// Points the instance attributes of the bound mesh at instances from `first` on.
void PointInstances(size_t first);

// An offscreen picture: colour and, when asked, depth; multisampled when `samples`
// is above 1.
struct GlPicture {
    unsigned framebuffer = 0, colour = 0, depth = 0;

    // False when the framebuffer is not complete (the picture is then half made;
    // Drop it).
    static bool Make(GlPicture& p, int samples, bool withDepth, int w, int h);
    static void Drop(GlPicture& p);
};

}  // namespace rf
