// A filter's output handed to the host and 16-bit pixels reduced to 8 bits,
// over 2048 x 2048 pixels of 4 planes (colour and transparency).
//
// Measured in the same run beside each case, as references:
//   x_merge    handing over (SetOutData: the filter's planar pixmap
//              interleaved into the host's output buffer) over OpenCV's
//              cv::merge of the same planes into a preallocated matrix of
//              the same layout;
//   x_convert  the 16-to-8 reduction (DownSamplePixels16To8) over OpenCV's
//              convertTo of the same planes, scaled by 255 / 32768, each
//              plane into a preallocated 8-bit matrix.
// The references move as many bytes as the operation does; the goal is a
// ratio of at most 1.5. The host's advance state answers at once and its
// buffer is made once, so the ratios measure the filter's own work.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <random>
#include <vector>

#include "core/CRectL.h"
#include "core/CService.h"
#include "host/CImagrixFilter.h"
#include "pixels/CMemoryPixmap.h"

namespace Dravon {

// No filter plug-in is built: the benchmark makes its own object.
CImagrixFilter* CImagrixFilter::Create(int) { return nullptr; }

} // namespace Dravon

namespace {

using Dravon::CImagrixFilter;
using Dravon::CMemoryPixmap;

constexpr int kSide = 2048;
constexpr int kPlanes = 4;

// A filter over a record of an image of kSide x kSide in the mode, whose
// host hands out the same output buffer at every advance state.
class BenchFilter : public CImagrixFilter {
public:
    BenchFilter(short mode, int sampleBytes) : CImagrixFilter(0, 0), mBuffer(std::size_t(kSide) * kSide * kPlanes * sampleBytes)
    {
        mRecord.imageMode = mode;
        mRecord.imageSize = Point {kSide, kSide};
        mRecord.filterRect = Rect {0, 0, kSide, kSide};
        mRecord.advanceState = [] { return short(0); };
        mRecord.outData = mBuffer.data();
        mRecord.outRowBytes = kSide * kPlanes * sampleBytes;
        DispatchContinue(&mRecord, nullptr);
    }
    ~BenchFilter() override { Dravon::CService::DisposeAll(); }

    std::uint8_t* Output() { return mBuffer.data(); }

private:
    FilterRecord mRecord {};
    std::vector<std::uint8_t> mBuffer;
};

// Planes of random samples of the depth, at most 32768 for 16 bits.
CMemoryPixmap Random(int depth)
{
    CMemoryPixmap pixmap(depth, kSide, kSide, kPlanes, 4, 0);
    std::mt19937 random {unsigned(depth)};
    if (depth == 16) {
        auto* const samples = reinterpret_cast<std::uint16_t*>(pixmap.Base());
        for (unsigned long i = 0; i < pixmap.GetBlockSize() / 2; ++i)
            samples[i] = std::uint16_t(random() % 32769);
    } else {
        for (unsigned long i = 0; i < pixmap.GetBlockSize(); ++i)
            pixmap.Base()[i] = std::uint8_t(random());
    }
    return pixmap;
}

std::vector<cv::Mat> Planes(CMemoryPixmap const& pixmap, int type)
{
    std::vector<cv::Mat> planes;
    for (int p = 0; p < kPlanes; ++p)
        planes.emplace_back(kSide, kSide, type, pixmap.Base() + p * pixmap.GetPlaneBytes(),
                            static_cast<std::size_t>(pixmap.GetRowBytes()));
    return planes;
}

// The thread's own CPU time: what the scheduler gives other programs on a
// shared machine does not count.
double Now()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Each iteration times the operation, then its reference; the ratio
// compares the best time of each.
template <class Operation, class Reference>
void Compare(benchmark::State& state, char const* ratio, Operation operation, Reference reference)
{
    double best = 1e9;
    double bestReference = 1e9;
    for (auto _ : state) {
        double start = Now();
        operation();
        benchmark::ClobberMemory();
        double const seconds = Now() - start;
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);

        start = Now();
        reference();
        benchmark::ClobberMemory();
        bestReference = std::min(bestReference, Now() - start);
    }
    state.counters["best_ms"] = best * 1e3;
    state.counters["reference_ms"] = bestReference * 1e3;
    state.counters[ratio] = best / bestReference;
}

void HandOver(benchmark::State& state, int depth)
{
    int const bytes = depth / 8;
    BenchFilter filter(depth == 16 ? 11 : 3, bytes);
    CMemoryPixmap pixmap = Random(depth);
    int const type = depth == 16 ? CV_16UC1 : CV_8UC1;
    std::vector<cv::Mat> const planes = Planes(pixmap, type);
    cv::Mat merged(kSide, kSide, CV_MAKETYPE(CV_MAT_DEPTH(type), kPlanes));
    Compare(
        state, "x_merge",
        [&] {
            filter.SetOutData(pixmap, kPlanes);
            benchmark::DoNotOptimize(filter.Output());
        },
        [&] {
            cv::merge(planes, merged);
            benchmark::DoNotOptimize(merged.data);
        });
}

void Reduce(benchmark::State& state)
{
    CMemoryPixmap source = Random(16);
    CMemoryPixmap target(8, kSide, kSide, kPlanes, 4, 0);
    std::vector<cv::Mat> const from = Planes(source, CV_16UC1);
    std::vector<cv::Mat> to(kPlanes);
    for (cv::Mat& plane : to)
        plane.create(kSide, kSide, CV_8UC1);
    Compare(
        state, "x_convert",
        [&] {
            int mode = 0;
            CImagrixFilter::DownSamplePixels16To8(target, source, mode, 11);
            benchmark::DoNotOptimize(target.Base());
        },
        [&] {
            for (int p = 0; p < kPlanes; ++p)
                from[std::size_t(p)].convertTo(to[std::size_t(p)], CV_8U, 255.0 / 32768.0);
            benchmark::DoNotOptimize(to[0].data);
        });
}

BENCHMARK_CAPTURE(HandOver, output_8_bit, 8)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HandOver, output_16_bit, 16)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Reduce)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Large buffers would otherwise be mapped afresh, and faulted in page by
    // page, whenever one is made.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
