#include "platform/time/Random.h"

#include "platform/core/Engine.h"

namespace rf {

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Our own mapping, not a library distribution, so the same seed draws the same
    // numbers with any standard library.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    auto& g = Engine::Current().random();
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw;
    do draw = g();
    while (draw >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float lo, float hi) {
    if (hi <= lo) return lo;
    return lo + (hi - lo) * value();
}

float Random::value() {
    const std::uint64_t draw = Engine::Current().random()() >> 40;  // 24 bits
    return static_cast<float>(draw) / static_cast<float>((1u << 24) - 1);
}

void Random::InitState(std::uint64_t seed) { Engine::Current().Reseed(seed); }

}  // namespace rf
