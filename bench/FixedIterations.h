#pragma once
// With ROBOTFORMS_BENCH_ITERATIONS=N a benchmark given FixedIterations runs exactly N
// iterations, so that counts of instructions (bench/count-instructions) cover the
// same work in each build.
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace rf::bench {

inline void FixedIterations(benchmark::internal::Benchmark* b) {
    if (const char* n = std::getenv("ROBOTFORMS_BENCH_ITERATIONS"); n && std::atoi(n) > 0)
        b->Iterations(std::atoi(n));
}

}  // namespace rf::bench
