// The deviation from the paper and the marks of where no channel is
// lighter than it, measured channel by channel into planes that hold
// whatever the last page left in them.

#include "PaperLevel.h"
#include "ScanPlanes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

TEST(ScanPlanes, TheFirstChannelSetsTheMarksAndTheOthersClearThem)
{
    // A plain page at 200 whose three samples in its first row stand as
    // each case says, in two channels.
    int const width = 120, height = 120;
    std::vector<std::uint8_t> plain(std::size_t(width * height), 200);
    cropscan::PaperLevel const paper = cropscan::PaperLevel::Measure(plain.data(), width, height, 40);
    struct Sample {
        char const* name;
        std::uint8_t first, second;
        std::uint8_t deviation;
        std::uint8_t notLighter;
    } const samples[] = {
        {"paper in both", 200, 200, 0, 1},
        {"darker in both", 150, 180, 50, 1},
        {"lighter in the first", 230, 190, 30, 0},
        {"lighter in the second", 190, 240, 40, 0},
    };
    std::vector<std::uint8_t> first = plain, second = plain;
    for (std::size_t k = 0; k < std::size(samples); ++k) {
        first[k] = samples[k].first;
        second[k] = samples[k].second;
    }
    // Planes holding something else from before.
    std::vector<std::uint8_t> deviation(plain.size(), 99), notLighter(plain.size(), 0);
    cropscan::Deviation(first.data(), width, height, paper, deviation.data(), false, notLighter.data());
    cropscan::Deviation(second.data(), width, height, paper, deviation.data(), true, notLighter.data());
    for (std::size_t k = 0; k < std::size(samples); ++k) {
        SCOPED_TRACE(samples[k].name);
        EXPECT_EQ(int(deviation[k]), int(samples[k].deviation));
        EXPECT_EQ(int(notLighter[k]), int(samples[k].notLighter));
    }
    // The paper beyond them: no deviation, and lighter in no channel.
    for (std::size_t i = std::size(samples); i < plain.size(); ++i)
        if (deviation[i] != 0 || notLighter[i] != 1)
            FAIL() << "sample " << i << ": deviation " << int(deviation[i]) << ", not lighter " << int(notLighter[i]);
}

} // namespace
