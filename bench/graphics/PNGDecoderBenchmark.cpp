// Decoding the same PNG files with libpng's simplified API (8-bit output in
// the file's own channels, palettes expanded) and with CPNGDecoder (planar
// 8-bit pixmaps), in one run: every colour type, each filter forced, plain
// and interlaced, for icons of 16 to 64 pixels (time per image) and images
// of 256 and 1024 pixels a side (MB/s of decoded samples).
//
// Each case runs three times, and the best of the three counts. After the
// runs it prints, per case, both times and the ratio libpng time /
// CPNGDecoder time (above 1: the decoder is faster), and per size the
// geometric mean and the lowest ratio. Goals: at least 1.1 on the large
// images, at least 1.0 on icons.
//
// Run: build/release/bench/png_decoder_bench [--benchmark_filter=...]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include "core/CMemoryContainer.h"
#include "graphics/CPNGDecoder.h"
#include "pixels/CMemoryPixmap.h"
#include "support/PngFiles.h"

namespace {

using namespace Dravon;
using test::PngBytes;

struct ColourType {
    char const* name;
    int type;
    bool transparency; // a tRNS chunk (palette alpha)
};
constexpr ColourType kColourTypes[] = {
    {"grey", PNG_COLOR_TYPE_GRAY, false},
    {"rgb", PNG_COLOR_TYPE_RGB, false},
    {"palette", PNG_COLOR_TYPE_PALETTE, true},
    {"grey+alpha", PNG_COLOR_TYPE_GRAY_ALPHA, false},
    {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, false},
};

struct Filter {
    char const* name;
    int mask;
};
constexpr Filter kFilters[] = {
    {"none", PNG_FILTER_NONE}, {"sub", PNG_FILTER_SUB},     {"up", PNG_FILTER_UP},
    {"avg", PNG_FILTER_AVG},   {"paeth", PNG_FILTER_PAETH},
};

constexpr int kSides[] = {16, 32, 64, 256, 1024};

struct Case {
    std::string name;
    int side;
    PngBytes file;
    long sampleBytes; // decoded 8-bit samples
};

std::vector<Case> MakeCases()
{
    std::vector<Case> cases;
    std::uint32_t seed = 1;
    for (int side : kSides) {
        for (ColourType const& colour : kColourTypes) {
            for (Filter const& filter : kFilters) {
                for (bool interlaced : {false, true}) {
                    test::PngSpec spec;
                    spec.width = spec.height = side;
                    spec.colourType = colour.type;
                    spec.filters = filter.mask;
                    spec.interlaced = interlaced;
                    if (colour.type == PNG_COLOR_TYPE_PALETTE) {
                        spec.palette = test::RandomPalette(256, seed);
                        for (int i = 0; i < 256; ++i)
                            spec.paletteAlpha.push_back(static_cast<unsigned char>(255 - i / 2));
                    }
                    test::FillSamples(spec, seed++, true);
                    int const planes = colour.type == PNG_COLOR_TYPE_PALETTE ? 4 : test::PngChannels(colour.type);
                    cases.push_back({std::string(colour.name) + "/" + filter.name + "/"
                                         + (interlaced ? "adam7" : "plain") + "/" + std::to_string(side),
                                     side, test::WritePng(spec), long(side) * side * planes});
                }
            }
        }
    }
    return cases;
}

void DecodeWithLibpng(benchmark::State& state, Case const& c)
{
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, c.file.data(), c.file.size()))
            return state.SkipWithError("libpng cannot read the file");
        image.format &= ~(PNG_FORMAT_FLAG_COLORMAP | PNG_FORMAT_FLAG_LINEAR);
        std::unique_ptr<unsigned char[]> pixels(new unsigned char[PNG_IMAGE_SIZE(image)]);
        if (!png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr))
            return state.SkipWithError("libpng cannot decode the file");
        benchmark::DoNotOptimize(pixels.get());
    }
    state.SetBytesProcessed(state.iterations() * c.sampleBytes);
}

