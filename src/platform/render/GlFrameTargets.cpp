/*
 * Makes the offscreen pictures for a given size, keeps them while that size holds, and reads the
 * finished one back. Ensure comes first: it sets width and height, and on a new size drops every
 * picture, the scaled one included, so EnsureScaled must follow it. ReadRgb relies on hasFrame,
 * which Drop clears.
 */
#include "platform/render/GlFrameTargets.h"

#include "platform/log/Log.h"
#include "platform/render/GlApi.h"

#include <algorithm>
#include <cstddef>

namespace rf {

void GlFrameTargets::Drop() {
    GlPicture::Drop(drawn);
    GlPicture::Drop(resolved);
    GlPicture::Drop(scaled);
    hasFrame = false;
}

bool GlFrameTargets::Ensure(int w, int h) {
    // Looks at the resolved picture, as the multisampled one may rightly be absent.
    if (resolved.framebuffer && w == width && h == height) return true;
    Drop();
    width = w;
    height = h;
    const bool multisampled = samples > 1;
    if (multisampled && !GlPicture::Make(drawn, samples, true, w, h)) {
        Log::Warning("window: no multisampled picture; drawing without smoothing");
        GlPicture::Drop(drawn);
        // Makes DrawTarget choose the resolved picture, and keeps later resizes from trying
        // multisampling again.
        samples = 0;
    }
    // Its own depth even when multisampled: the interface's minimap is drawn into it
    // when the 3D view is scaled.
    if (!GlPicture::Make(resolved, 0, true, w, h)) {
        Log::Error("window: no offscreen picture of {} x {} pixels", w, h);
        Drop();
        return false;
    }
    return true;
}

bool GlFrameTargets::EnsureScaled(int w, int h) {
    if (scaled.framebuffer && w == scaledWidth && h == scaledHeight) return true;
    GlPicture::Drop(scaled);
    scaledWidth = w;
    scaledHeight = h;
    if (GlPicture::Make(scaled, 0, true, w, h)) return true;
    GlPicture::Drop(scaled);
    return false;
}

std::vector<unsigned char> GlFrameTargets::ReadRgb(int& w, int& h) const {
    w = h = 0;
    if (!hasFrame) return {};
    // RGBA is the one format OpenGL ES is sure to read.
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows run bottom-up; pictures' top-down.
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t from = (static_cast<size_t>(y) * width + x) * 4;
            // Mirrors the row and drops alpha: in a picture 4 wide and 3 high, pixel x = 1 of GL's
            // row 0 is read at byte 4 and written at byte 27, in the last row.
            const size_t to = (static_cast<size_t>(height - 1 - y) * width + x) * 3;
            std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(from), 3,
                        rgb.begin() + static_cast<std::ptrdiff_t>(to));
        }
    w = width;
    h = height;
    return rgb;
}

}  // namespace rf
