// The photo-crop analysis's threshold and copy passes over an A4 page
// scanned at 300 dpi (2550 x 3508, one 8-bit plane) through the tests'
// in-memory image, in tiles of 256, 512 and 1024, against references
// measured in the same run:
//
//   - ImagePlaneThreshold beside single-threaded cv::threshold
//     (THRESH_TOZERO) of the plane. Goal: at most 3 times its time.
//   - ImagePlaneCopy beside memcpy of the plane. Goal: at most 2 times.
//
// Each pass runs with a source and a destination buffer, as callers use it,
// and with one buffer for both sides (which the passes allow: the threshold
// then works in place and the copy has nothing to move between buffers),
// the least that the image's own reads and writes cost.
//
// Each case's time is its best iteration; the ratios are printed after the
// table. Run pinned to one core, e.g.
// taskset -c 3 build/release/bench/crop_bench

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <benchmark/benchmark.h>

#include "BenchRandom.h"
#include "BestIteration.h"
#include "crop/CropResult.h"
#include "crop/ImagePlaneOperations.h"
#include "support/MemoryImage.h"
#include "support/RawBuffer.h"

namespace {

using namespace CropPhotos;

constexpr int kWidth = 2550;
constexpr int kHeight = 3508;
constexpr std::size_t kPixels = std::size_t {kWidth} * kHeight;
constexpr unsigned char kLevel = 128;

// Best seconds per iteration: the references, and the passes keyed by tile
// size, negative for one shared buffer.
double gThresholdReference = 0, gCopyReference = 0;
std::map<int, double> gThreshold, gCopy;

int Key(benchmark::State const& state) { return int(state.range(0)) * (state.range(1) != 0 ? -1 : 1); }

template <class Work>
void Measure(benchmark::State& state, double& best, Work work)
{
    bench::MeasureBest(state, best, work);
    state.counters["MB/s"] = double(kPixels) / best / 1e6;
}

// A scan-like page: paper white with noise, darker blocks where photos lie.
void FillPage(std::vector<std::uint8_t>& plane)
{
    bench::Random random(41);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            bool const photo = (x / 600 + y / 800) % 2 == 1;
            plane[std::size_t(y) * kWidth + x] = std::uint8_t(photo ? random.In(20, 200) : random.In(235, 256));
        }
}

void BM_CvThreshold(benchmark::State& state)
{
    cv::setNumThreads(1);
    std::vector<std::uint8_t> page(kPixels);
    FillPage(page);
    cv::Mat const source(kHeight, kWidth, CV_8UC1, page.data());
    cv::Mat destination(kHeight, kWidth, CV_8UC1, cv::Scalar::all(0));
    Measure(state, gThresholdReference,
            [&] { cv::threshold(source, destination, kLevel, 255, cv::THRESH_TOZERO); });
}

// A pass over the page in tiles of range(0) with a source and a destination
// buffer, or one buffer for both when range(1) is set.
struct PagePass {
    explicit PagePass(benchmark::State const& state)
        : tile(int(state.range(0))), sourceBuffer(dravon_test::MakeRawBuffer(tile, tile)),
          destinationBuffer(dravon_test::MakeRawBuffer(tile, tile)),
          second(state.range(1) != 0 ? sourceBuffer.get() : destinationBuffer.get())
    {
        FillPage(source.Plane(0));
    }

    int tile;
    dravon_test::MemoryImage source {kWidth, kHeight};
    dravon_test::MemoryImage destination {kWidth, kHeight};
    dravon_test::RawBuffer sourceBuffer;
    dravon_test::RawBuffer destinationBuffer;
    RawImageStruct* second;
};

void BM_ImagePlaneThreshold(benchmark::State& state)
{
    PagePass pass(state);
    Measure(state, gThreshold[Key(state)], [&] {
        if (ImagePlaneThreshold(&pass.source, pass.sourceBuffer.get(), 0, 0, kWidth, kHeight, kLevel, pass.tile,
                                pass.tile, &pass.destination, pass.second, nullptr)
            != kCropSuccess)
            state.SkipWithError("the threshold failed");
    });
}

void BM_Memcpy(benchmark::State& state)
{
    std::vector<std::uint8_t> page(kPixels), copy(kPixels, 0);
    FillPage(page);
    Measure(state, gCopyReference, [&] {
        std::memcpy(copy.data(), page.data(), kPixels);
        benchmark::DoNotOptimize(copy.data());
    });
}

void BM_ImagePlaneCopy(benchmark::State& state)
{
    PagePass pass(state);
    Measure(state, gCopy[Key(state)], [&] {
        if (ImagePlaneCopy(&pass.source, 0, pass.sourceBuffer.get(), 0, 0, kWidth, kHeight, pass.tile, pass.tile,
                           &pass.destination, 0, pass.second, nullptr)
            != kCropSuccess)
            state.SkipWithError("the copy failed");
    });
}

BENCHMARK(BM_CvThreshold)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ImagePlaneThreshold)
    ->ArgsProduct({{256, 512, 1024}, {0, 1}})
    ->ArgNames({"tile", "shared"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);
BENCHMARK(BM_Memcpy)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ImagePlaneCopy)
    ->ArgsProduct({{256, 512, 1024}, {0, 1}})
    ->ArgNames({"tile", "shared"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto report = [](char const* pass, std::map<int, double> const& times, double reference, char const* against,
                     int goal) {
        for (auto const& [key, seconds] : times)
            if (reference > 0 && seconds > 0)
                std::printf("%s, tiles of %d%s: %.2f times %s (%.2f ms against %.2f ms; goal %d or less)\n", pass,
                            key < 0 ? -key : key, key < 0 ? ", one buffer" : "", seconds / reference, against,
                            seconds * 1e3, reference * 1e3, goal);
    };
    report("ImagePlaneThreshold", gThreshold, gThresholdReference, "cv::threshold", 3);
    report("ImagePlaneCopy", gCopy, gCopyReference, "memcpy", 2);
    return 0;
}
