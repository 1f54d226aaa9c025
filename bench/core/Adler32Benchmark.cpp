// The framework's Adler-32 (the routine the processor gets, and the scalar
// routine alone) against zlib's adler32 and libdeflate's libdeflate_adler32
// in the same run, over 16 B to 64 MiB: from 4 MiB on the bytes come from
// beyond the level-2 cache, where the level-3 cache's bandwidth bounds every
// routine alike, and 64 MiB lies beyond the last level on most machines.
// Each iteration starts 0 to 31 bytes into the buffer, in turn, so every
// start alignment counts alike. Each
// measurement is repeated and its best repetition kept, so that other work
// on the machine, which only ever slows a run, tilts no ratio. At the end
// the ratios are printed, with the goals: from 1 KiB up at least
// libdeflate's speed and 15 times zlib's; the scalar routine at least zlib's.
//
// Run: build/release/bench/adler32_bench

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include "core/Adler32.h"

namespace {

constexpr std::size_t kSizes[] = {16, 64, 256, 1 << 10, 4 << 10, 16 << 10, 64 << 10,
                                  256 << 10, 1 << 20, 4 << 20, 16 << 20, 64 << 20};

struct Routine {
    char const* name;
    std::uint32_t (*checksum)(std::uint32_t, unsigned char const*, std::size_t);
};

Routine const kRoutines[] = {
    {"dravon", [](std::uint32_t a, unsigned char const* p, std::size_t n) { return Dravon::adler32(a, p, n); }},
    {"dravon scalar",
     [](std::uint32_t a, unsigned char const* p, std::size_t n) { return Dravon::Adler32Scalar(a, p, n); }},
    {"zlib",
     [](std::uint32_t a, unsigned char const* p, std::size_t n) {
         return static_cast<std::uint32_t>(::adler32_z(a, p, n));
     }},
    {"libdeflate", [](std::uint32_t a, unsigned char const* p, std::size_t n) { return libdeflate_adler32(a, p, n); }},
};

std::vector<unsigned char> const& Buffer()
{
    static std::vector<unsigned char> const buffer = [] {
        std::vector<unsigned char> bytes((64 << 20) + 64);
        std::mt19937 random(1);
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(random());
        return bytes;
    }();
    return buffer;
}

void Checksum(benchmark::State& state, Routine const& routine, std::size_t size)
{
    unsigned char const* const data = Buffer().data();
    // One answer from every routine, checked against zlib's, so a fast wrong
    // routine cannot pass.
    if (routine.checksum(1, data + 5, size) != ::adler32_z(1, data + 5, size))
        return state.SkipWithError("wrong checksum");
    std::size_t offset = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(routine.checksum(1, data + offset, size));
        offset = (offset + 1) & 31;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

// The console output, and each benchmark's best bytes per second kept for
// the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(std::vector<Run> const& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (Run const& run : runs) {
            auto const rate = run.counters.find("bytes_per_second");
            if (!run.error_occurred && rate != run.counters.end() && run.run_type == Run::RT_Aggregate
                && run.aggregate_name == "max")
                mRates[run.run_name.function_name] = rate->second.value;
        }
    }

    double Rate(std::string const& routine, std::size_t size) const
    {
        auto const found = mRates.find(Name(routine, size));
        return found == mRates.end() ? 0 : found->second;
    }

    static std::string Name(std::string const& routine, std::size_t size)
    {
        return "adler32/" + routine + "/" + std::to_string(size);
    }

private:
    std::map<std::string, double> mRates;
};

std::string SizeText(std::size_t size)
{
    if (size >= (1 << 20))
        return std::to_string(size >> 20) + " MiB";
    if (size >= (1 << 10))
        return std::to_string(size >> 10) + " KiB";
    return std::to_string(size) + " B";
}

double Ratio(double a, double b) { return b > 0 ? a / b : 0; }

} // namespace

int main(int argc, char** argv)
{
    // Size by size, so the routines compared are measured close together.
    for (std::size_t const size : kSizes)
        for (Routine const& routine : kRoutines)
            benchmark::RegisterBenchmark(RatioReporter::Name(routine.name, size).c_str(),
                                         [&routine, size](benchmark::State& state) { Checksum(state, routine, size); })
                ->MinTime(0.05)
                ->Repetitions(7)
                ->ComputeStatistics("max", [](std::vector<double> const& v) { return *std::max_element(v.begin(), v.end()); })
                ->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-8s %10s %10s %10s %10s   %10s %10s %12s\n", "size", "dravon", "libdeflate", "zlib", "scalar",
                "/libdeflate", "/zlib", "scalar/zlib");
    std::printf("%-8s %10s %10s %10s %10s   %10s %10s %12s\n", "", "GB/s", "GB/s", "GB/s", "GB/s", "(goal 1)",
                "(goal 15)", "(goal 1)");
    bool met = true;
    int compared = 0;
    for (std::size_t const size : kSizes) {
        double const ours = reporter.Rate("dravon", size);
        double const deflate = reporter.Rate("libdeflate", size);
        double const zlib = reporter.Rate("zlib", size);
        double const scalar = reporter.Rate("dravon scalar", size);
        if (ours == 0 || deflate == 0 || zlib == 0 || scalar == 0)
            continue;
        bool const goals = size >= 1024;
        compared += goals ? 1 : 0;
        bool const here = !goals || (ours >= deflate && ours >= 15 * zlib && scalar >= zlib);
        met = met && here;
        std::printf("%-8s %10.2f %10.2f %10.2f %10.2f   %10.2f %10.2f %12.2f%s\n", SizeText(size).c_str(), ours / 1e9,
                    deflate / 1e9, zlib / 1e9, scalar / 1e9, Ratio(ours, deflate), Ratio(ours, zlib),
                    Ratio(scalar, zlib), goals ? (here ? "  met" : "  MISSED") : "");
    }
    if (compared > 0)
        std::printf("\nFrom 1 KiB up: %s\n", met ? "every goal met" : "a goal missed");
    return 0;
}
