// The filter preview's row kernels against references measured in the same
// run:
//
//   - the selection blend over rows of 256, 1024 and 4096 pixels of 1, 3 and
//     4 planes of 8 bits, 16 bits and floats (each row with its filtered
//     row and a row of opacities at random), beside pixman's OVER of an
//     opaque x8r8g8b8 source through an a8 mask onto the same 4-plane rows.
//     Goal: the 8-bit blend of 4 planes at most 1.25 times pixman's time.
//   - magnifying m times each way (m = 2, 4, 16), as the preview does: each
//     source row's pixels repeated m times, the row then copied m - 1 times
//     below; 8-bit pixels of 1, 3 and 4 planes, beside memcpy of the bytes
//     written. Goal: at most 1.5 times memcpy's time.
//
// Every case moves about the same bytes (a few MiB, past the caches as a
// preview's proxy is); its time is its best iteration. Run pinned to one
// core, e.g. taskset -c 3 build/release/bench/preview_kernels_bench

#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchRandom.h"
#include "BestIteration.h"
#include "host/CImagrixFilter.h"
#include "plugin_ui/PreviewKernels.h"

// The plug-in dialog library comes whole, with the filter's door: this
// program makes no filter.
Dravon::CImagrixFilter* Dravon::CImagrixFilter::Create(int) { return nullptr; }

namespace {

using Project::RowReplication;

// Pixels a blend case covers, whatever its rows.
constexpr std::size_t kBlendPixels = std::size_t(1) << 20;
// Bytes a magnifying case writes.
constexpr std::size_t kMagnifiedBytes = std::size_t(16) << 20;

std::vector<std::uint8_t> RandomBytes(std::size_t count, std::uint64_t seed)
{
    bench::Random random(seed);
    std::vector<std::uint8_t> bytes(count);
    for (auto& b : bytes)
        b = std::uint8_t(random.In(0, 256));
    return bytes;
}

// Best seconds of each case: (kind, width, planes or factor, depth).
using Key = std::tuple<std::string, int, int, int>;
std::map<Key, double> gBest;

template <class T>
void Blend(benchmark::State& state)
{
    int const width = int(state.range(0));
    int const planes = int(state.range(1));
    int const rows = int(kBlendPixels / std::size_t(width));
    std::size_t const samples = kBlendPixels * std::size_t(planes);
    std::vector<std::uint8_t> const filteredBytes = RandomBytes(samples * sizeof(T), 1);
    std::vector<std::uint8_t> const proxyBytes = RandomBytes(samples * sizeof(T), 2);
    std::vector<std::uint8_t> const mask = RandomBytes(kBlendPixels, 3);
    std::vector<T> filtered(samples), proxy(samples);
    std::memcpy(filtered.data(), filteredBytes.data(), filteredBytes.size());
    std::memcpy(proxy.data(), proxyBytes.data(), proxyBytes.size());
    if constexpr (std::is_same_v<T, float>)
        for (std::size_t i = 0; i < samples; ++i) {
            filtered[i] = float(filteredBytes[i * 4]) / 255;
            proxy[i] = float(proxyBytes[i * 4]) / 255;
        }
    std::size_t const rowSamples = std::size_t(width) * std::size_t(planes);
    bench::MeasureBest(state, gBest[{"blend", width, planes, int(sizeof(T) * 8)}], [&] {
        for (int y = 0; y < rows; ++y) {
            std::size_t const at = std::size_t(y) * rowSamples;
            if constexpr (sizeof(T) == 1)
                Project::BlendMaskedRow8(proxy.data() + at, filtered.data() + at, mask.data() + std::size_t(y) * width,
                                         width, planes);
            else if constexpr (sizeof(T) == 2)
                Project::BlendMaskedRow16(proxy.data() + at, filtered.data() + at,
                                          mask.data() + std::size_t(y) * width, width, planes);
            else
                Project::BlendMaskedRow32(proxy.data() + at, filtered.data() + at,
                                          mask.data() + std::size_t(y) * width, width, planes);
        }
        benchmark::DoNotOptimize(proxy.data());
    });
}

// OVER of an opaque source through an a8 mask onto 4-plane rows of the
// same width.
void PixmanOver(benchmark::State& state)
{
    int const width = int(state.range(0));
    int const rows = int(kBlendPixels / std::size_t(width));
    std::vector<std::uint8_t> source = RandomBytes(kBlendPixels * 4, 1);
    std::vector<std::uint8_t> destination = RandomBytes(kBlendPixels * 4, 2);
    std::vector<std::uint8_t> mask = RandomBytes(kBlendPixels, 3);
    pixman_image_t* const src = pixman_image_create_bits(PIXMAN_x8r8g8b8, width, rows,
                                                         reinterpret_cast<std::uint32_t*>(source.data()), width * 4);
    pixman_image_t* const msk = pixman_image_create_bits(PIXMAN_a8, width, rows,
                                                         reinterpret_cast<std::uint32_t*>(mask.data()), width);
    pixman_image_t* const dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, rows,
                                                         reinterpret_cast<std::uint32_t*>(destination.data()), width * 4);
    bench::MeasureBest(state, gBest[{"pixman", width, 4, 8}], [&] {
        pixman_image_composite32(PIXMAN_OP_OVER, src, msk, dst, 0, 0, 0, 0, 0, 0, width, rows);
        benchmark::DoNotOptimize(destination.data());
    });
    pixman_image_unref(dst);
    pixman_image_unref(msk);
    pixman_image_unref(src);
}

