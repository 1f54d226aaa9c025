// Decoding and encoding 4000 x 4000 ElectricImage frames through the codec's
// entry and the stand-in host, for 8-bit indexed, 24-bit RGB and 32-bit RGB
// with alpha frames of flat, photo-like and noise content.
//
// Besides the time, each case reports its throughput ("MB/s", megabytes of
// image samples a second) and "x_memcpy": its time over the time memcpy takes
// for the same bytes, measured in the same run. The reader should stay
// within a small factor of that bound.

#include "host/electric_image/Entry.h"
#include "testhost/FormatHost.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using testhost::FormatHost;
using testhost::HostImage;

namespace {

constexpr int kSide = 4000;

enum Content { kFlat, kPhoto, kNoise };

HostImage MakeImage(int planes, Content content)
{
    HostImage image;
    image.Resize(planes == 1 ? kImageModeIndexedColor : kImageModeRGBColor, kSide, kSide, planes);
    std::mt19937 random(12345);
    for (int p = 0; p < planes; ++p) {
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                int value = 0;
                switch (content) {
                case kFlat:
                    value = 90 + 40 * p;
                    break;
                case kPhoto:
                    // Smooth shading, quantised, with a little grain: short
                    // runs among literals, as in a photograph.
                    value = int(128 + 90 * std::sin(x / 310.0 + p) * std::cos(y / 190.0)) / 3 * 3
                        + int(random() % 16 == 0);
                    break;
                case kNoise:
                    value = int(random() & 0xFF);
                    break;
                }
                image.At(p, y, x) = std::uint8_t(value);
            }
        }
    }
    for (int i = 0; i < 256; ++i)
        image.red[std::size_t(i)] = image.green[std::size_t(i)] = image.blue[std::size_t(i)] = std::uint8_t(i);
    return image;
}

std::string ScratchFile(char const* name)
{
    char const* base = std::getenv("TMPDIR");
    return std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + name + "-"
        + std::to_string(::getpid()) + ".ei";
}

// The best of a few memcpy runs over `bytes`, in seconds.
double MemcpySeconds(std::size_t bytes)
{
    std::vector<std::uint8_t> from(bytes, 1), to(bytes, 0);
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        auto start = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

template<typename Operation>
void Measure(benchmark::State& state, std::size_t bytes, Operation operation)
{
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (short result = operation()) {
            state.SkipWithError(("result " + std::to_string(result)).c_str());
            return;
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    double const each = total / double(state.iterations());
    state.counters["MB/s"] = double(bytes) / each / 1e6;
    state.counters["x_memcpy"] = each / MemcpySeconds(bytes);
}

void Decode(benchmark::State& state, int planes, Content content)
{
    HostImage const image = MakeImage(planes, content);
    std::string const path = ScratchFile("decode");
    FormatHost host(ElectricImage::Entry);
    host.SetBufferBudget(std::int64_t(512) << 20);
    if (host.Write(image, path) != 0) {
        state.SkipWithError("cannot write the frame");
        return;
    }
    Measure(state, image.samples.size(), [&] { return host.Read(path); });
    std::remove(path.c_str());
}

void Encode(benchmark::State& state, int planes, Content content)
{
    HostImage const image = MakeImage(planes, content);
    std::string const path = ScratchFile("encode");
    FormatHost host(ElectricImage::Entry);
    host.SetBufferBudget(std::int64_t(512) << 20);
    Measure(state, image.samples.size(), [&] { return host.Write(image, path); });
    std::remove(path.c_str());
}

#define CODEC_CASES(Name, planes)                                                                                      \
    BENCHMARK_CAPTURE(Decode, Name##_flat, planes, kFlat)->UseManualTime()->Unit(benchmark::kMillisecond);          \
    BENCHMARK_CAPTURE(Decode, Name##_photo, planes, kPhoto)->UseManualTime()->Unit(benchmark::kMillisecond);        \
    BENCHMARK_CAPTURE(Decode, Name##_noise, planes, kNoise)->UseManualTime()->Unit(benchmark::kMillisecond);        \
    BENCHMARK_CAPTURE(Encode, Name##_flat, planes, kFlat)->UseManualTime()->Unit(benchmark::kMillisecond);          \
    BENCHMARK_CAPTURE(Encode, Name##_photo, planes, kPhoto)->UseManualTime()->Unit(benchmark::kMillisecond);        \
    BENCHMARK_CAPTURE(Encode, Name##_noise, planes, kNoise)->UseManualTime()->Unit(benchmark::kMillisecond)

CODEC_CASES(indexed8, 1);
CODEC_CASES(rgb24, 3);
CODEC_CASES(argb32, 4);

} // namespace

int main(int argc, char** argv)
{
    // Frames of 48 to 64 MB would otherwise be mapped afresh, and faulted in
    // page by page, on every iteration: keep them in the heap.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
