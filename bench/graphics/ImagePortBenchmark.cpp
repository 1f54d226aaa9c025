// Drawing into a 1024 x 1024 32-bit offscreen image through an image port,
// against Cairo drawing the same shapes into an image surface of that size:
//   Rects    1,000 small rectangles filled one by one
//   Region   one region of 1,000 boxes filled
//   Plots    200 plots of a 16 x 16 icon (4 planes; for Cairo, a prepared
//            ARGB surface painted at each place)
// Each of our cases carries x_cairo, our time over Cairo's for the same
// work, measured in alternating batches (the best batch of each). The goal
// is at most 1.5. Run: taskset -c N build/release/bench/image_port_bench

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <cairo.h>

#include "BenchRandom.h"

#include "core/Framework.h"
#include "graphics/CIcon.h"
#include "graphics/CImage.h"
#include "graphics/CRegion.h"
#include "pixels/CMemoryPixmap.h"

namespace {

using namespace Dravon;

constexpr int kSide = 1024;

enum class Work { Rects, Region, Plots };

struct Box {
    int x, y, w, h;
};

// The shapes of a case, the same for both libraries: small rectangles at
// random places, the boxes of a grid, icon positions.
std::vector<Box> Boxes(Work work)
{
    bench::Random random(7);
    std::vector<Box> boxes;
    switch (work) {
    case Work::Rects:
        for (int i = 0; i < 1000; ++i)
            boxes.push_back({random.In(0, kSide - 16), random.In(0, kSide - 16), random.In(4, 16), random.In(4, 16)});
        break;
    case Work::Region:
        // 25 columns of 40 by 40 rows of 25, each box 24 x 20.
        for (int i = 0; i < 1000; ++i)
            boxes.push_back({(i % 25) * 40 + 8, (i / 25) * 25 + 1, 24, 20});
        break;
    case Work::Plots:
        for (int i = 0; i < 200; ++i)
            boxes.push_back({random.In(0, kSide - 16), random.In(0, kSide - 16), 16, 16});
        break;
    }
    return boxes;
}

std::unique_ptr<CMemoryPixmap> IconPlanes()
{
    auto planes = std::make_unique<CMemoryPixmap>(8, 16, 16, 4, 4, 0);
    for (long i = 0; i < planes->GetPlaneBytes() * 4; ++i)
        planes->Base()[i] = static_cast<unsigned char>(i * 37);
    return planes;
}

class Ours {
public:
    explicit Ours(Work work) : mWork(work), mBoxes(Boxes(work)), mIcon(IconPlanes(), nullptr)
    {
        for (Box const& b : mBoxes)
            CRegion::UnionF(mRegion, CRegion(CRectL(b.x, b.y, b.x + b.w, b.y + b.h)), mRegion);
    }
    ~Ours() { DravonDispose(); }

    void Run()
    {
        switch (mWork) {
        case Work::Rects:
            for (Box const& b : mBoxes)
                mImage.FillRect(CRectL(b.x, b.y, b.x + b.w, b.y + b.h), mBrush);
            break;
        case Work::Region:
            mImage.FillRegion(mRegion, mBrush);
            break;
        case Work::Plots:
            for (Box const& b : mBoxes)
                mImage.Plot(mIcon, CRectL(b.x, b.y, b.x + b.w, b.y + b.h));
            break;
        }
    }

private:
    Work mWork;
    std::vector<Box> mBoxes;
    CImage mImage {kImageFormatRGB, 32, kSide, kSide};
    CBrush mBrush {CColor(0x336699), kDrawMode_Normal};
    CRegion mRegion;
    CIcon mIcon;
};

class Cairo {
public:
    explicit Cairo(Work work) : mWork(work), mBoxes(Boxes(work))
    {
        mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
        mCairo = cairo_create(mSurface);
        mIcon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
        cairo_surface_flush(mIcon);
        unsigned char* const pixels = cairo_image_surface_get_data(mIcon);
        for (int i = 0; i < 16 * cairo_image_surface_get_stride(mIcon); ++i)
            pixels[i] = static_cast<unsigned char>(i * 37);
        cairo_surface_mark_dirty(mIcon);
    }
    ~Cairo()
    {
        cairo_destroy(mCairo);
        cairo_surface_destroy(mIcon);
        cairo_surface_destroy(mSurface);
    }

    void Run()
    {
        switch (mWork) {
        case Work::Rects:
            cairo_set_source_rgb(mCairo, 0.2, 0.4, 0.6);
            for (Box const& b : mBoxes) {
                cairo_rectangle(mCairo, b.x, b.y, b.w, b.h);
                cairo_fill(mCairo);
            }
            break;
        case Work::Region:
            cairo_set_source_rgb(mCairo, 0.2, 0.4, 0.6);
            for (Box const& b : mBoxes)
                cairo_rectangle(mCairo, b.x, b.y, b.w, b.h);
            cairo_fill(mCairo);
            break;
        case Work::Plots:
            for (Box const& b : mBoxes) {
                cairo_set_source_surface(mCairo, mIcon, b.x, b.y);
                cairo_pattern_set_filter(cairo_get_source(mCairo), CAIRO_FILTER_NEAREST);
                cairo_rectangle(mCairo, b.x, b.y, b.w, b.h);
                cairo_fill(mCairo);
            }
            break;
        }
        cairo_surface_flush(mSurface);
    }

private:
    Work mWork;
    std::vector<Box> mBoxes;
    cairo_surface_t* mSurface;
    cairo_surface_t* mIcon;
    cairo_t* mCairo;
};

template <class Library>
double BatchSeconds(Library& subject, int batch)
{
    auto const start = std::chrono::steady_clock::now();
    for (int i = 0; i < batch; ++i)
        subject.Run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / batch;
}

double RatioToCairo(Work work)
{
    Ours ours(work);
    Cairo theirs(work);
    int const batch = std::max(1, int(5e-3 / std::max(BatchSeconds(theirs, 1), 1e-9)));
    double bestOurs = 1e9, bestTheirs = 1e9;
    for (int round = 0; round < 10; ++round) {
        bestOurs = std::min(bestOurs, BatchSeconds(ours, batch));
        bestTheirs = std::min(bestTheirs, BatchSeconds(theirs, batch));
    }
    return bestOurs / bestTheirs;
}

template <class Library>
void Measure(benchmark::State& state, Work work)
{
    Library subject(work);
    for (auto _ : state)
        subject.Run();
    if constexpr (std::is_same_v<Library, Ours>)
        state.counters["x_cairo"] = RatioToCairo(work);
}

#define IMAGE_PORT_CASE(NAME, WORK)                                                                                  \
    void NAME##_ImagePort(benchmark::State& state) { Measure<Ours>(state, WORK); }                                   \
    void NAME##_Cairo(benchmark::State& state) { Measure<Cairo>(state, WORK); }                                      \
    BENCHMARK(NAME##_ImagePort)->Unit(benchmark::kMicrosecond);                                                      \
    BENCHMARK(NAME##_Cairo)->Unit(benchmark::kMicrosecond);

IMAGE_PORT_CASE(Rects, Work::Rects)
IMAGE_PORT_CASE(Region, Work::Region)
IMAGE_PORT_CASE(Plots, Work::Plots)

} // namespace

BENCHMARK_MAIN();
