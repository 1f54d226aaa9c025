// Region fills through a port against pixman's pixman_image_fill_boxes of the
// same boxes: a region of N = 1, 10, 100 and 1000 random rectangles (unioned
// into bands) filled into a 512 x 512 ARGB raster, through a wrapper port
// over a bitmap context of the stand-in platform (clip context, brush, the
// region's boxes) and by pixman straight into its own image. The context's
// memory is premultiplied A, R, G, B in memory order (layout 0, as offscreen
// images hold it) or premultiplied words in the host's byte order (layout 1,
// as window rasters hold it).
//
// Each case runs twice, "port" and "pixman". The port case also reports
// "x_pixman": its time over pixman's for the same boxes, measured in the same
// run (the best of 15 batches of each, taking turns). The goal is at most 3.
// Run: taskset -c N build/release/bench/system_port_bench

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include "BenchRandom.h"
#include "graphics/CRegion.h"
#include "graphics/CWrapperPort.h"
#include "plat/gfx/BitmapContext.h"
#include "plat/gfx/ColorSpace.h"
#include "plat/gfx/GraphicsContext.h"

namespace {

using namespace Dravon;

constexpr int kSide = 512;

using bench::Random;

CRegion RandomRegion(int count)
{
    Random random(1);
    CRegion region;
    for (int i = 0; i < count; ++i) {
        int const left = random.In(0, kSide - 64), top = random.In(0, kSide - 64);
        CRectL const rect(left, top, left + random.In(1, 64), top + random.In(1, 64));
        region = CRegion(region, CRegion(rect), CRegion::UnionF);
    }
    return region;
}

// The region's boxes as pixman boxes.
std::vector<pixman_box32_t> BoxesOf(CRegion const& region)
{
    std::vector<plat::ui::Rect> rects(static_cast<std::size_t>(region.GetCGRects(nullptr, 0)));
    region.GetCGRects(rects.data(), static_cast<int>(rects.size()));
    std::vector<pixman_box32_t> boxes;
    for (plat::ui::Rect const& r : rects) {
        auto const x = static_cast<int>(r.origin.x), y = static_cast<int>(r.origin.y);
        boxes.push_back({x, y, x + static_cast<int>(r.width), y + static_cast<int>(r.height)});
    }
    return boxes;
}

// The bitmap information of a layout argument.
std::uint32_t LayoutInfo(std::int64_t layout)
{
    return layout == 0 ? plat::gfx::kImageAlphaPremultipliedFirst
                       : plat::gfx::kImageAlphaPremultipliedFirst | plat::gfx::kBitmapByteOrder32Host;
}

class PortFill {
public:
    PortFill(CRegion const& region, std::uint32_t bitmapInfo)
        : mRegion(region), mPixels(std::size_t(kSide) * kSide, 0xFFFFFFFFu),
          mSpace(plat::gfx::ColorSpace::CreateDeviceRGB()),
          mCanvas(plat::gfx::BitmapContext::Create(mPixels.data(), kSide, kSide, 8, kSide * 4, mSpace.Get(),
                                                   bitmapInfo))
    {
        mCanvas->TranslateCTM(0, kSide);
        mCanvas->ScaleCTM(1, -1);
        mOSPort = plat::gfx::GraphicsContext::Create(mCanvas.Get(), true);
        mPort.emplace(mOSPort.Get(), nullptr);
        mPort->SetPortContext(mOSPort.Get(), CRectL(0, 0, kSide, kSide));
        mPort->SetClipRegion(CRegion(CRectL(0, 0, kSide, kSide)));
    }

    int Run()
    {
        mPort->FillRegion(mRegion, mBrush);
        return static_cast<int>(mPixels[1]);
    }

private:
    CRegion mRegion;
    std::vector<std::uint32_t> mPixels;
    plat::gfx::Ref<plat::gfx::ColorSpace> mSpace;
    plat::gfx::Ref<plat::gfx::BitmapContext> mCanvas;
    plat::gfx::Ref<plat::gfx::GraphicsContext> mOSPort;
    std::optional<CWrapperPort> mPort;
    CBrush mBrush {CColor(0x3366CC), kDrawMode_Normal};
};

class PixmanFill {
public:
    explicit PixmanFill(CRegion const& region)
        : mBoxes(BoxesOf(region)), mPixels(std::size_t(kSide) * kSide, 0xFFFFFFFFu),
          mImage(pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, mPixels.data(), kSide * 4))
    {
    }
    ~PixmanFill() { pixman_image_unref(mImage); }
    PixmanFill(PixmanFill const&) = delete;
    PixmanFill& operator=(PixmanFill const&) = delete;

    int Run()
    {
        pixman_color_t const color {0x3333, 0x6666, 0xCCCC, 0xFFFF};
        pixman_image_fill_boxes(PIXMAN_OP_SRC, mImage, &color, static_cast<int>(mBoxes.size()), mBoxes.data());
        return static_cast<int>(mPixels[1]);
    }

private:
    std::vector<pixman_box32_t> mBoxes;
    std::vector<std::uint32_t> mPixels;
    pixman_image_t* mImage;
};

template <class Fill>
double BatchSeconds(Fill& fill, int batch)
{
    auto const start = std::chrono::steady_clock::now();
    for (int i = 0; i < batch; ++i)
        benchmark::DoNotOptimize(fill.Run());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / batch;
}

double RatioToPixman(int count, std::uint32_t bitmapInfo)
{
    CRegion const region = RandomRegion(count);
    PortFill ours(region, bitmapInfo);
    PixmanFill theirs(region);
    int const batch = std::max(1, int(2e-3 / std::max(BatchSeconds(theirs, 1), 1e-9)));
    double bestOurs = 1e9, bestTheirs = 1e9;
    for (int round = 0; round < 15; ++round) {
        bestOurs = std::min(bestOurs, BatchSeconds(ours, batch));
        bestTheirs = std::min(bestTheirs, BatchSeconds(theirs, batch));
    }
    return bestOurs / bestTheirs;
}

void BM_FillRegion_port(benchmark::State& state)
{
    int const count = static_cast<int>(state.range(0));
    std::uint32_t const info = LayoutInfo(state.range(1));
    PortFill fill(RandomRegion(count), info);
    for (auto _ : state)
        benchmark::DoNotOptimize(fill.Run());
    state.counters["x_pixman"] = RatioToPixman(count, info);
}

void BM_FillRegion_pixman(benchmark::State& state)
{
    PixmanFill fill(RandomRegion(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(fill.Run());
}

BENCHMARK(BM_FillRegion_port)->ArgsProduct({{1, 10, 100, 1000}, {0, 1}})->ArgNames({"boxes", "layout"});
BENCHMARK(BM_FillRegion_pixman)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
