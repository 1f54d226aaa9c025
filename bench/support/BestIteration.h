#pragma once

#include <algorithm>
#include <chrono>

#include <benchmark/benchmark.h>

namespace bench {

// Times each iteration of `work` by hand (the benchmark uses manual time)
// and keeps the best seconds in `best`, the figure ratios are taken of.
template <class Work>
void MeasureBest(benchmark::State& state, double& best, Work work)
{
    best = 1e9;
    for (auto _ : state) {
        auto const start = std::chrono::steady_clock::now();
        work();
        benchmark::ClobberMemory();
        double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
    }
}

} // namespace bench
