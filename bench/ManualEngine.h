#pragma once
// The engine a benchmark runs: on a manual clock that moves only when the benchmark
// advances it (`clock` is set to it), with an in-memory store and only errors logged.
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

#include <cstdint>
#include <memory>

namespace rf::bench {

inline std::unique_ptr<Engine> ManualEngine(ManualClock*& clock,
                                            std::uint64_t seed = EngineOptions{}.seed) {
    Log::SetMinimumLevel(LogLevel::Error);
    auto manual = std::make_unique<ManualClock>();
    clock = manual.get();
    EngineOptions options;
    options.clock = std::move(manual);
    options.seed = seed;
    return std::make_unique<Engine>(std::move(options));
}

}  // namespace rf::bench
