/*
 * Checks the two builders of scaling hints, where a hint names the first and last source sample of
 * one destination sample and the weights of those two. FCalcAveScaleHints serves shrinking m
 * samples to n by area, and FCalcIntScaleHints enlarging by linear interpolation. Small tables
 * worked out by hand fix the exact format, then the Check functions compare many sizes with
 * positions computed in integers and return a fault text, empty on success. The last tests reuse
 * one array to show that each call replaces its content.
 */
#include "pixels/FScaleHint.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CBlock.h"

namespace Dravon {
namespace {

using CHintArray = CArray<FScaleHint, CMemoryBlock>;

// Pointers do not convert to hints, so the braces select the vector's range constructor, which
// copies. The result stays valid when the array is rebuilt later.
std::vector<FScaleHint> Hints(CHintArray const& array) { return {array.Data(), array.Data() + array.Count()}; }

std::string Show(std::vector<FScaleHint> const& hints)
{
    std::ostringstream out;
    for (FScaleHint const& hint : hints) {
        PrintTo(hint, &out);
        out << " ";
    }
    return out.str();
}

// Indices exactly, weights to float precision.
void ExpectHints(std::vector<FScaleHint> const& actual, std::vector<FScaleHint> const& expected)
{
    // The size comparison comes first and guards the loop, which would otherwise index past the
    // shorter list. The loop stops at the first difference, but the message shows both lists
    // whole.
    bool same = actual.size() == expected.size();
    for (std::size_t i = 0; same && i < actual.size(); ++i)
        same = actual[i].first == expected[i].first && actual[i].last == expected[i].last &&
               std::fabs(actual[i].firstWeight - expected[i].firstWeight) < 1e-6 &&
               std::fabs(actual[i].lastWeight - expected[i].lastWeight) < 1e-6;
    EXPECT_TRUE(same) << "got      " << Show(actual) << "\nexpected " << Show(expected);
}

TEST(FScaleHint, AreaHintsOfTheWorkedTables)
{
    struct Row {
        int n, m, start;
        float factor;
        std::vector<FScaleHint> hints;
    };
    Row const rows[] = {
        {1, 3, 0, 1.0f / 3, {{1, 1, 0, 2}}},
        {2, 5, 0, 0.4f, {{1, 0.5f, 0, 2}, {0.5f, 1, 2, 4}}},
        {3, 7, 0, 3.0f / 7, {{1, 1.0f / 3, 0, 2}, {2.0f / 3, 2.0f / 3, 2, 4}, {1.0f / 3, 1, 4, 6}}},
        // A start offset only shifts the indices.
        {3, 7, 10, 3.0f / 7, {{1, 1.0f / 3, 10, 12}, {2.0f / 3, 2.0f / 3, 12, 14}, {1.0f / 3, 1, 14, 16}}},
        {2, 5, -4, 0.4f, {{1, 0.5f, -4, -2}, {0.5f, 1, -2, 0}}},
        // A whole ratio shares no sample.
        {2, 6, 0, 1.0f / 3, {{1, 1, 0, 2}, {1, 1, 3, 5}}},
        {1, 1000, 5, 0.001f, {{1, 1, 5, 1004}}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << "n " << row.n << ", m " << row.m << ", start " << row.start);
        CHintArray hints;
        // The factor is compared exactly, without the tolerance that the weights get.
        EXPECT_EQ(FCalcAveScaleHints(hints, row.n, row.m, row.start), row.factor);
        ExpectHints(Hints(hints), row.hints);
    }
}

// With n 4 and m 3 the step is 2/3 of a source sample. Destination 1 sits at 2/3, so it takes 1/3
// of sample 0 and 2/3 of sample 1. A destination that falls right on a sample names it as both
// first and last, with weights 1 and 0.
TEST(FScaleHint, InterpolationHintsOfTheWorkedTables)
{
    struct Row {
        int n, m, start;
        std::vector<FScaleHint> hints;
    };
    Row const rows[] = {
        {5, 2, 0, {{1, 0, 0, 0}, {0.75f, 0.25f, 0, 1}, {0.5f, 0.5f, 0, 1}, {0.25f, 0.75f, 0, 1}, {1, 0, 1, 1}}},
        {4, 3, 0, {{1, 0, 0, 0}, {1.0f / 3, 2.0f / 3, 0, 1}, {2.0f / 3, 1.0f / 3, 1, 2}, {1, 0, 2, 2}}},
        {4, 3, 7, {{1, 0, 7, 7}, {1.0f / 3, 2.0f / 3, 7, 8}, {2.0f / 3, 1.0f / 3, 8, 9}, {1, 0, 9, 9}}},
        // One source sample: every destination sample copies it.
        {3, 1, 4, {{1, 0, 4, 4}, {1, 0, 4, 4}, {1, 0, 4, 4}}},
        // One destination sample sits on the first source sample (no 0 / 0).
        {1, 5, 2, {{1, 0, 2, 2}}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << "n " << row.n << ", m " << row.m << ", start " << row.start);
        CHintArray hints;
        FCalcIntScaleHints(hints, row.n, row.m, row.start);
        ExpectHints(Hints(hints), row.hints);
    }
}

// The weight hint `hint` gives source sample k (0 outside first..last).
double WeightOf(FScaleHint const& hint, int k)
{
    if (k < hint.first || k > hint.last)
        return 0.0;
    // Tested before last, so that a hint of a single sample yields its first weight: {1, 0, 4, 4}
    // gives 1 for sample 4, not 0.
    if (k == hint.first)
        return hint.firstWeight;
    return k == hint.last ? hint.lastWeight : 1.0;
}

// Checks the area hints of (n, m, s) against the exact coverage of every
// source sample, in integers: destination i covers [i m, (i + 1) m) and
// sample k covers [k n, (k + 1) n), in units of 1 / n source samples.
// Returns the first fault, or an empty string.
std::string CheckAreaHints(int n, int m, int s)
{
    CHintArray array;
    float const factor = FCalcAveScaleHints(array, n, m, s);
    std::vector<FScaleHint> const hints = Hints(array);
    std::ostringstream fault;
    fault << "FCalcAveScaleHints(hints, " << n << ", " << m << ", " << s << "): ";
    if (factor != static_cast<float>(static_cast<double>(n) / m))
        return fault.str() + "factor";
    // Has to precede the front and back checks below, which need a hint to look at. Callers pass n
    // of at least 1.
    if (hints.size() != static_cast<std::size_t>(n))
        return fault.str() + "count";
    if (hints.front().first != s || hints.front().firstWeight != 1.0f)
        return fault.str() + "first hint does not start on the first sample with weight 1";
    if (hints.back().last != s + m - 1)
        return fault.str() + "last hint ends on " + std::to_string(hints.back().last);
    for (int i = 0; i < n; ++i) {
        FScaleHint const& hint = hints[i];
        if (hint.last < hint.first)
            return fault.str() + "hint " + std::to_string(i) + " runs backwards";
        // Neighbouring hints either share the sample that their boundary splits or, where the
        // boundary falls between two samples, continue with the next one. Anything else would
        // count a sample twice or leave a gap.
        if (i > 0 && hint.first != hints[i - 1].last && hint.first != hints[i - 1].last + 1)
            return fault.str() + "hint " + std::to_string(i) + " neither shares nor follows the one before";
        // Widened before multiplying, so the product of two ints cannot overflow.
        std::int64_t const begin = std::int64_t{i} * m;
        std::int64_t const end = begin + m;
        // The two neighbours must be uncovered, and then so is every sample
        // beyond them.
        for (int k = hint.first - 1; k <= hint.last + 1; ++k) {
            // Intersects the two ranges. For n 2, m 5, i 0 the destination covers [0, 5) and
            // sample 2 covers [4, 6): the overlap of 1 divided by n gives the weight 0.5. Sample 3
            // covers [6, 8), so from exceeds to and the weight is 0.
            std::int64_t const from = std::max(begin, std::int64_t{k - s} * n);
            std::int64_t const to = std::min(end, std::int64_t{k - s + 1} * n);
            double const exact = to > from ? static_cast<double>(to - from) / n : 0.0;
            if (std::fabs(WeightOf(hint, k) - exact) > 1e-6)
                return fault.str() + "hint " + std::to_string(i) + " weighs sample " + std::to_string(k) + " " +
                       std::to_string(WeightOf(hint, k)) + ", covered " + std::to_string(exact);
        }
    }
    return {};
}

TEST(FScaleHint, AreaWeightsAreTheExactCoverage)
{
    // Only ratios with m above n are tried, 3240 pairs for each start offset. ASSERT ends the test
    // at the first bad one instead of printing thousands.
    for (int s : {0, 13, -7})
        for (int n = 1; n <= 40; ++n)
            for (int m = n + 1; m <= 3 * n + 40; ++m)
                ASSERT_EQ(CheckAreaHints(n, m, s), "");
    // The shapes of the benchmark, and ratios close to 1 and far from it.
    int const shapes[][2] = {{1000, 4000}, {1081, 4000}, {750, 3000}, {811, 3000}, {999, 1000}, {1, 4097}, {7, 30001}};
    for (auto const& shape : shapes)
        EXPECT_EQ(CheckAreaHints(shape[0], shape[1], 3), "");
}

// Destination j sits at (m - 1) j / (n - 1) source samples: checked against
// that position in integers.
std::string CheckInterpolationHints(int n, int m, int s)
{
    CHintArray array;
    FCalcIntScaleHints(array, n, m, s);
    std::vector<FScaleHint> const hints = Hints(array);
    std::ostringstream fault;
    fault << "FCalcIntScaleHints(hints, " << n << ", " << m << ", " << s << "): ";
    if (hints.size() != static_cast<std::size_t>(n))
        return fault.str() + "count";
    // The end hints are compared exactly, with no tolerance: the first and last source samples
    // must be copied unmixed. With m 1 both ends are the same sample.
    if (!(hints.front() == FScaleHint{1, 0, s, s}) || !(hints.back() == FScaleHint{1, 0, s + m - 1, s + m - 1}))
        return fault.str() + "the end samples are not copied";
    for (int j = 0; j < n; ++j) {
        FScaleHint const& hint = hints[j];
        // Splits the position into a whole sample and a fraction without rounding: n 4, m 3, j 2
        // gives 4 / 3, so whole 1 and fraction 1/3. The division by n - 1 requires n of at least
        // 2.
        std::int64_t const numerator = std::int64_t{m - 1} * j;
        int const whole = static_cast<int>(numerator / (n - 1));
        double const fraction = static_cast<double>(numerator % (n - 1)) / (n - 1);
        if (hint.last > s + m - 1 || hint.last < hint.first || hint.last > hint.first + 1)
            return fault.str() + "hint " + std::to_string(j) + " names samples out of range";
        // Position = the weighted index, to float precision.
        double const position = hint.first - s + (hint.first < hint.last ? hint.lastWeight : 0.0);
        // Comparing positions instead of indices accepts either spelling of a point that lies on a
        // sample. The weights must add up to 1 only where two samples are mixed, since otherwise
        // the position formula would not hold.
        if (std::fabs(position - (whole + fraction)) > 1e-6 ||
            (hint.first < hint.last && std::fabs(hint.firstWeight + hint.lastWeight - 1.0) > 1e-6))
            return fault.str() + "hint " + std::to_string(j) + " is not at " + std::to_string(whole + fraction);
    }
    return {};
}

TEST(FScaleHint, InterpolationSitsOnTheExactPositions)
{
    // Here n starts at m + 1, thus at 2 or more, which keeps the divisor n - 1 in the check above
    // zero.
    for (int s : {0, 5, -9})
        for (int m = 1; m <= 40; ++m)
            for (int n = m + 1; n <= 3 * m + 40; ++n)
                ASSERT_EQ(CheckInterpolationHints(n, m, s), "");
    int const shapes[][2] = {{4000, 1600}, {3000, 1200}, {1001, 1000}, {30001, 7}};
    for (auto const& shape : shapes)
        EXPECT_EQ(CheckInterpolationHints(shape[0], shape[1], 2), "");
}

TEST(FScaleHint, BuildersReplaceEarlierHints)
{
    // The array is not cleared between the calls on purpose: nine hints come first, so a builder
    // that appended would leave eleven instead of two.
    CHintArray hints;
    FCalcIntScaleHints(hints, 9, 2, 0);
    EXPECT_EQ(FCalcAveScaleHints(hints, 2, 5, 0), 0.4f);
    ExpectHints(Hints(hints), {{1, 0.5f, 0, 2}, {0.5f, 1, 2, 4}});
    FCalcIntScaleHints(hints, 2, 1, 3);
    ExpectHints(Hints(hints), {{1, 0, 3, 3}, {1, 0, 3, 3}});
}

TEST(FScaleHint, NoDestinationGivesNoHints)
{
    CHintArray hints;
    // Fills the array first, so that a count of 0 afterwards proves the builder emptied it. The
    // same is done again before the negative n.
    FCalcIntScaleHints(hints, 4, 2, 0);
    EXPECT_EQ(FCalcAveScaleHints(hints, 0, 5, 0), 0.0f);
    EXPECT_EQ(hints.Count(), 0u);
    FCalcIntScaleHints(hints, 4, 2, 0);
    FCalcIntScaleHints(hints, -3, 2, 0);
    EXPECT_EQ(hints.Count(), 0u);
}

} // namespace
} // namespace Dravon