void DecodeWithDecoder(benchmark::State& state, Case const& c)
{
    CMemoryContainer container(4096);
    container.Put(c.file.data(), c.file.size());
    for (auto _ : state) {
        // One decoder per decode, as callers make them.
        CPNGDecoder decoder;
        std::unique_ptr<CMemoryPixmap> pixmap = decoder.ContainerToPixmap(container);
        benchmark::DoNotOptimize(pixmap->Base());
    }
    state.SetBytesProcessed(state.iterations() * c.sampleBytes);
}

// Keeps each case's best time per iteration over its repetitions (the one
// least disturbed by the rest of the machine), to pair the two decoders.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(std::vector<Run> const& runs) override
    {
        for (Run const& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            double const perIteration = run.real_accumulated_time / double(run.iterations);
            auto [it, fresh] = seconds.emplace(run.run_name.function_name, perIteration);
            if (!fresh)
                it->second = std::min(it->second, perIteration);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> seconds;
};

std::string Time(double seconds)
{
    char text[32];
    if (seconds < 1e-3)
        std::snprintf(text, sizeof text, "%8.2f us", seconds * 1e6);
    else
        std::snprintf(text, sizeof text, "%8.2f ms", seconds * 1e3);
    return text;
}

void PrintRatios(std::vector<Case> const& cases, std::map<std::string, double> const& seconds)
{
    std::printf("\n%-32s %12s %12s %10s %10s %7s\n", "case", "libpng", "CPNGDecoder", "libpng", "decoder",
                "ratio");
    std::printf("%-32s %12s %12s %10s %10s %7s\n", "", "per image", "per image", "MB/s", "MB/s", "");
    struct Summary {
        double logSum = 0;
        int count = 0;
        double lowest = 1e9;
        std::string lowestCase;
    };
    std::map<int, Summary> bySide;
    for (Case const& c : cases) {
        auto const ours = seconds.find("png/decoder/" + c.name);
        auto const theirs = seconds.find("png/libpng/" + c.name);
        if (ours == seconds.end() || theirs == seconds.end())
            continue;
        double const ratio = theirs->second / ours->second;
        std::printf("%-32s %12s %12s %10.1f %10.1f %7.2f\n", c.name.c_str(), Time(theirs->second).c_str(),
                    Time(ours->second).c_str(), c.sampleBytes / theirs->second / 1e6,
                    c.sampleBytes / ours->second / 1e6, ratio);
        Summary& s = bySide[c.side];
        s.logSum += std::log(ratio);
        ++s.count;
        if (ratio < s.lowest) {
            s.lowest = ratio;
            s.lowestCase = c.name;
        }
    }
    std::printf("\n%-10s %6s %14s %8s  %s\n", "size", "cases", "geomean ratio", "lowest", "(case)");
    for (auto const& [side, s] : bySide) {
        std::printf("%4d x %-4d %5d %14.2f %8.2f  (%s)   goal %s\n", side, side, s.count, std::exp(s.logSum / s.count),
                    s.lowest, s.lowestCase.c_str(), side >= 256 ? ">= 1.10" : ">= 1.00");
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The allocator keeps what is freed, so both decoders run on memory the
    // process already holds: each decode otherwise maps fresh pages for its
    // buffers, and the cost of those page faults (large and erratic on a
    // virtual machine) would swamp the decoding. --cold_memory measures with
    // the allocator's defaults instead.
    bool cold = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--cold_memory") {
            cold = true;
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    if (!cold) {
        mallopt(M_MMAP_THRESHOLD, 256 << 20);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
    }
    std::printf("memory: %s\n", cold ? "cold (allocator defaults)" : "warm (freed memory kept)");
    std::vector<Case> const cases = MakeCases();
    for (Case const& c : cases) {
        benchmark::RegisterBenchmark(("png/libpng/" + c.name).c_str(), DecodeWithLibpng, c)
            ->MinTime(0.05)
            ->Repetitions(3);
        benchmark::RegisterBenchmark(("png/decoder/" + c.name).c_str(), DecodeWithDecoder, c)
            ->MinTime(0.05)
            ->Repetitions(3);
    }
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(cases, reporter.seconds);
    benchmark::Shutdown();
    return 0;
}
