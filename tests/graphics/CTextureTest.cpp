#include "graphics/CTexture.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace Dravon {
namespace {

// Row k of the platform's pattern is byte k of the two words, top byte
// first; the way back gives the same words and keeps the dash.
TEST(CTexture, PatternRowsAreTheWordsBytesTopFirst)
{
    struct Case {
        char const* name;
        unsigned int first, second;
        Pattern rows;
    } const cases[] = {
        {"counting", 0x01020304, 0x05060708, {{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}}},
        {"solid", 0xFFFFFFFF, 0xFFFFFFFF, {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}},
        {"fifty per cent", 0x55AA55AA, 0x55AA55AA, {{0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA}}},
        {"top row only", 0x80000000, 0x00000000, {{0x80, 0, 0, 0, 0, 0, 0, 0}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CTexture const texture(c.first, c.second, 2.5, {3, 1});
        EXPECT_EQ(texture.GetOSTexture(), c.rows);
        Pattern filled;
        EXPECT_EQ(&texture.GetOSTexture(filled), &filled);
        EXPECT_EQ(filled, c.rows);

        CTexture back(0, 0, 7.0, {4, 4, 4});
        back.SetOSTexture(c.rows);
        EXPECT_EQ(back.GetFirst(), c.first);
        EXPECT_EQ(back.GetSecond(), c.second);
        EXPECT_EQ(back.GetPhase(), 7.0);
        EXPECT_EQ(back.GetLengths(), (std::vector<double> {4, 4, 4}));
    }
}

TEST(CTexture, DefaultIsSolidWithoutDash)
{
    CTexture const texture;
    EXPECT_EQ(texture.GetFirst(), CTexture::kSolid);
    EXPECT_EQ(texture.GetSecond(), CTexture::kSolid);
    EXPECT_EQ(texture.GetPhase(), 0.0);
    EXPECT_TRUE(texture.GetLengths().empty());
}

// Every part counts; numbers compare as numbers, so one that is not a
// number is unequal even to itself.
TEST(CTexture, EqualsComparesWordsPhaseAndEveryLength)
{
    CTexture const base(1, 2, 0.5, {4, 2});
    struct Case {
        char const* name;
        CTexture other;
        bool equal;
    } const cases[] = {
        {"same", CTexture(1, 2, 0.5, {4, 2}), true},
        {"first word", CTexture(3, 2, 0.5, {4, 2}), false},
        {"second word", CTexture(1, 3, 0.5, {4, 2}), false},
        {"phase", CTexture(1, 2, 1.5, {4, 2}), false},
        {"a length", CTexture(1, 2, 0.5, {4, 3}), false},
        {"one length more", CTexture(1, 2, 0.5, {4, 2, 1}), false},
        {"no dash", CTexture(1, 2), false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base.Equals(c.other), c.equal);
        EXPECT_EQ(c.other.Equals(base), c.equal);
    }
    CTexture const nanPhase(1, 2, NAN, {4, 2});
    EXPECT_FALSE(nanPhase.Equals(nanPhase));
    CTexture const nanLength(1, 2, 0.5, {4, NAN});
    EXPECT_FALSE(nanLength.Equals(nanLength));
    EXPECT_TRUE(CTexture(0, 0, 0.0, {}).Equals(CTexture(0, 0, -0.0, {})));
}

// The on runs of a dash along a line from 0, clipped to a span: the phase
// moves them back, an odd count of lengths keeps on and off alternating, and
// what cannot be dashed is no dash at all.
TEST(CTexture, DashRunsAreTheOnLengthsFromThePhase)
{
    using Runs = std::vector<std::pair<double, double>>;
    struct Case {
        char const* name;
        double phase;
        std::vector<double> lengths;
        double from, to;
        std::optional<Runs> runs;
    } const cases[] = {
        {"marching, phase 7", 7, {4, 4, 4}, 0, 16, Runs{{1, 5}, {9, 13}}},
        {"marching, phase 6: one to the right", 6, {4, 4, 4}, 0, 16, Runs{{2, 6}, {10, 14}}},
        {"marching, phase 0", 0, {4, 4, 4}, 0, 16, Runs{{0, 4}, {8, 12}}},
        {"a span inside", 0, {3, 1}, 2, 9, Runs{{2, 3}, {4, 7}, {8, 9}}},
        {"before the line's start", 0, {4, 4}, -6, 2, Runs{{-6, -4}, {0, 2}}},
        {"a negative phase", -1, {4, 4}, 0, 8, Runs{{1, 5}}},
        {"a phase past the lengths", 15, {4, 4}, 0, 8, Runs{{1, 5}}},
        {"never on", 0, {0, 4}, 0, 16, Runs{}},
        {"an empty span", 0, {4, 4}, 5, 5, Runs{}},
        {"one length is no dash", 0, {4}, 0, 16, std::nullopt},
        {"no lengths", 0, {}, 0, 16, std::nullopt},
        {"a negative length", 0, {4, -1}, 0, 16, std::nullopt},
        {"a length that is not a number", 0, {4, NAN}, 0, 16, std::nullopt},
        {"a phase that is not a number", NAN, {4, 4}, 0, 16, std::nullopt},
        {"repeating in less than a pixel", 0, {0.25, 0.25}, 0, 16, std::nullopt},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CTexture(0, 0, c.phase, c.lengths).DashRuns(c.from, c.to), c.runs);
    }
}

} // namespace
} // namespace Dravon
