// The photo-crop analysis on drawn flat-bed pages (the tests' page: four
// photos, two of them touching, one off the edge, on noisy tinted paper) at
// 300 dpi (2550 x 3508) and 600 dpi (5100 x 7016), tiles of 512, through the
// tests' in-memory image, each against a reference measured in the same run,
// taking turns, in the thread's own time:
//
//   search      TiledFindConnectedComps from the mask to the list of photos,
//               against OpenCV on the same mask: threshold to binary,
//               connectedComponentsWithStats (4-connected), findContours and
//               minAreaRect of each contour. Goal: 1.5 times or less.
//   seed fill   TiledSeedFillMaskNotZero of every component into a cleared
//               fill plane, against cv::floodFill (4-connected, mask only) of
//               the same components from the same seeds. Goal: 3 times.
//   analysis    cropscan's whole analysis from the grey page: the mask, the
//               edge plane (gradient, threshold, maxima), the search,
//               refinement, splitting and boundary adjustment, against the
//               search's reference from the grey page (which refines and
//               splits nothing). Goal: 4 times.
//
// OpenCV runs on one thread. The working memory the search allocates beyond
// its planes and buffers is counted by this program's operator new and
// printed in tiles of 512 x 512 bytes. Run pinned to one core, e.g.
// taskset -c 3 build/release/bench/crop_component_search_bench

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <benchmark/benchmark.h>

#include "BestIteration.h"
#include "ScanAnalysis.h"
#include "crop/ComponentSearch.h"
#include "crop/CropResult.h"
#include "crop/GsComponent.h"
#include "crop/PhotoConstraints.h"
#include "crop/TiledSeedFill.h"
#include "support/DrawnScan.h"
#include "support/MemoryImage.h"
#include "support/RawBuffer.h"

// Live heap bytes and their peak, for the working memory of the search.
namespace {
std::atomic<long long> gLive {0};
std::atomic<long long> gPeak {0};

void Note(long long bytes)
{
    long long const live = gLive.fetch_add(bytes) + bytes;
    long long peak = gPeak.load();
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
    }
}
} // namespace

void* operator new(std::size_t bytes)
{
    void* const block = std::malloc(bytes + 16);
    if (block == nullptr)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = bytes;
    Note((long long)bytes);
    return static_cast<char*>(block) + 16;
}
void* operator new[](std::size_t bytes) { return operator new(bytes); }
void* operator new(std::size_t bytes, std::nothrow_t const&) noexcept
{
    try {
        return operator new(bytes);
    } catch (std::bad_alloc const&) {
        return nullptr;
    }
}
void* operator new[](std::size_t bytes, std::nothrow_t const&) noexcept { return operator new(bytes, std::nothrow); }
void operator delete(void* block) noexcept
{
    if (block == nullptr)
        return;
    char* const start = static_cast<char*>(block) - 16;
    Note(-(long long)*reinterpret_cast<std::size_t*>(start));
    std::free(start);
}
void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { operator delete(block); }

namespace {

using namespace CropPhotos;

constexpr int kTile = 512;
constexpr std::uint8_t kMaskLevel = 48;

struct Times {
    double ours = 0;
    double reference = 0;
    long long workingBytes = 0;
};
std::map<std::string, Times> gTimes;

// A drawn page: its grey samples, darkness and mask.
struct Page {
    explicit Page(int dpi)
    {
        dravon_test::DrawnScan scan = dravon_test::DrawnScan::Page(dpi, 7);
        width = scan.Width();
        height = scan.Height();
        grey = scan.Grey();
        darkness = scan.Darkness();
        mask = scan.PhotoMask(kMaskLevel);
        // The first pixel of every component, as the search meets them.
        cv::Mat labels;
        int const count = cv::connectedComponents(MaskView(), labels, 4, CV_32S);
        std::vector<bool> seen(std::size_t(count), false);
        seen[0] = true;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int const label = labels.at<int>(y, x);
                if (!seen[std::size_t(label)]) {
                    seen[std::size_t(label)] = true;
                    seeds.emplace_back(x, y);
                }
            }
    }
    cv::Mat MaskView() { return cv::Mat(height, width, CV_8UC1, mask.data()); }

    int width;
    int height;
    std::vector<std::uint8_t> grey;
    std::vector<std::uint8_t> darkness;
    std::vector<std::uint8_t> mask;
    std::vector<std::pair<int, int>> seeds;
};

Page& ThePage(int dpi)
{
    static std::map<int, Page> pages;
    auto found = pages.find(dpi);
    if (found == pages.end())
        found = pages.emplace(dpi, Page(dpi)).first;
    return found->second;
}

