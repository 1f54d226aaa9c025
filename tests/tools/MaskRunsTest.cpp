// The runs of a mask's row as the planes are worked: each stretch of
// non-zero samples, found a block at a time over long stretches, must be
// the stretches a sample-by-sample scan finds, wherever a run starts or
// ends against those blocks and the row's end, whatever lies past the row.

#include "MaskRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using cropscan::Run;

std::vector<std::pair<int, int>> NaiveRuns(std::vector<std::uint8_t> const& row)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < int(row.size()); ++x) {
        if (row[std::size_t(x)] == 0)
            continue;
        if (runs.empty() || runs.back().second != x - 1)
            runs.emplace_back(x, x);
        else
            runs.back().second = x;
    }
    return runs;
}

// The row scanned where it lies in memory between samples that repeat
// `beside`, a block and more of them on either side, as a plane's row lies
// between its neighbours: none of them may be taken for the row's.
std::vector<std::pair<int, int>> ScannedRuns(std::vector<std::uint8_t> const& row,
                                             std::pair<std::uint8_t, std::uint8_t> beside)
{
    std::size_t const margin = 40;
    std::vector<std::uint8_t> memory;
    for (std::size_t i = 0; i < margin; ++i)
        memory.push_back(i % 2 == 0 ? beside.second : beside.first);
    memory.insert(memory.end(), row.begin(), row.end());
    for (std::size_t i = 0; i < margin; ++i)
        memory.push_back(i % 2 == 0 ? beside.first : beside.second);
    std::vector<std::pair<int, int>> runs;
    cropscan::EachRunInRow(memory.data() + margin, std::int32_t(row.size()),
                           [&](Run run) { runs.emplace_back(run.first, run.last); });
    return runs;
}

std::string Printed(std::vector<std::uint8_t> const& row)
{
    std::ostringstream out;
    for (std::uint8_t v : row)
        out << (v != 0 ? '#' : '.');
    return out.str();
}

TEST(MaskRuns, EachRunInRowFindsWhatASampleBySampleScanFinds)
{
    // Every width up to a few words past sixteen, so that each run ends
    // before, on and past a word's and a row's end.
    for (int width = 0; width <= 70; ++width) {
        // Rows all paper, all print, and a single sample or a single gap
        // at each place.
        std::vector<std::vector<std::uint8_t>> rows;
        rows.emplace_back(std::size_t(width), 0);
        rows.emplace_back(std::size_t(width), 255);
        for (int at = 0; at < width; ++at) {
            std::vector<std::uint8_t> one(std::size_t(width), 0);
            one[std::size_t(at)] = 1;
            rows.push_back(one);
            std::vector<std::uint8_t> gap(std::size_t(width), 7);
            gap[std::size_t(at)] = 0;
            rows.push_back(gap);
        }
        // Runs and gaps of random lengths, short and long, from a fixed
        // seed.
        std::mt19937 random(std::uint32_t(1000 + width));
        for (int k = 0; k < 40; ++k) {
            std::vector<std::uint8_t> row(std::size_t(width), 0);
            int const longest = 1 + k % 24;
            bool print = (k & 1) != 0;
            for (int x = 0; x < width;) {
                int const length = 1 + int(random() % std::uint32_t(longest));
                for (int i = x; i < std::min(width, x + length); ++i)
                    row[std::size_t(i)] = print ? std::uint8_t(1 + random() % 255) : 0;
                x += length;
                print = !print;
            }
            rows.push_back(row);
        }
        for (auto const& row : rows)
            for (auto const& [first, second] : {std::pair<int, int> {0, 0}, {255, 255}, {255, 0}, {0, 255}}) {
                SCOPED_TRACE(Printed(row) + " between " + std::to_string(first) + ", " + std::to_string(second));
                EXPECT_EQ(ScannedRuns(row, {std::uint8_t(first), std::uint8_t(second)}), NaiveRuns(row));
            }
    }
}

} // namespace
