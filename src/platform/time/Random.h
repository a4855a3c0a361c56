#pragma once

#include <cstdint>

namespace rf {

// The run's one random generator, seeded by --seed so that a run repeats exactly.
class Random {
public:
    // A whole number from [lo, hi): hi itself is never drawn; lo when hi <= lo.
    static int Range(int lo, int hi);
    // A float from [lo, hi], both ends included.
    static float Range(float lo, float hi);
    static float value();  // [0, 1]
    static void InitState(std::uint64_t seed);
};

}  // namespace rf
