// Compositing and matting over 4096 × 4096 pixels against pixman, in the
// same run:
//
//   Composite3_8 (two sources)   three planes over three planes through a mask
//   BlackMat_RGBX8_Color32_X8    32-bit colour pixels and an alpha plane to
//                                four planes, matted on black
//   pixman OVER                  a8r8g8b8 through an a8 mask onto x8r8g8b8
//
// The kernels run with the process's blend table (products computed in
// vector registers) and with a copy of it (every product looked up, the
// plain loop of two look-ups a plane). Each measurement is repeated and its
// best repetition kept, so that other work on the machine, which only ever
// slows a run, tilts no ratio. At the end the ratios are printed, with the
// goal: each kernel at least pixman's speed with the blend table.
//
// Run: build/release/bench/compositing_bench

#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/CRectL.h"
#include "pixels/CBlendTable.h"
#include "pixels/CPixels.h"
#include "pixels/Compositing.h"

namespace {

using Byte = unsigned char;

constexpr int kSide = 4096;
constexpr std::size_t kPixels = static_cast<std::size_t>(kSide) * kSide;

// Planes of random bytes, each kSide × kSide, rows kSide bytes apart.
struct Planes {
    explicit Planes(int count, std::mt19937& random, int bytesPerSample = 1)
        : count(count), bytesPerSample(bytesPerSample), bytes(kPixels * count * bytesPerSample)
    {
        for (std::size_t i = 0; i < bytes.size(); i += 4) {
            std::uint32_t const word = random();
            for (std::size_t j = 0; j < 4 && i + j < bytes.size(); ++j)
                bytes[i + j] = static_cast<Byte>(word >> (8 * j));
        }
    }

    Dravon::CPixels View()
    {
        Dravon::CPixels view;
        view.SetBounds(Dravon::CRectL(0, 0, kSide, kSide));
        view.SetRowBytes(kSide * bytesPerSample);
        view.SetColumnBytes(bytesPerSample);
        view.SetPlanes(0, count);
        for (int k = 0; k < count; ++k)
            view.SetPtr(k, bytes.data() + kPixels * bytesPerSample * k);
        return view;
    }

    int count;
    int bytesPerSample;
    std::vector<Byte> bytes;
};

struct Data {
    Data()
        : random(24), background(3, random), foreground(3, random), mask(1, random), destination(3, random),
          colour(1, random, 4), alpha(1, random), matted(4, random),
          blendCopy(Dravon::CBlendTable::Get(true)->Data(),
                    Dravon::CBlendTable::Get(true)->Data() + Dravon::CBlendTable::kSize)
    {
    }

    std::mt19937 random;
    Planes background, foreground, mask, destination;
    Planes colour, alpha, matted;
    std::vector<Byte> blendCopy;
};

Data& TheData()
{
    static Data data;
    return data;
}

Byte const* Table(bool computed)
{
    return computed ? Dravon::CBlendTable::Get(true)->Data() : TheData().blendCopy.data();
}

void Composite(benchmark::State& state, bool computed)
{
    Data& data = TheData();
    Dravon::CPixels destination = data.destination.View();
    Dravon::CPixels const background = data.background.View();
    Dravon::CPixels const foreground = data.foreground.View();
    Dravon::CPixels const mask = data.mask.View();
    Byte const* const table = Table(computed);
    for (auto _ : state) {
        Dravon::Composite3_8(destination, background, foreground, mask, table);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPixels));
}

void BlackMat(benchmark::State& state, bool computed)
{
    Data& data = TheData();
    Dravon::CPixels destination = data.matted.View();
    Dravon::CPixels const colour = data.colour.View();
    Dravon::CPixels const alpha = data.alpha.View();
    Byte const* const table = Table(computed);
    for (auto _ : state) {
        Dravon::BlackMat_RGBX8_Color32_X8(destination, colour, alpha, table);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPixels));
}

void PixmanOver(benchmark::State& state)
{
    static std::vector<std::uint32_t> source, destination;
    static std::vector<Byte> mask;
    if (source.empty()) {
        std::mt19937 random(25);
        source.resize(kPixels);
        destination.resize(kPixels);
        mask.resize(kPixels);
        for (std::size_t i = 0; i < kPixels; ++i) {
            source[i] = random();
            destination[i] = random();
            mask[i] = static_cast<Byte>(random());
        }
    }
    pixman_image_t* const src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, source.data(), kSide * 4);
    pixman_image_t* const msk =
        pixman_image_create_bits(PIXMAN_a8, kSide, kSide, reinterpret_cast<std::uint32_t*>(mask.data()), kSide);
    pixman_image_t* const dst =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, kSide, kSide, destination.data(), kSide * 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, msk, dst, 0, 0, 0, 0, 0, 0, kSide, kSide);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(dst);
    pixman_image_unref(msk);
    pixman_image_unref(src);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPixels));
}

// The console output, and each benchmark's best time a run (ms) kept for
// the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(std::vector<Run> const& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (Run const& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                mBest[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    double Best(std::string const& name) const
    {
        auto const found = mBest.find(name);
        return found == mBest.end() ? 0 : found->second;
    }

private:
    std::map<std::string, double> mBest;
};

double Ratio(double a, double b) { return b > 0 ? a / b : 0; }

} // namespace

int main(int argc, char** argv)
{
    TheData();
    struct Entry {
        char const* name;
        std::function<void(benchmark::State&)> run;
    };
    Entry const entries[] = {
        {"pixman OVER", PixmanOver},
        {"Composite3_8", [](benchmark::State& s) { Composite(s, true); }},
        {"Composite3_8 looked up", [](benchmark::State& s) { Composite(s, false); }},
        {"BlackMat_RGBX8_Color32_X8", [](benchmark::State& s) { BlackMat(s, true); }},
        {"BlackMat_RGBX8_Color32_X8 looked up", [](benchmark::State& s) { BlackMat(s, false); }},
    };
    for (Entry const& entry : entries)
        benchmark::RegisterBenchmark(entry.name, entry.run)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.3)
            ->Repetitions(7)
            ->ComputeStatistics("min", [](std::vector<double> const& v) { return *std::min_element(v.begin(), v.end()); })
            ->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    double const pixman = reporter.Best("pixman OVER");
    std::printf("\n%-36s %10s %18s\n", "4096 x 4096 pixels", "best ms", "pixman / this");
    std::printf("%-36s %10.2f\n", "pixman OVER", pixman);
    bool met = pixman > 0;
    for (char const* name : {"Composite3_8", "BlackMat_RGBX8_Color32_X8"}) {
        double const computed = reporter.Best(name);
        double const lookedUp = reporter.Best(std::string(name) + " looked up");
        bool const here = computed > 0 && computed <= pixman;
        met = met && here;
        std::printf("%-36s %10.2f %18.2f  (goal 1) %s\n", name, computed, Ratio(pixman, computed),
                    here ? "met" : "MISSED");
        std::printf("%-36s %10.2f %18.2f\n", (std::string(name) + " looked up").c_str(), lookedUp,
                    Ratio(pixman, lookedUp));
    }
    std::printf("\n%s\n", met ? "Every goal met" : "A goal missed");
    return 0;
}
