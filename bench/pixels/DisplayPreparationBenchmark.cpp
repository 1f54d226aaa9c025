// Preparing 4096 x 4096 pixels of 1 to 4 planes for display: the operation
// the system port's pixmap drawing picks for each plane count, into a 32-bit
// display pixmap of 64 MiB.
//
// Measured in the same run beside each case, as references:
//   x_merge   its best time over that of OpenCV's cv::merge of the same
//             planes in the display's byte order A, R, G, B (a constant
//             plane where the operation writes a constant or keeps a byte),
//             into a preallocated matrix of the same bytes;
//   x_memcpy  its best time over that of memcpy of the destination's 64 MiB;
//   x_mix     (3 planes) its best time over that of OpenCV's cv::mixChannels
//             of the three planes into channels 1 to 3 of that matrix,
//             channel 0 kept.
// The references write as many bytes as the operation does, so they mark
// memory-bandwidth scale; the goal is x_merge <= 1. The 3-plane operation
// keeps byte 0 of every display pixel, so it must also read the 64 MiB it
// writes, which merge, writing a constant there, is spared: for it the
// fair peer is mixChannels, which keeps channel 0 as the operation keeps
// byte 0, and the goal is x_mix <= 1 (x_merge is shown as well).

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <ctime>
#include <cstring>
#include <random>
#include <vector>

#include "core/CRectL.h"
#include "pixels/CDisplayPixmap.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/DisplayPreparation.h"

namespace {

using Dravon::CDisplayPixmap;
using Dravon::CMemoryPixmap;
using Dravon::CRectL;

constexpr int kSide = 4096;

// Four planes of random samples, made once.
CMemoryPixmap const& Source()
{
    static CMemoryPixmap const source = [] {
        CMemoryPixmap pixmap(8, kSide, kSide, 4, 4, 0);
        std::mt19937 random(4096);
        unsigned int* const words = reinterpret_cast<unsigned int*>(pixmap.Base());
        for (unsigned long i = 0; i < pixmap.GetBlockSize() / 4; ++i)
            words[i] = random();
        return pixmap;
    }();
    return source;
}

cv::Mat Plane(int p)
{
    CMemoryPixmap const& source = Source();
    return cv::Mat(kSide, kSide, CV_8UC1, source.Base() + p * source.GetPlaneBytes(),
                   static_cast<std::size_t>(source.GetRowBytes()));
}

// The thread's own CPU time, stalls on memory included: the time the
// scheduler gives other programs on a shared machine does not count.
double Now()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// cv::merge of the planes the operation reads, in display order.
std::vector<cv::Mat> MergeOrder(int planes)
{
    cv::Mat const opaque(kSide, kSide, CV_8UC1, cv::Scalar(255));
    switch (planes) {
    case 1:
        return {opaque, Plane(0), Plane(0), Plane(0)};
    case 2:
        return {Plane(1), Plane(0), Plane(0), Plane(0)};
    case 3:
        return {opaque, Plane(0), Plane(1), Plane(2)};
    default:
        return {Plane(3), Plane(0), Plane(1), Plane(2)};
    }
}

void PrepareFor(int planes, CMemoryPixmap const& source, CDisplayPixmap& display)
{
    CRectL const all(0, 0, kSide, kSide);
    switch (planes) {
    case 1:
        Dravon::PrepareDisplayGrayToRGBNoAlpha(source, display, all, all);
        break;
    case 2:
        Dravon::PrepareDisplayGrayAlpha(source, display, all, all);
        break;
    case 3:
        Dravon::PrepareDisplayRGB(source, display, all, all);
        break;
    default:
        Dravon::PrepareDisplayRGBAlphaNoBlend(source, display, all, all);
    }
}

// Each iteration times the operation, then the two references, one after
// the other, so a busy machine slows all three alike; the ratios compare the
// best time of each.
void Prepare(benchmark::State& state, int planes)
{
    CMemoryPixmap const& source = Source();
    CDisplayPixmap display(32, kSide, kSide);
    std::size_t const bytes = static_cast<std::size_t>(display.GetRowBytes()) * kSide;
    std::vector<cv::Mat> const order = MergeOrder(planes);
    cv::Mat merged(kSide, kSide, CV_8UC4, cv::Scalar::all(0));
    std::vector<unsigned char> const from(bytes, 1);
    std::vector<unsigned char> to(bytes, 0);

    // The three colour planes into channels 1 to 3, channel 0 kept.
    std::vector<cv::Mat> const colour = {Plane(0), Plane(1), Plane(2)};
    int const fromTo[] = {0, 1, 1, 2, 2, 3};
    double best = 1e9, bestMerge = 1e9, bestMemcpy = 1e9, bestMix = 1e9;
    for (auto _ : state) {
        double start = Now();
        PrepareFor(planes, source, display);
        benchmark::DoNotOptimize(display.Base());
        benchmark::ClobberMemory();
        double const seconds = Now() - start;
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);

        start = Now();
        cv::merge(order, merged);
        benchmark::ClobberMemory();
        bestMerge = std::min(bestMerge, Now() - start);

        start = Now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        bestMemcpy = std::min(bestMemcpy, Now() - start);

        if (planes == 3) {
            start = Now();
            cv::mixChannels(colour.data(), colour.size(), &merged, 1, fromTo, 3);
            benchmark::ClobberMemory();
            bestMix = std::min(bestMix, Now() - start);
        }
    }
    state.counters["best_ms"] = best * 1e3;
    state.counters["merge_ms"] = bestMerge * 1e3;
    state.counters["memcpy_ms"] = bestMemcpy * 1e3;
    state.counters["x_merge"] = best / bestMerge;
    state.counters["x_memcpy"] = best / bestMemcpy;
    if (planes == 3) {
        state.counters["mix_ms"] = bestMix * 1e3;
        state.counters["x_mix"] = best / bestMix;
    }
}

BENCHMARK_CAPTURE(Prepare, grey_1_plane, 1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Prepare, grey_alpha_2_planes, 2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Prepare, rgb_3_planes, 3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Prepare, rgb_alpha_4_planes, 4)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Buffers of 64 MiB would otherwise be mapped afresh, and faulted in page
    // by page, whenever one is made.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
