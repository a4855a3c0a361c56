#pragma once

#include <chrono>

namespace rf {

// Game time is a sum of frame times in floating point: a moment due "at 2 s" (a
// delayed call, a wait, a fixed step, a timed destroy) counts as reached when the
// clock is this close, so that it does not slip a frame.
inline constexpr double kTimeSlack = 1e-6;

// Where real time comes from. The windowed game reads the wall clock; tests and the
// headless runner move a manual clock by the frame length they choose.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;  // seconds since an arbitrary start
};

class SteadyClock final : public Clock {
public:
    double Now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

class ManualClock final : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0.0;
};

}  // namespace rf