// The reference of the search: the photos' rotated rectangles from the mask.
std::vector<cv::RotatedRect> OpenCVPhotos(cv::Mat const& mask, cv::Mat& binary)
{
    cv::threshold(mask, binary, 0, 255, cv::THRESH_BINARY);
    cv::Mat labels, stats, centroids;
    cv::connectedComponentsWithStats(binary, labels, stats, centroids, 4, CV_32S);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(binary, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    std::vector<cv::RotatedRect> photos;
    for (auto const& contour : contours)
        photos.push_back(cv::minAreaRect(contour));
    return photos;
}

PhotoConstraints Constraints(int dpi)
{
    PhotoConstraints constraints {};
    constraints.resolution = dpi;
    constraints.maxAspect = 10.0;
    constraints.minArea = (dpi / 2.0) * (dpi / 2.0);
    return constraints;
}

void BM_Search(benchmark::State& state)
{
    int const dpi = int(state.range(0));
    Page& page = ThePage(dpi);
    dravon_test::MemoryImage mask(page.width, page.height), fill(page.width, page.height);
    dravon_test::RawBuffer const strip = dravon_test::MakeRawBuffer(kTile + 2, kTile + 2);
    int const rows = std::max(kTile + 2, (std::max(page.width, page.height) + kTile + 1) / (kTile + 2));
    dravon_test::RawBuffer const maskBuffer = dravon_test::MakeRawBuffer(kTile + 2, rows);
    dravon_test::RawBuffer const fillBuffer = dravon_test::MakeRawBuffer(kTile + 2, rows);
    PhotoConstraints const constraints = Constraints(dpi);
    IRect32 const bounds {0, 0, page.height, page.width};
    cv::Mat binary(page.height, page.width, CV_8UC1);
    Times& times = gTimes["search " + std::to_string(dpi)];
    std::size_t found = 0;
    bench::MeasureBestBeside(
        state, times.ours, times.reference, [&] { mask.Plane(0) = page.mask; },
        [&] {
            std::list<GsComponent> components;
            std::list<RotatedFRectangle> photos;
            long long const before = gLive.load();
            gPeak.store(before);
            if (TiledFindConnectedComps(&mask, bounds, strip.get(), maskBuffer.get(), kTile, kTile, kMaskLevel, 2.0,
                                        constraints, &fill, fillBuffer.get(), components, photos, nullptr)
                != kCropSuccess)
                state.SkipWithError("the search failed");
            times.workingBytes = gPeak.load() - before;
            found = photos.size();
        },
        [&] { benchmark::DoNotOptimize(OpenCVPhotos(page.MaskView(), binary)); });
    state.counters["photos"] = double(found);
}

void BM_SeedFill(benchmark::State& state)
{
    int const dpi = int(state.range(0));
    Page& page = ThePage(dpi);
    dravon_test::MemoryImage mask(page.width, page.height), fill(page.width, page.height);
    mask.Plane(0) = page.mask;
    dravon_test::RawBuffer const maskBuffer = dravon_test::MakeRawBuffer(kTile + 2, kTile + 2);
    dravon_test::RawBuffer const fillBuffer = dravon_test::MakeRawBuffer(kTile + 2, kTile + 2);
    IRect32 const bounds {0, 0, page.height, page.width};
    cv::Mat binary;
    cv::threshold(page.MaskView(), binary, 0, 1, cv::THRESH_BINARY);
    cv::Mat filled(page.height + 2, page.width + 2, CV_8UC1);
    Times& times = gTimes["seed fill " + std::to_string(dpi)];
    bench::MeasureBestBeside(
        state, times.ours, times.reference,
        [&] {
            std::fill(fill.Plane(0).begin(), fill.Plane(0).end(), 0);
            filled.setTo(0);
        },
        [&] {
            for (auto const& [x, y] : page.seeds) {
                IRect32 box;
                if (TiledSeedFillMaskNotZero(&mask, maskBuffer.get(), x, y, bounds, &fill, fillBuffer.get(), kTile,
                                             kTile, nullptr, &box)
                    != kCropSuccess)
                    state.SkipWithError("the seed fill failed");
            }
        },
        [&] {
            for (auto const& [x, y] : page.seeds)
                cv::floodFill(binary, filled, cv::Point(x, y), 0, nullptr, 0, 0,
                              4 | cv::FLOODFILL_MASK_ONLY | (255 << 8));
        });
    state.counters["components"] = double(page.seeds.size());
}

void BM_Analysis(benchmark::State& state)
{
    int const dpi = int(state.range(0));
    Page& page = ThePage(dpi);
    cropscan::Scan scan;
    scan.width = page.width;
    scan.height = page.height;
    scan.grey = page.grey;
    cropscan::Settings settings;
    settings.resolution = dpi;
    settings.tile = kTile;
    cv::Mat const grey(page.height, page.width, CV_8UC1, page.grey.data());
    cv::Mat darkness, mask, binary;
    Times& times = gTimes["analysis " + std::to_string(dpi)];
    std::size_t found = 0;
    bench::MeasureBestBeside(
        state, times.ours, times.reference,
        [&] { found = cropscan::FindPhotos(scan, settings, "page").size(); },
        [&] {
            cv::subtract(255, grey, darkness);
            cv::threshold(darkness, mask, kMaskLevel, 255, cv::THRESH_TOZERO);
            benchmark::DoNotOptimize(OpenCVPhotos(mask, binary));
        });
    state.counters["photos"] = double(found);
}

BENCHMARK(BM_Search)->Arg(300)->Arg(600)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SeedFill)->Arg(300)->Arg(600)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Analysis)->Arg(300)->Arg(600)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    cv::setNumThreads(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    double const goals[] = {1.5, 3.0, 4.0};
    char const* const kinds[] = {"search", "seed fill", "analysis"};
    for (int k = 0; k < 3; ++k)
        for (int dpi : {300, 600}) {
            auto const found = gTimes.find(std::string(kinds[k]) + " " + std::to_string(dpi));
            if (found == gTimes.end() || found->second.reference <= 0)
                continue;
            Times const& t = found->second;
            std::printf("%-9s at %d dpi: %.2f times the reference (%.1f ms against %.1f ms; goal %.1f or less)",
                        kinds[k], dpi, t.ours / t.reference, t.ours * 1e3, t.reference * 1e3, goals[k]);
            if (k == 0)
                std::printf("; working memory %.2f tiles", double(t.workingBytes) / (kTile * kTile));
            std::printf("\n");
        }
    return 0;
}