// The rows a magnifying case makes from rows of `width` source pixels.
int SourceRows(int width, int planes, int times)
{
    std::size_t const perRow = std::size_t(width) * planes * times * times;
    return int(std::max<std::size_t>(kMagnifiedBytes / perRow, 1));
}

void Magnify(benchmark::State& state)
{
    int const width = int(state.range(0));
    int const planes = int(state.range(1));
    int const times = int(state.range(2));
    int const rows = SourceRows(width, planes, times);
    std::size_t const sourceRow = std::size_t(width) * planes;
    std::size_t const outRow = sourceRow * times;
    std::vector<std::uint8_t> const source = RandomBytes(sourceRow * rows, 4);
    std::vector<std::uint8_t> out(outRow * times * rows);
    RowReplication const replication(planes, times);
    bench::MeasureBest(state, gBest[{"magnify", width, planes, times}], [&] {
        for (int y = 0; y < rows; ++y) {
            std::uint8_t* const first = out.data() + std::size_t(y) * outRow * times;
            replication.Replicate(first, source.data() + std::size_t(y) * sourceRow, width);
            for (int r = 1; r < times; ++r)
                std::memcpy(first + std::size_t(r) * outRow, first, outRow);
        }
        benchmark::DoNotOptimize(out.data());
    });
}

void Memcpy(benchmark::State& state)
{
    int const width = int(state.range(0));
    int const planes = int(state.range(1));
    int const times = int(state.range(2));
    std::size_t const bytes = std::size_t(width) * planes * times * times * SourceRows(width, planes, times);
    std::vector<std::uint8_t> const source = RandomBytes(bytes, 5);
    std::vector<std::uint8_t> out(bytes);
    bench::MeasureBest(state, gBest[{"memcpy", width, planes, times}], [&] {
        std::memcpy(out.data(), source.data(), bytes);
        benchmark::DoNotOptimize(out.data());
    });
}

void Register()
{
    auto const add = [](char const* name, void (*run)(benchmark::State&), std::vector<std::int64_t> args) {
        benchmark::RegisterBenchmark(name, run)
            ->Args(args)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.2);
    };
    for (int width : {256, 1024, 4096}) {
        add("pixman OVER", PixmanOver, {width});
        for (int planes : {1, 3, 4}) {
            add("blend 8", Blend<std::uint8_t>, {width, planes});
            add("blend 16", Blend<std::uint16_t>, {width, planes});
            add("blend float", Blend<float>, {width, planes});
        }
    }
    for (int width : {256, 1024, 4096})
        for (int planes : {1, 3, 4})
            for (int times : {2, 4, 16}) {
                add("memcpy", Memcpy, {width, planes, times});
                add("magnify", Magnify, {width, planes, times});
            }
}

} // namespace

int main(int argc, char** argv)
{
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    bool met = true;
    std::printf("\n%-34s %10s %10s %12s\n", "blend (1 Mi pixels)", "ms", "pixman ms", "/ pixman");
    for (int width : {256, 1024, 4096}) {
        double const pixman = gBest[{"pixman", width, 4, 8}];
        for (int depth : {8, 16, 32})
            for (int planes : {1, 3, 4}) {
                double const seconds = gBest[{"blend", width, planes, depth}];
                bool const goal = depth == 8 && planes == 4;
                bool const here = !goal || (pixman > 0 && seconds <= 1.25 * pixman);
                met = met && here;
                std::printf("rows of %4d, %d plane%s of %2d bits %10.3f %10.3f %12.2f%s\n", width, planes,
                            planes == 1 ? " " : "s", depth, seconds * 1e3, pixman * 1e3,
                            pixman > 0 ? seconds / pixman : 0.0,
                            goal ? (here ? "  (goal 1.25) met" : "  (goal 1.25) MISSED") : "");
            }
    }
    std::printf("\n%-34s %10s %10s %12s\n", "magnify (16 MiB written)", "ms", "memcpy ms", "/ memcpy");
    for (int width : {256, 1024, 4096})
        for (int planes : {1, 3, 4})
            for (int times : {2, 4, 16}) {
                double const seconds = gBest[{"magnify", width, planes, times}];
                double const reference = gBest[{"memcpy", width, planes, times}];
                bool const here = reference > 0 && seconds <= 1.5 * reference;
                met = met && here;
                std::printf("rows of %4d, %d plane%s, %2d x %2d %10.3f %10.3f %12.2f  (goal 1.5) %s\n", width,
                            planes, planes == 1 ? " " : "s", times, times, seconds * 1e3, reference * 1e3,
                            reference > 0 ? seconds / reference : 0.0, here ? "met" : "MISSED");
            }
    std::printf("\n%s\n", met ? "Every goal met" : "A goal missed");
    return 0;
}
