// Two scans against references measured in the same run:
//
//   - CopyPixels of an 8192 x 8192 8-bit plane between two tiled pixmaps of
//     128-pixel tiles, all resident, beside memcpy of the same 64 MiB. Goal:
//     at least 0.8 of memcpy's bandwidth.
//   - MakeARGBDisplayPixels of four 4096 x 4096 planes into display pixels,
//     beside OpenCV's merge of the same planes in A, R, G, B order. Goal: at
//     least as fast.
//
// Each iteration times the operation, then its reference, so that a busy
// machine slows both alike; times are the thread's own processor time, and
// each side's best iteration is kept. The ratios are printed after the
// table. Swap files, should any be needed, go in $TMPDIR (else /tmp).
// Run: build/release/bench/pixels_bench

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include <benchmark/benchmark.h>

#include "BestIteration.h"

#include "core/CString.h"
#include "core/CVirtualHeap.h"
#include "core/Framework.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CVirtualPixmap.h"
#include "pixels/DisplayPixelMakers.h"
#include "pixels/PixelPrimitives.h"

namespace {

using namespace Dravon;

constexpr int kCopySide = 8192;
constexpr int kMergeSide = 4096;
constexpr std::size_t kCopyBytes = std::size_t{kCopySide} * kCopySide;
constexpr std::size_t kMergePixels = std::size_t{kMergeSide} * kMergeSide;

// Best seconds per iteration of each case and its reference.
double gMemcpy = 0, gTiledCopy = 0, gMerge = 0, gMakers = 0;

// Times `work` beside `reference` and keeps the best of each, with the
// bandwidth of both.
template <class Work, class Reference>
void Measure(benchmark::State& state, double& best, double& bestReference, std::size_t bytes, Work work,
             Reference reference)
{
    bench::MeasureBestBeside(state, best, bestReference, work, reference);
    state.counters["GB/s"] = double(bytes) / best / 1e9;
    state.counters["reference_GB/s"] = double(bytes) / bestReference / 1e9;
}

std::string ScratchDirectory()
{
    char const* directory = std::getenv("TMPDIR");
    return directory && directory[0] == '/' ? directory : "/tmp";
}

void BM_TiledCopy(benchmark::State& state)
{
    CVirtualHeap& heap = *CVirtualHeap::Get(true);
    std::list<CString> scratch = {CString(ScratchDirectory().c_str())};
    heap.InitSwap(&scratch);
    heap.SetVirtualMaximum(1ul << 30);
    {
        // Square code 1: tiles of 128 x 128 pixels.
        CVirtualPixmap source(3, kCopySide, kCopySide, 1, 0x81, true, true);
        CVirtualPixmap destination(3, kCopySide, kCopySide, 1, 0x81, true, true);
        unsigned char const value = 7;
        FillPlanes(source, &value, 0, 1);
        // Every tile of both resident before timing starts, and memcpy's
        // buffers faulted in.
        CopyPixels(destination, source, 0, -1, 0, -1);
        std::vector<unsigned char> from(kCopyBytes, 1), to(kCopyBytes, 0);
        Measure(
            state, gTiledCopy, gMemcpy, kCopyBytes, [&] { CopyPixels(destination, source, 0, -1, 0, -1); },
            [&] {
                std::memcpy(to.data(), from.data(), kCopyBytes);
                benchmark::DoNotOptimize(to.data());
            });
    }
    DravonDispose();
}

std::vector<cv::Mat> MergePlanes()
{
    std::vector<cv::Mat> planes;
    cv::RNG random(9);
    for (int p = 0; p < 4; ++p) {
        planes.emplace_back(kMergeSide, kMergeSide, CV_8UC1);
        random.fill(planes.back(), cv::RNG::UNIFORM, 0, 256);
    }
    return planes;
}

void BM_MakeARGBDisplayPixels(benchmark::State& state)
{
    std::vector<cv::Mat> const planes = MergePlanes();
    CMemoryPixmap source(8, kMergeSide, kMergeSide, 4, 4, 0);
    for (int p = 0; p < 4; ++p)
        std::memcpy(source.Base() + p * source.GetPlaneBytes(), planes[p].data, kMergePixels);
    CMemoryPixmap destination(32, kMergeSide, kMergeSide, 1, 4, 0);
    // Alpha (plane 3) first, then red, green and blue.
    std::vector<cv::Mat> const argb = {planes[3], planes[0], planes[1], planes[2]};
    cv::Mat merged(kMergeSide, kMergeSide, CV_8UC4, cv::Scalar::all(0));
    Measure(
        state, gMakers, gMerge, 4 * kMergePixels, [&] { MakeARGBDisplayPixels(destination, source); },
        [&] { cv::merge(argb, merged); });
}

BENCHMARK(BM_TiledCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_MakeARGBDisplayPixels)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gMemcpy > 0 && gTiledCopy > 0)
        std::printf("tiled copy: %.2f of memcpy's bandwidth (%.2f ms against %.2f ms; goal 0.8 or more)\n",
                    gMemcpy / gTiledCopy, gTiledCopy * 1e3, gMemcpy * 1e3);
    if (gMerge > 0 && gMakers > 0)
        std::printf("MakeARGBDisplayPixels: %.2f times cv::merge's speed (%.2f ms against %.2f ms; goal 1 or more)\n",
                    gMerge / gMakers, gMakers * 1e3, gMerge * 1e3);
    return 0;
}
