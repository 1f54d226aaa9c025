/*
 * Checks how a pair of one-dimensional profiles is classified by where their borders fall, and how
 * curves of point coordinates are scored and fitted against a rectangle. Plateau builds most of
 * the profiles and TestCurve wraps plain vectors for the functions under test. The classification
 * test builds on the border results: it describes each profile by whether its borders lie inside
 * or at an end.
 */
#include <gtest/gtest.h>

#include "crop/AlignedRectangle.h"
#include "crop/CropPrint.h"
#include "crop/CropShapes.h"
#include "crop/ProfileClassification.h"
#include "crop/RotatedFRectangle.h"
#include "crop/TestCurves.h"

#include <cmath>
#include <vector>

namespace CropPhotos {
namespace {

// A profile of 100 values: `high` over [from, to), `low` elsewhere.
std::vector<double> Plateau(int from, int to, double high = 10, double low = 0)
{
    // Needs 0 <= from and to <= 100, as nothing checks the indices. `to` is left out, so
    // Plateau(40, 60) is last high at 59.
    std::vector<double> values(100, low);
    for (int i = from; i < to; ++i)
        values[std::size_t(i)] = high;
    return values;
}

TEST(ProfileClassification, BordersOfAProfile)
{
    // Only the outermost values above the mean count: around the dip these are 9 and 90, and the
    // gap between goes unnoticed. Without nine values at each end, 27 values leave 9, which is too
    // few and gives 0 and 0, while 28 leave 10, enough to find 12 and 14.
    struct Case {
        char const* name;
        std::vector<double> values;
        double low, high;
    } const cases[] = {
        {"a plateau inside", Plateau(40, 60), 40, 59},
        // The first and last nine values take no part.
        {"a plateau from the start", Plateau(0, 30), 9, 29},
        {"a plateau to the end", Plateau(70, 100), 70, 90},
        {"a dip inside", Plateau(40, 60, 5, 10), 9, 90},
        {"flat: nothing above the mean", std::vector<double>(100, 3), 0, 0},
        {"27 values", std::vector<double> {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 9, 5,
                                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         0, 0},
        {"28 values", std::vector<double> {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 9, 5,
                                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         12, 14},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TestCurve const profile(c.values);
        // -1 tells an output left alone from the 0 that a flat profile writes.
        double low = -1, high = -1;
        SignalNoiseAnalysis analysis {};
        findBordersOfCurve(&low, &high, profile.get(), &analysis);
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
    }
    // Fewer than three values write nothing.
    TestCurve const two({1, 2});
    double low = -1, high = -1;
    findBordersOfCurve(&low, &high, two.get(), nullptr);
    EXPECT_EQ(low, -1);
    EXPECT_EQ(high, -1);
}

TEST(ProfileClassification, SignalAndNoiseBesideTheBorders)
{
    // Borders 40 and 59: the signal is 40 .. 58 (all 10), the noise 9 .. 39
    // and 59 .. 90 (one 10 among 63 values, the rest 2).
    std::vector<double> values = Plateau(40, 60, 10, 2);
    TestCurve const profile(values);
    double low = 0, high = 0;
    SignalNoiseAnalysis analysis {};
    findBordersOfCurve(&low, &high, profile.get(), &analysis);
    ASSERT_EQ(low, 40);
    ASSERT_EQ(high, 59);
    // Value 59 is high yet belongs to the noise: the signal range excludes the high border, and
    // that single 10 keeps the noise from being flat.
    EXPECT_EQ(analysis.signalCount, 19);
    EXPECT_EQ(analysis.signalMean, 10);
    EXPECT_EQ(analysis.signalStandardDeviation, 0);
    EXPECT_EQ(analysis.noiseCount, 31 + 32);
    double const mean = (62 * 2 + 10) / 63.0;
    EXPECT_DOUBLE_EQ(analysis.noiseMean, mean);
    // The mean of the squares less the square of the mean, over all 63 values and not 62: 348 / 63
    // - 4.524 is about 1. The subtraction and the root round, hence the tolerance.
    EXPECT_NEAR(analysis.noiseStandardDeviation, std::sqrt((62 * 4 + 100) / 63.0 - mean * mean), 1e-12);
}

TEST(ProfileClassification, ClassesByTheBordersAtTheEnds)
{
    // Each profile's borders: inside (0), at the low end (-1) or at the high
    // end (+1); "ends" has both at their ends.
    std::vector<double> const inside = Plateau(30, 70);  // 30, 69
    std::vector<double> const lowEnd = Plateau(0, 70);   // 9, 69
    std::vector<double> const highEnd = Plateau(30, 100); // 30, 90
    std::vector<double> const ends = Plateau(40, 60, 5, 10); // 9, 90
    // first supplies low1 and high1, second low2 and high2. With one to three borders at their
    // ends the kind is 3. The layout is then 4 for three and 2 for one; for two it is 3 if both
    // belong to one profile and 0 if each profile has one. The detail tells which borders they
    // are: highEnd (30, 90) with lowEnd (9, 69) leaves low1 and high2 inside, so {3, 0, 7}.
    struct Case {
        char const* name;
        std::vector<double> first, second;
        PhotoAnalysis expected;
    } const cases[] = {
        {"all four at the ends", ends, ends, {1, 6, 11}},
        {"three: high2 inside", ends, lowEnd, {3, 4, 0}},
        {"three: low2 inside", ends, highEnd, {3, 4, 1}},
        {"three: high1 inside", lowEnd, ends, {3, 4, 3}},
        {"three: low1 inside", highEnd, ends, {3, 4, 4}},
        {"two: both of the first inside", inside, ends, {3, 3, 5}},
        {"two: both of the second inside", ends, inside, {3, 3, 6}},
        {"two: high1 and high2 inside", lowEnd, lowEnd, {3, 0, 9}},
        {"two: low1 and high2 inside", highEnd, lowEnd, {3, 0, 7}},
        {"two: low2 and high1 inside", lowEnd, highEnd, {3, 0, 8}},
        {"two: low1 and low2 inside", highEnd, highEnd, {3, 0, 10}},
        {"one: low2 at its end", inside, lowEnd, {3, 2, 0}},
        {"one: high2 at its end", inside, highEnd, {3, 2, 1}},
        {"one: low1 at its end", lowEnd, inside, {3, 2, 3}},
        {"one: high1 at its end", highEnd, inside, {3, 2, 4}},
        {"none at the ends", inside, inside, {4, 1, 2}},
        // 27 values put both borders at 0: a high border at the low end.
        {"a border at the wrong end", std::vector<double>(27, 1), ends, {0, 6, 11}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TestCurve const first(c.first), second(c.second);
        PhotoAnalysis out {-1, -1, -1};
        // A threshold of 0 cannot exceed the spread, which is never negative, so the borders alone
        // decide here.
        figureOutWhatsGoingOnInProfiles(first.get(), second.get(), &out, 0.0);
        EXPECT_EQ(out.kind, c.expected.kind);
        EXPECT_EQ(out.layout, c.expected.layout);
        EXPECT_EQ(out.detail, c.expected.detail);
    }
    // Profiles that hardly vary have no structure, wherever their borders.
    TestCurve const first(inside), second(ends);
    double const spread = std::hypot(standardDeviationOfCurve(first.get()), standardDeviationOfCurve(second.get()));
    PhotoAnalysis out {};
    // A threshold just above the spread gives kind 2, while one equal to it falls through to the
    // borders and gives kind 3: the comparison is strict.
    figureOutWhatsGoingOnInProfiles(first.get(), second.get(), &out, spread + 1e-9);
    EXPECT_EQ(out.kind, 2);
    EXPECT_EQ(out.layout, 6);
    EXPECT_EQ(out.detail, 11);
    figureOutWhatsGoingOnInProfiles(first.get(), second.get(), &out, spread);
    EXPECT_EQ(out.kind, 3);
}

TEST(ProfileClassification, EdgenessIsTheShareOfPointsOnTheSides)
{
    RotatedFRectangle const r {{10, 10}, {50, 10}, {50, 40}, {10, 40}};
    // The expected share counts points closer to a side's line than the tolerance. The comparison
    // is strict, so at tolerance 0 even points on the sides do not count. In the half case (70,
    // 10) is 0 and (12, 25) is 2 away, the others 10 or more: 2 / 4. Without points the result is
    // 0, not 0 / 0.
    struct Case {
        char const* name;
        std::vector<double> xs, ys;
        double tolerance;
        double edgeness;
    } const cases[] = {
        {"on the sides", {10, 30, 50, 20}, {20, 10, 35, 40}, 0.5, 1.0},
        {"a tolerance of 0", {10, 30, 50, 20}, {20, 10, 35, 40}, 0.0, 0.0},
        // Lines, not segments: (70, 10) lies on the top side's line.
        {"half inside, one on a side's line", {30, 25, 70, 12}, {25, 20, 10, 25}, 2.5, 0.5},
        // Only as many points as both curves hold.
        {"counts differ", {10, 30, 30}, {20, 25}, 0.5, 0.5},
        {"no points", {}, {}, 1.0, 0.0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TestCurve const xs(c.xs), ys(c.ys);
        EXPECT_EQ(edgenessOfCurves(xs.get(), ys.get(), &r, c.tolerance), c.edgeness);
    }
}

TEST(ProfileClassification, SecondAlignedFitUsesPeaksOrThePointsRange)
{
    // Levels 15 down to 10; 40 points make a peak.
    struct Case {
        char const* name;
        std::vector<double> xs;
        double left, right;
    };
    std::vector<Case> cases;
    // Adds one point for each whole value, `to` included: a thin background that sets the range
    // without making a peak.
    auto spread = [](std::vector<double>& v, int from, int to) {
        for (int i = from; i <= to; ++i)
            v.push_back(i);
    };
    {
        Case c {"both peaks", {}, 20, 120};
        c.xs.insert(c.xs.end(), 40, 20);
        c.xs.insert(c.xs.end(), 40, 120);
        spread(c.xs, 0, 140);
        cases.push_back(c);
    }
    {
        Case c {"no peak: the points' range", {}, 0, 140};
        spread(c.xs, 0, 140);
        cases.push_back(c);
    }
    {
        // The peak is 40 from the high end and 100 from the low one, so it becomes the right edge,
        // and the left one falls back to the lowest point, 0.
        Case c {"one peak nearer the high end", {}, 0, 100};
        c.xs.insert(c.xs.end(), 40, 100);
        spread(c.xs, 0, 140);
        cases.push_back(c);
    }
    {
        // Halfway: the tie makes it the low edge (a strict comparison).
        Case c {"one peak halfway", {}, 70, 140};
        c.xs.insert(c.xs.end(), 40, 70);
        spread(c.xs, 0, 140);
        cases.push_back(c);
    }
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The same coordinates across, shifted, so that top and bottom
        // follow left and right.
        std::vector<double> ys(c.xs);
        for (double& y : ys)
            y += 1000;
        TestCurve const xs(c.xs), yc(ys);
        // Arbitrary values that the fit must leave as they are.
        PhotoAnalysis analysis {7, 8, 9};
        RotatedFRectangle out;
        ASSERT_TRUE(findCornersOfAlignedRectangleCurve(xs.get(), yc.get(), &analysis, &out, ThresholdFor(100, 100)));
        EXPECT_EQ(out, (RotatedFRectangle {{c.left, c.left + 1000},
                                           {c.right, c.left + 1000},
                                           {c.right, c.right + 1000},
                                           {c.left, c.right + 1000}}));
        EXPECT_EQ(analysis.kind, 7);
        EXPECT_EQ(analysis.layout, 8);
        EXPECT_EQ(analysis.detail, 9);
    }
    TestCurve const none;
    // Without points there is no range to fall back on: the call fails and must not touch these
    // corners.
    RotatedFRectangle out {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
    EXPECT_FALSE(findCornersOfAlignedRectangleCurve(none.get(), none.get(), nullptr, &out, ThresholdFor(100, 100)));
    EXPECT_EQ(out, (RotatedFRectangle {{1, 1}, {1, 1}, {1, 1}, {1, 1}}));
}

} // namespace
} // namespace CropPhotos
