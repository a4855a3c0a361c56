#pragma once

namespace rf {

// Chooses the 3D view's render scale from measured frame times: while frames take
// longer than a 50 Hz frame (their mean over a second of frames, after the first two
// seconds), it steps down by 1/8, to half the window's size at most. It never steps
// back up within a run, so it cannot swing between two sizes. Intervals of a quarter
// of a second or more (a load, a hitch) are left out.
class AutoRenderScale {
public:
    static constexpr float kLowest = 0.5f;
    static constexpr float kStep = 0.125f;
    static constexpr double kSlowFrame = 1.0 / 50.0;

    // Takes the time since the last frame; the scale for this one.
    float Update(double interval);
    float scale() const { return scale_; }

private:
    float scale_ = 1.f;
    double sinceStart_ = 0.0;
    double seconds_ = 0.0;
    int frames_ = 0;
};

}  // namespace rf
