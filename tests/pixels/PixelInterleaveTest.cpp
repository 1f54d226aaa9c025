#include "pixels/PixelInterleave.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/GuardedPixels.h"

namespace Dravon {
namespace {

using dravon_test::GuardedPixels;
using Bytes = std::vector<unsigned char>;

struct Build {
    char const* name;
    CInterleaveKernels const* kernels;
};

// Every build this processor runs: the portable reference and the vector
// builds, each held to the same per-pixel model.
std::vector<Build> Builds()
{
    std::vector<Build> builds = {{"portable", &PortableInterleaveKernels()}};
    if (CInterleaveKernels const* const avx2 = Avx2InterleaveKernels())
        builds.push_back({"avx2", avx2});
    if (CInterleaveKernels const* const avx512 = Avx512InterleaveKernels())
        builds.push_back({"avx512", avx512});
    return builds;
}

// Widths around every step and tail of the vector builds (16, 32 and 64
// pixels), and long rows; rows of the guarded planes end against an
// inaccessible page, so a kernel reading or writing past a row's end
// faults. The widths also put the rows' starts at many alignments.
constexpr int kWidths[] = {1, 2, 3, 15, 16, 17, 31, 32, 33, 47, 63, 64, 65, 95, 127, 128, 129, 200, 1000, 4099};

void Randomise(GuardedPixels& pixels, std::mt19937& random)
{
    for (int p = 0; p < pixels.Planes(); ++p)
        for (int i = 0; i < pixels.Length(); ++i)
            pixels.Row(p, 0)[i] = static_cast<unsigned char>(random());
}

Bytes Row(GuardedPixels const& pixels, int plane)
{
    return Bytes(pixels.Row(plane, 0), pixels.Row(plane, 0) + pixels.Length());
}

std::string Case(Build const& build, int width, bool stream)
{
    return std::string(build.name) + ", width " + std::to_string(width) + (stream ? ", streamed" : "");
}

TEST(PixelInterleave, FourChannelsOfRowsAndConstantsMatchTheModel)
{
    // Which channels are rows (1) and which constants (0), as the display
    // makers use them: a, r, g, b; an opaque or empty byte 0; grey spread.
    std::vector<std::vector<int>> const patterns = {{1, 1, 1, 1}, {0, 1, 1, 1}, {1, 0, 0, 0}, {0, 1, 0, 1}};
    std::mt19937 random(67);
    for (Build const& build : Builds())
        for (int const width : kWidths)
            for (bool const stream : {false, true})
                for (auto const& pattern : patterns) {
                    SCOPED_TRACE(Case(build, width, stream) + ", rows " + std::to_string(pattern[0]) +
                                 std::to_string(pattern[1]) + std::to_string(pattern[2]) + std::to_string(pattern[3]));
                    GuardedPixels sources(4, width, 1);
                    GuardedPixels display(1, 4 * width, 1);
                    Randomise(sources, random);
                    Randomise(display, random);
                    unsigned char const* from[4];
                    int steps[4];
                    Bytes expected(static_cast<std::size_t>(4) * width);
                    for (int k = 0; k < 4; ++k) {
                        // A constant is the first byte of its row, read
                        // for every pixel.
                        from[k] = sources.Row(k, 0);
                        steps[k] = pattern[static_cast<std::size_t>(k)];
                        for (int x = 0; x < width; ++x)
                            expected[static_cast<std::size_t>(4 * x + k)] = from[k][steps[k] ? x : 0];
                    }
                    build.kernels->interleave4(display.Row(0, 0), from, steps, width, stream);
                    build.kernels->fence();
                    EXPECT_EQ(Row(display, 0), expected);
                }
}

TEST(PixelInterleave, KeepingByteZeroWritesOnlyTheColour)
{
    std::mt19937 random(68);
    for (Build const& build : Builds())
        for (int const width : kWidths) {
            SCOPED_TRACE(Case(build, width, false));
            GuardedPixels sources(3, width, 1);
            GuardedPixels display(1, 4 * width, 1);
            Randomise(sources, random);
            Randomise(display, random);
            Bytes expected = Row(display, 0);
            for (int x = 0; x < width; ++x)
                for (int k = 0; k < 3; ++k)
                    expected[static_cast<std::size_t>(4 * x + 1 + k)] = sources.Row(k, 0)[x];
            build.kernels->keepFirst(display.Row(0, 0), sources.Row(0, 0), sources.Row(1, 0), sources.Row(2, 0),
                                     width);
            EXPECT_EQ(Row(display, 0), expected);
        }
}

TEST(PixelInterleave, FourPlanesOfSixteenBitSamplesMatchTheModel)
{
    std::mt19937 random(69);
    for (Build const& build : Builds())
        for (int const width : kWidths)
            for (bool const stream : {false, true}) {
                SCOPED_TRACE(Case(build, width, stream));
                GuardedPixels sources(4, 2 * width, 1);
                GuardedPixels output(1, 8 * width, 1);
                Randomise(sources, random);
                Randomise(output, random);
                unsigned char const* const from[4] = {sources.Row(0, 0), sources.Row(1, 0), sources.Row(2, 0),
                                                      sources.Row(3, 0)};
                Bytes expected(static_cast<std::size_t>(8) * width);
                for (int x = 0; x < width; ++x)
                    for (int k = 0; k < 4; ++k)
                        std::memcpy(&expected[static_cast<std::size_t>(8 * x + 2 * k)], from[k] + 2 * x, 2);
                build.kernels->interleave4x16(output.Row(0, 0), from, width, stream);
                build.kernels->fence();
                EXPECT_EQ(Row(output, 0), expected);
            }
}

TEST(PixelInterleave, RunsJoinRowsOnlyWithoutGaps)
{
    struct Row {
        char const* name;
        long width, height;
        bool gapless;
        std::vector<std::pair<long, long>> runs; // (first row, pixels)
    };
    std::vector<Row> const table = {
        {"rows with gaps go one at a time", 5, 3, false, {{0, 5}, {1, 5}, {2, 5}}},
        {"rows without gaps make one run", 5, 3, true, {{0, 15}}},
        {"one row", 7, 1, true, {{0, 7}}},
        // A run's bytes, eight a pixel at most, stay within an int, and a
        // run holds whole rows.
        {"rows too long to join", 1 << 27, 3, true, {{0, 1 << 27}, {1, 1 << 27}, {2, 1 << 27}}},
        {"two rows a run", 100000000, 5, true, {{0, 200000000}, {2, 200000000}, {4, 100000000}}},
    };
    for (Row const& row : table) {
        SCOPED_TRACE(row.name);
        std::vector<std::pair<long, long>> runs;
        ForInterleaveRuns(row.width, row.height, row.gapless,
                          [&](long y, long pixels) { runs.emplace_back(y, pixels); });
        EXPECT_EQ(runs, row.runs);
    }
}

} // namespace
} // namespace Dravon
