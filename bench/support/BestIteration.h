#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>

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

// The thread's own processor time: what the scheduler gives other programs
// on a shared machine does not count.
inline double ThreadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Times `work` and then `reference` in every iteration, in the thread's own
// time, so that a busy machine slows both alike; keeps the best seconds of
// each in `best` and `bestReference`. `prepare` runs untimed before each:
// what the two consume (a plane they clear) made ready again.
template <class Prepare, class Work, class Reference>
void MeasureBestBeside(benchmark::State& state, double& best, double& bestReference, Prepare prepare, Work work,
                       Reference reference)
{
    best = bestReference = 1e9;
    for (auto _ : state) {
        prepare();
        double start = ThreadSeconds();
        work();
        benchmark::ClobberMemory();
        double const seconds = ThreadSeconds() - start;
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);

        prepare();
        start = ThreadSeconds();
        reference();
        benchmark::ClobberMemory();
        bestReference = std::min(bestReference, ThreadSeconds() - start);
    }
}

template <class Work, class Reference>
void MeasureBestBeside(benchmark::State& state, double& best, double& bestReference, Work work, Reference reference)
{
    MeasureBestBeside(state, best, bestReference, [] {}, work, reference);
}

} // namespace bench
