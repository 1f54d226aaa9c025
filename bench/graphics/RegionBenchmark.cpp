// The band library against pixman's 32-bit regions on the same data: regions
// built from N = 10, 100 and 1000 random rectangles (one union of a
// rectangle at a time), the union, intersection and difference of two of
// them, and 1024 point and 1024 rectangle tests against one.
//
// Each case runs twice, "BRV" and "pixman". The BRV case also reports
// "x_pixman": its time over pixman's time for the same work, measured in the
// same run (the best of 15 batches of each, taking turns); the goal is at
// most 1. Run: build/release/bench/graphics_bench

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <type_traits>
#include <vector>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include "BenchRandom.h"
#include "graphics/BRVRegion.h"

namespace {

using bench::Random;

struct Rect {
    int x;
    int y;
    int width;
    int height;
};

std::vector<Rect> RandomRects(std::uint64_t seed, int count, int size)
{
    Random random(seed);
    std::vector<Rect> rects;
    for (int i = 0; i < count; ++i)
        rects.push_back(Rect { random.In(0, 2000), random.In(0, 2000), random.In(1, size), random.In(1, size) });
    return rects;
}

// The two libraries behind one face.
struct Ours {
    BRVRegion* region = BRVCreateRegion();
    Ours() = default;
    ~Ours() { BRVDestroyRegion(region); }
    Ours(Ours const&) = delete;
    Ours& operator=(Ours const&) = delete;

    void Build(std::vector<Rect> const& rects)
    {
        for (Rect const& r : rects) {
            BRVRegionRect const rect { r.x, r.y, unsigned(r.width), unsigned(r.height) };
            BRVUnionRectWithRegion(&rect, region, region);
        }
    }
    static void Union(Ours const& a, Ours const& b, Ours& dst) { BRVUnionRegion(a.region, b.region, dst.region); }
    static void Intersect(Ours const& a, Ours const& b, Ours& dst)
    {
        BRVIntersectRegion(a.region, b.region, dst.region);
    }
    static void Subtract(Ours const& a, Ours const& b, Ours& dst) { BRVSubtractRegion(a.region, b.region, dst.region); }
    bool HasPoint(int x, int y) const { return BRVPointInRegion(region, x, y); }
    int HasRect(Rect const& r) const { return BRVRectInRegion(region, r.x, r.y, unsigned(r.width), unsigned(r.height)); }
    int Count() const { return region->count; }
};

struct Pixman {
    pixman_region32_t region;
    Pixman() { pixman_region32_init(&region); }
    ~Pixman() { pixman_region32_fini(&region); }
    Pixman(Pixman const&) = delete;
    Pixman& operator=(Pixman const&) = delete;

    void Build(std::vector<Rect> const& rects)
    {
        for (Rect const& r : rects)
            pixman_region32_union_rect(&region, &region, r.x, r.y, unsigned(r.width), unsigned(r.height));
    }
    static void Union(Pixman const& a, Pixman const& b, Pixman& dst)
    {
        pixman_region32_union(&dst.region, &a.region, &b.region);
    }
    static void Intersect(Pixman const& a, Pixman const& b, Pixman& dst)
    {
        pixman_region32_intersect(&dst.region, &a.region, &b.region);
    }
    static void Subtract(Pixman const& a, Pixman const& b, Pixman& dst)
    {
        pixman_region32_subtract(&dst.region, &a.region, &b.region);
    }
    bool HasPoint(int x, int y) const { return pixman_region32_contains_point(&region, x, y, nullptr); }
    int HasRect(Rect const& r) const
    {
        pixman_box32_t const box { r.x, r.y, r.x + r.width, r.y + r.height };
        return pixman_region32_contains_rectangle(&region, &box);
    }
    int Count() const { return pixman_region32_n_rects(&region); }
};

enum class Work { Build, Union, Intersect, Subtract, Points, Rects };

// The work of one iteration, on data made once per case.
template <class Library>
class Case {
public:
    Case(Work work, int n) : mWork(work), mRects(RandomRects(1, n, 200))
    {
        mA.Build(mRects);
        mB.Build(RandomRects(2, n, 200));
        Random random(3);
        for (int i = 0; i < 1024; ++i) {
            mProbes.push_back(Rect { random.In(0, 2200), random.In(0, 2200), random.In(1, 40), random.In(1, 40) });
        }
    }

    int Run()
    {
        int sink = 0;
        switch (mWork) {
        case Work::Build: {
            Library fresh;
            fresh.Build(mRects);
            sink = fresh.Count();
            break;
        }
        case Work::Union:
            Library::Union(mA, mB, mDst);
            sink = mDst.Count();
            break;
        case Work::Intersect:
            Library::Intersect(mA, mB, mDst);
            sink = mDst.Count();
            break;
        case Work::Subtract:
            Library::Subtract(mA, mB, mDst);
            sink = mDst.Count();
            break;
        case Work::Points:
            for (Rect const& probe : mProbes)
                sink += mA.HasPoint(probe.x, probe.y);
            break;
        case Work::Rects:
            for (Rect const& probe : mProbes)
                sink += mA.HasRect(probe);
            break;
        }
        return sink;
    }

private:
    Work mWork;
    std::vector<Rect> mRects;
    std::vector<Rect> mProbes;
    Library mA;
    Library mB;
    Library mDst;
};

// Seconds per iteration of a batch.
template <class Library>
double BatchSeconds(Case<Library>& subject, int batch)
{
    auto const start = std::chrono::steady_clock::now();
    for (int i = 0; i < batch; ++i)
        benchmark::DoNotOptimize(subject.Run());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / batch;
}

// Our time over pixman's for the same work: batches of a few milliseconds,
// the two libraries taking turns, the best batch of each.
double RatioToPixman(Work work, int n)
{
    Case<Ours> ours(work, n);
    Case<Pixman> theirs(work, n);
    int const batch = std::max(1, int(2e-3 / std::max(BatchSeconds(theirs, 1), 1e-9)));
    double bestOurs = 1e9;
    double bestTheirs = 1e9;
    for (int round = 0; round < 15; ++round) {
        bestOurs = std::min(bestOurs, BatchSeconds(ours, batch));
        bestTheirs = std::min(bestTheirs, BatchSeconds(theirs, batch));
    }
    return bestOurs / bestTheirs;
}

template <class Library>
void Measure(benchmark::State& state, Work work)
{
    int const n = int(state.range(0));
    Case<Library> subject(work, n);
    for (auto _ : state)
        benchmark::DoNotOptimize(subject.Run());
    if constexpr (std::is_same_v<Library, Ours>)
        state.counters["x_pixman"] = RatioToPixman(work, n);
}

#define REGION_CASE(NAME, WORK)                                                                                      \
    void NAME##_BRV(benchmark::State& state) { Measure<Ours>(state, WORK); }                                         \
    void NAME##_pixman(benchmark::State& state) { Measure<Pixman>(state, WORK); }                                    \
    BENCHMARK(NAME##_BRV)->Arg(10)->Arg(100)->Arg(1000);                                                             \
    BENCHMARK(NAME##_pixman)->Arg(10)->Arg(100)->Arg(1000);

REGION_CASE(Build, Work::Build)
REGION_CASE(Union, Work::Union)
REGION_CASE(Intersect, Work::Intersect)
REGION_CASE(Subtract, Work::Subtract)
REGION_CASE(PointTests, Work::Points)
REGION_CASE(RectTests, Work::Rects)

} // namespace

BENCHMARK_MAIN();
