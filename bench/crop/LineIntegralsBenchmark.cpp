// The photo-crop analysis's line integrals for the four sides of four photos
// on an A4 page scanned at 300 dpi (2550 x 3508, the drawn page's gradient
// magnitude as edge plane), 41 trial angles (-2 to 2 degrees by 0.1) by 21
// offsets (-10 to 10), sides of 700 to 1,200 pixels, read through the tests'
// in-memory image in tiles of 512, against a reference measured in the same
// run: the same lines summed with OpenCV's cv::LineIterator over the plane in
// memory (8-connected, the whole plane at hand, no tiles). Goal: at most 1.5
// times the reference.
//
// Each case's time is its best iteration; the ratio is printed after the
// table. Run pinned to one core, e.g.
// taskset -c 3 build/release/bench/crop_line_integrals_bench

#include <cmath>
#include <cstdio>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <benchmark/benchmark.h>

#include "BestIteration.h"
#include "crop/CropResult.h"
#include "crop/LineIntegrals.h"
#include "crop/OffsetArrays.h"
#include "crop/RotatedFRectangle.h"
#include "support/DrawnScan.h"
#include "support/MemoryImage.h"
#include "support/RawBuffer.h"

namespace {

using namespace CropPhotos;

constexpr int kWidth = 2550;
constexpr int kHeight = 3508;
constexpr int kTile = 512;
constexpr double kRadiansPerDegree = 0.017453293;

double gReference = 0, gIntegrals = 0;

struct Page {
    Page()
    {
        dravon_test::DrawnScan scan(kWidth, kHeight, 42);
        // Four photos, sides of 700 to 1,200 pixels, turned a little.
        dravon_test::DrawnPhoto const photos[] = {
            {.centreX = 700, .centreY = 800, .width = 1200, .height = 800, .degrees = 1.5, .content = true},
            {.centreX = 1850, .centreY = 850, .width = 900, .height = 1150, .degrees = -2.0, .content = true},
            {.centreX = 680, .centreY = 2500, .width = 1000, .height = 700, .degrees = 0.5, .content = true},
            {.centreX = 1850, .centreY = 2600, .width = 760, .height = 1100, .degrees = -0.8, .content = true},
        };
        for (dravon_test::DrawnPhoto const& photo : photos) {
            scan.Add(photo);
            RotatedFRectangle const r = photo.Corners();
            FPoint const corners[4] = {r.p0, r.p1, r.p2, r.p3};
            for (int k = 0; k < 4; ++k)
                sides.push_back({corners[k], corners[(k + 1) % 4]});
        }
        image.Plane(0) = scan.EdgePlane();
        for (int i = 0; i <= 40; ++i)
            angles.push_back(-2.0 + 0.1 * i);
        for (int j = -10; j <= 10; ++j)
            offsets.push_back(j);
    }

    dravon_test::MemoryImage image {kWidth, kHeight};
    std::vector<std::pair<FPoint, FPoint>> sides;
    std::vector<double> angles;
    std::vector<double> offsets;
};

Page& ThePage()
{
    static Page page;
    return page;
}

void BM_CvLineIterator(benchmark::State& state)
{
    Page& page = ThePage();
    cv::Mat const plane(kHeight, kWidth, CV_8UC1, page.image.Plane(0).data());
    std::vector<double> means(page.angles.size() * page.offsets.size());
    bench::MeasureBest(state, gReference, [&] {
        for (auto const& [a, b] : page.sides) {
            FPoint const m {(a.x + b.x) / 2, (a.y + b.y) / 2};
            for (std::size_t i = 0; i < page.angles.size(); ++i) {
                double const t = page.angles[i] * kRadiansPerDegree;
                double const c = std::cos(t), s = std::sin(t);
                FPoint const ta {m.x + (a.x - m.x) * c - (a.y - m.y) * s, m.y + (a.x - m.x) * s + (a.y - m.y) * c};
                FPoint const tb {m.x + (b.x - m.x) * c - (b.y - m.y) * s, m.y + (b.x - m.x) * s + (b.y - m.y) * c};
                double const phi = std::atan2(tb.y - ta.y, tb.x - ta.x);
                double const nx = std::sin(phi), ny = -std::cos(phi);
                for (std::size_t j = 0; j < page.offsets.size(); ++j) {
                    double const o = page.offsets[j];
                    cv::LineIterator line(plane, cv::Point(cvRound(ta.x + o * nx), cvRound(ta.y + o * ny)),
                                          cv::Point(cvRound(tb.x + o * nx), cvRound(tb.y + o * ny)), 8);
                    long sum = 0;
                    for (int k = 0; k < line.count; ++k, ++line)
                        sum += **line;
                    means[i * page.offsets.size() + j] = line.count > 0 ? double(sum) / line.count : 0.0;
                }
            }
        }
        benchmark::DoNotOptimize(means.data());
    });
}

void BM_ComputeLineIntegrals(benchmark::State& state)
{
    Page& page = ThePage();
    dravon_test::RawBuffer buffer = dravon_test::MakeRawBuffer(kTile, kTile);
    int const rows = int(page.angles.size());
    int const columns = int(page.offsets.size());
    double** matrix = dmatrix_contiguous(0, rows - 1, 0, columns - 1);
    bench::MeasureBest(state, gIntegrals, [&] {
        for (auto const& [a, b] : page.sides)
            if (ComputeLineIntegrals(&page.image, buffer.get(), 0, 0, kWidth, kHeight, kTile, kTile, a.x, a.y, b.x,
                                     b.y, page.angles.data(), rows, page.offsets.data(), columns, matrix, nullptr)
                != kCropSuccess)
                state.SkipWithError("the line integrals failed");
        benchmark::DoNotOptimize(matrix[0]);
    });
    free_dmatrix_contiguous(matrix, 0, rows - 1, 0, columns - 1);
}

BENCHMARK(BM_CvLineIterator)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ComputeLineIntegrals)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gReference > 0 && gIntegrals > 0)
        std::printf("ComputeLineIntegrals, 16 sides x 41 angles x 21 offsets, tiles of %d: %.2f times "
                    "cv::LineIterator (%.2f ms against %.2f ms; goal 1.5 or less)\n",
                    kTile, gIntegrals / gReference, gIntegrals * 1e3, gReference * 1e3);
    return 0;
}
