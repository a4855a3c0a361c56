/*
 * Averages frame times over windows of about a second and lowers the scale while they are slow.
 * Each lowering is judged by the next window's mean, and the first that fails is undone and ends
 * all changes.
 */
#include "platform/render/AutoRenderScale.h"

#include "platform/log/Log.h"

#include <algorithm>

namespace rf {

float AutoRenderScale::Update(double interval) {
    sinceStart_ += interval;
    if (settled_ || sinceStart_ < 2.0 || !(interval < 0.25)) return scale_;
    seconds_ += interval;
    ++frames_;
    if (seconds_ < 1.0) return scale_;
    const double mean = seconds_ / frames_;
    seconds_ = 0.0;
    frames_ = 0;
    if (meanBeforeStep_ > 0.0) {
        // After a 30 ms mean the next must be at most 28.5 ms; a step that passes falls through
        // and may be followed by another at once.
        const bool helped = mean <= meanBeforeStep_ * kWorthwhile;
        meanBeforeStep_ = 0.0;
        if (!helped) {
            scale_ = std::min(1.f, scale_ + kStep);
            settled_ = true;
            Log::Info("window: a smaller 3D view did not make frames faster ({:.1f} ms); it "
                      "stays at {:.0f}% of the window",
                      1000.0 * mean, scale_ * 100.f);
            return scale_;
        }
    }
    if (mean > kSlowFrame && scale_ > kLowest) {
        meanBeforeStep_ = mean;
        scale_ = std::max(kLowest, scale_ - kStep);
        Log::Info("window: frames take {:.1f} ms; the 3D view is drawn at {:.0f}% of the window",
                  1000.0 * mean, scale_ * 100.f);
    }
    return scale_;
}

}  // namespace rf
