#pragma once

#include "platform/render/GlMeshes.h"

#include <vector>

namespace rf {

// The offscreen pictures a frame is drawn into: the picture drawn multisampled (when
// the driver can), the plain one it is resolved into (copied to the window and read
// for screenshots), and the smaller one the 3D view is drawn into when the render
// scale is under 1. Needs the GL context current while it holds pictures.
struct GlFrameTargets {
    GlPicture drawn, resolved;
    GlPicture scaled;
    int scaledWidth = 0, scaledHeight = 0;
    int samples = 0;  // of the drawn picture; 0 or 1: drawn straight into the plain one
    int width = 0, height = 0;
    bool hasFrame = false;

    GlFrameTargets() = default;
    GlFrameTargets(const GlFrameTargets&) = delete;
    GlFrameTargets& operator=(const GlFrameTargets&) = delete;
    ~GlFrameTargets() { Drop(); }

    void Drop();
    // The pictures of a window of w x h pixels; false (with a log line) when even the
    // plain one cannot be made. Without a multisampled one, drawn without smoothing.
    bool Ensure(int w, int h);
    bool EnsureScaled(int w, int h);
    // Where the 3D view is drawn at the window's size.
    unsigned DrawTarget() const { return samples > 1 ? drawn.framebuffer : resolved.framebuffer; }
    // The resolved picture as RGB bytes, top row first; empty when no frame was drawn.
    std::vector<unsigned char> ReadRgb(int& w, int& h) const;
};

}  // namespace rf
