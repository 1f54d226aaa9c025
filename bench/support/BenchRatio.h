#pragma once

#include <algorithm>
#include <chrono>

#include <benchmark/benchmark.h>

namespace bench {

// The mean seconds of one run over a batch of runs.
template <class Run>
double BatchSeconds(Run const& run, int batch)
{
    auto const start = std::chrono::steady_clock::now();
    for (int i = 0; i < batch; ++i)
        benchmark::DoNotOptimize(run());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / batch;
}

// How many times as long `ours` takes as `theirs`: the best of 9 batches of
// each (about 20 ms of the reference a batch), taking turns, so that both
// meet the same load on the machine.
double Ratio(auto const& ours, auto const& theirs)
{
    int const batch = std::max(1, int(0.02 / std::max(BatchSeconds(theirs, 1), 1e-9)));
    double bestOurs = 1e9, bestTheirs = 1e9;
    for (int round = 0; round < 9; ++round) {
        bestOurs = std::min(bestOurs, BatchSeconds(ours, batch));
        bestTheirs = std::min(bestTheirs, BatchSeconds(theirs, batch));
    }
    return bestOurs / bestTheirs;
}

} // namespace bench
