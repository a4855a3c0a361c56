#pragma once

namespace rf {

// Chooses the 3D view's render scale from measured frame times: while frames take
// longer than a 50 Hz frame (their mean over a second of frames, after the first two
// seconds), it steps down by 1/8, to half the window's size at most. A step that does
// not make frames at least 5% faster is taken back, and the scale then stays: the
// frame is held back by something other than the view's pixels (the interface, the
// display), and a blurrier view would buy nothing. It never steps back up otherwise
// within a run, so it cannot swing between two sizes. Intervals of a quarter of a
// second or more (a load, a hitch) are left out.
class AutoRenderScale {
public:
    static constexpr float kLowest = 0.5f;
    static constexpr float kStep = 0.125f;
    static constexpr double kSlowFrame = 1.0 / 50.0;
    static constexpr double kWorthwhile = 0.95;  // a step must bring frames to this share

    // Takes the time since the last frame; the scale for this one.
    float Update(double interval);
    float scale() const { return scale_; }
    // The scale has been taken back after a step that did not help; it stays.
    bool settled() const { return settled_; }

private:
    float scale_ = 1.f;
    double sinceStart_ = 0.0;
    double seconds_ = 0.0;
    int frames_ = 0;
    double meanBeforeStep_ = 0.0;  // 0: no step is being judged
    bool settled_ = false;
};

}  // namespace rf
