/*
 * Checks the curve functions on arrays of doubles and of 32-bit integers: storage, measures,
 * window sums, smoothing, the search for peaks near both ends, and text output. Small inputs sit
 * in tables with answers worked out by hand. The window sums and the descending peak search also
 * run on random input against slow, direct models, whose generators have fixed seeds. AtLevel and
 * Descending gather the many outputs of the two peak searches in one Peaks value, so that a whole
 * result is compared and printed at once. Output goes to temporary folders, and the log is written
 * from a process of its own.
 */
#include <gtest/gtest.h>

#include "crop/Curve.h"
#include "crop/ForkedLog.h"
#include "crop/TestCurves.h"
#include "support/TempDir.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace CropPhotos {
namespace {

// Each row goes through make, fill, copy and delete, first for a curve of doubles and then for an
// integer one. Deleting returns true only while there are values to free, so the second call on
// the same curve must return false.
TEST(Curve, StorageKeepsTheCountAndFreesOnce)
{
    struct Case {
        char const* name;
        int n;
        bool made;
    } const cases[] = {
        {"five values", 5, true},
        {"one value", 1, true},
        {"none", 0, false},
        {"a negative count", -3, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Curve curve;
        EXPECT_EQ(createCurve(&curve, c.n), c.made);
        // The requested count is stored even when no values are made: -3 leaves a count of -3
        // beside a null pointer. Code that walks a curve therefore cannot go by the count alone.
        EXPECT_EQ(curve.count, c.n);
        EXPECT_EQ(curve.values != nullptr, c.made);
        // This also runs for the rows that made nothing, so the setter has to cope with null
        // values and a count of 0 or -3.
        setCurveTo(&curve, 2.5);
        if (c.made)
            EXPECT_EQ(curve.values[c.n - 1], 2.5);
        Curve copy;
        EXPECT_EQ(createCurveFromCurve(&copy, &curve), c.made);
        EXPECT_EQ(copy.count, c.n);
        if (c.made)
            EXPECT_EQ(std::vector<double>(copy.values, copy.values + c.n), std::vector<double>(std::size_t(c.n), 2.5));
        // Both deletions succeed because the copy holds values of its own; if it shared the
        // source's, the second call would free them again.
        EXPECT_EQ(deleteCurve(&copy), c.made);
        EXPECT_EQ(deleteCurve(&curve), c.made);
        EXPECT_EQ(curve.count, 0);
        EXPECT_EQ(curve.values, nullptr);
        EXPECT_FALSE(deleteCurve(&curve));

        IntegerCurve histogram;
        EXPECT_EQ(createIntegerCurve(&histogram, c.n), c.made);
        EXPECT_EQ(histogram.count, c.n);
        setIntegerCurveTo(&histogram, 7);
        if (c.made)
            EXPECT_EQ(histogram.values[0], 7);
        EXPECT_EQ(deleteIntegerCurve(&histogram), c.made);
        EXPECT_FALSE(deleteIntegerCurve(&histogram));
    }
}

TEST(Curve, MeasuresOfSmallCurves)
{
    // The centre is the sum of index times value over the sum of values: {1, 5, 2, 5} gives (5 + 4
    // + 15) / 13. Where that first sum is 0 the answer is half the count, so {4} gives 0.5 and {6,
    // 0, 0, 0} gives 2. The deviation is that of the values, not of their positions: the root of
    // the mean square less the squared mean, and 0 below three values. Only values strictly above
    // 2 are counted, so {2, 2, 2} gives 0.
    struct Case {
        char const* name;
        std::vector<double> values;
        double peak;
        short peakIndex;
        double center;
        double deviation;
        int aboveTwo;
    } const cases[] = {
        {"empty", {}, 0.0, 0, 0.0, 0.0, 0},
        {"one value", {4}, 4.0, 0, 0.5, 0.0, 1},
        {"two values", {1, 3}, 3.0, 1, 0.75, 0.0, 1}, // too few for a deviation
        {"first of equal peaks", {1, 5, 2, 5}, 5.0, 1, (5 + 4 + 15) / 13.0, std::sqrt(55 / 4.0 - 13 * 13 / 16.0), 2},
        {"weight only at index 0", {6, 0, 0, 0}, 6.0, 0, 2.0, std::sqrt(36 / 4.0 - 2.25), 1},
        {"all equal", {2, 2, 2}, 2.0, 0, 1.0, 0.0, 0},
        {"negative", {-4, -1, -3}, -1.0, 1, (-1 - 6) / -8.0, std::sqrt(26 / 3.0 - 64 / 9.0), 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TestCurve curve(c.values);
        EXPECT_EQ(peakValueOfCurve(curve.get()), c.peak);
        EXPECT_EQ(indexOfPeakValueInCurve(curve.get()), c.peakIndex);
        EXPECT_DOUBLE_EQ(centerOfCurve(curve.get()), c.center);
        EXPECT_NEAR(standardDeviationOfCurve(curve.get()), c.deviation, 1e-12);
        EXPECT_EQ(nPointsAboveThresholdInCurve(curve.get(), 2.0), c.aboveTwo);
    }
    // A curve whose values could not be made counts as empty, whatever its
    // count says.
    Curve failed {12, nullptr};
    EXPECT_EQ(peakValueOfCurve(&failed), 0.0);
    EXPECT_EQ(centerOfCurve(&failed), 0.0);
    EXPECT_EQ(nPointsAboveThresholdInCurve(&failed, -1.0), 0);
}

TEST(Curve, ScalingToThePeak)
{
    // The divisor is the largest signed value, not the largest magnitude: 8 here, which takes -4
    // to -0.5.
    TestCurve curve({1, -4, 2, 8});
    scaleToPeakValueOfCurve(curve.get());
    EXPECT_EQ(curve.Values(), (std::vector<double> {0.125, -0.5, 0.25, 1}));
    // A largest value of 0 divides nothing.
    TestCurve flat({0, -1, 0});
    scaleToPeakValueOfCurve(flat.get());
    EXPECT_EQ(flat.Values(), (std::vector<double> {0, -1, 0}));
}

TEST(Curve, CurvesLongerThanSixteenBitsAreMeasuredWhole)
{
    // The measures used to index in 16 bits: beyond 32,767 values the index
    // wrapped and read before the curve.
    std::vector<double> values(40000, 1.0);
    // The true peak lies beyond what a short can index and the lesser one within it, so the value
    // search must answer 9 while the index search answers 30000.
    values[39000] = 9.0;
    values[30000] = 5.0;
    TestCurve curve(values);
    EXPECT_EQ(peakValueOfCurve(curve.get()), 9.0);
    // The 16-bit index answers for the first 32,767 values.
    EXPECT_EQ(indexOfPeakValueInCurve(curve.get()), 30000);
    double sum = 0, moment = 0;
    for (int i = 0; i < 40000; ++i) {
        sum += values[std::size_t(i)];
        moment += i * values[std::size_t(i)];
    }
    EXPECT_DOUBLE_EQ(centerOfCurve(curve.get()), moment / sum);
    scaleToPeakValueOfCurve(curve.get());
    EXPECT_EQ(curve[39000], 1.0);
    EXPECT_EQ(curve[39999], 1.0 / 9.0);
}

TEST(Curve, EndpointsAtAValue)
{
    // The first end is the lowest index whose value is at least the level, the last end the
    // highest: at level 3, {0, 3, 1, 4, 0} gives 1 and 3. If no value reaches the level, the ends
    // are those of the whole curve, 0 and count - 1, which is -1 for an empty curve.
    struct Case {
        char const* name;
        std::vector<double> values;
        double value;
        double first;
        double last;
    } const cases[] = {
        {"inside", {0, 3, 1, 4, 0}, 3, 1, 3},
        {"reaching it exactly", {5, 0, 5}, 5, 0, 2},
        {"never reached", {1, 2, 1, 0}, 3, 0, 3},
        {"empty", {}, 1, 0, -1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TestCurve curve(c.values);
        // 77 is no expected answer, so an output left unwritten shows up as a failure.
        double first = 77, last = 77;
        findEndpointsAtValueOfCurve(curve.get(), c.value, &first, &last);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
    }
}

TEST(Curve, LengthOfAFeatureCountsTheWholeRun)
{
    TestCurve const curve({5, 3, 0, 4, 4, 1, 6});
    // The answer is how many of the `length` values from `start` on lie strictly above the level,
    // with gaps skipped rather than ending the run. From 0 over 5 values at level 2, the values 5,
    // 3, 0, 4, 4 give 4. The start value itself need only reach the level: from 3 over 4 values at
    // level 4, only the 6 counts, giving 1. A start at the last index gives 0 even for a length of
    // 1.
    struct Case {
        char const* name;
        short start;
        short length;
        double level;
        Direction direction;
        double expected;
    } const cases[] = {
        {"upwards, every value above", 0, 2, 2, kTowardsHigherIndices, 2},
        {"upwards past a gap", 0, 5, 2, kTowardsHigherIndices, 4},
        {"downwards", 4, 4, 2, kTowardsLowerIndices, 3},
        // start - length must not fall below 0, though this run would end
        // at index 0.
        {"a downward run to index 0", 4, 5, 2, kTowardsLowerIndices, 0},
        {"start value below the level", 2, 3, 2, kTowardsHigherIndices, 0},
        {"start value at the level", 3, 4, 4, kTowardsHigherIndices, 1},
        {"start at the last value", 6, 1, 0, kTowardsHigherIndices, 0},
        {"run leaving the top", 3, 5, 0, kTowardsHigherIndices, 0},
        {"run reaching index -1", 4, 6, 0, kTowardsLowerIndices, 0},
        {"negative start", -1, 2, 0, kTowardsHigherIndices, 0},
        {"no length", 0, 0, 0, kTowardsHigherIndices, 0},
        {"no direction", 0, 2, 0, Direction(2), 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lengthOfFeatureInCurve(curve.get(), c.start, c.length, c.level, c.direction), c.expected);
    }
}

// Every window summed afresh in index order, as the sums are defined.
std::vector<double> ModelSum(std::vector<double> values, int width)
{
    // Sums are written into `values` as the loop goes, so the windows must be read from an
    // untouched copy or later ones would add up earlier sums.
    std::vector<double> const before = values;
    int const n = int(values.size());
    int const half = width / 2;
    // The window starting at k puts its sum at k + width / 2, and only whole windows count. The
    // values near both ends thus stay as they were, and a width above n changes nothing.
    for (int k = 0; k + width <= n; ++k) {
        double sum = 0;
        for (int i = k; i < k + width; ++i)
            sum += before[std::size_t(i)];
        values[std::size_t(k + half)] = sum;
    }
    return values;
}

TEST(Curve, RunningSumsMatchTheWindowsSummedAfresh)
{
    // The example: width 4 on ten values changes values 2 .. 8.
    TestCurve ten({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_TRUE(sumTheCurve(ten.get(), 4));
    EXPECT_EQ(ten.Values(), (std::vector<double> {1, 2, 10, 14, 18, 22, 26, 30, 34, 10}));

    std::mt19937 random(112);
    for (int round = 0; round < 300; ++round) {
        int const n = std::uniform_int_distribution<int>(3, 60)(random);
        // Widths run up to n + 2 so that windows wider than the curve come up too. The count
        // starts at 3 because two values are refused, as the end of this test checks.
        int const width = std::uniform_int_distribution<int>(1, n + 2)(random);
        // Whole numbers (summed with a running update) and fractions (each
        // window summed afresh) must both give the sums in index order.
        bool const whole = round % 2 == 0;
        std::vector<double> values(std::size_t(n), 0.0);
        for (double& v : values)
            v = whole ? std::uniform_int_distribution<int>(-1000, 1000)(random)
                      : std::uniform_real_distribution<double>(-1e3, 1e3)(random);
        TestCurve curve(values);
        ASSERT_TRUE(sumTheCurve(curve.get(), width));
        // The comparison is exact on purpose. Adding fractions in another order, or updating a
        // running sum, can change the last bits; whole numbers of this size add up exactly either
        // way.
        ASSERT_EQ(curve.Values(), ModelSum(values, width)) << "n " << n << " width " << width;
    }
    // Too few values.
    TestCurve two({1, 2});
    EXPECT_FALSE(sumTheCurve(two.get(), 1));
}

TEST(Curve, SmoothingReadsTheWindowsAlreadySmoothed)
{
    // Each mean replaces its middle value before the next window is read. Index 1 becomes (0 + 0 +
    // 3) / 3 = 1, index 2 then (1 + 3 + 0) / 3 = 4/3, and index 3 (4/3 + 0 + 0) / 3 = 4/9.
    // Smoothing from a copy would give 1 at all three.
    TestCurve curve({0, 0, 3, 0, 0});
    smoothTheCurve(curve.get(), 3);
    std::vector<double> const smoothed = curve.Values();
    std::vector<double> const expected {0, 1, 4.0 / 3.0, 4.0 / 9.0, 0};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(smoothed[i], expected[i]) << i;
    // A window wider than the curve smooths nothing.
    TestCurve narrow({1, 5, 1});
    smoothTheCurve(narrow.get(), 4);
    EXPECT_EQ(narrow.Values(), (std::vector<double> {1, 5, 1}));
}

TEST(Curve, IntegerSumsMatchPrefixSums)
{
    std::mt19937 random(113);
    for (int round = 0; round < 300; ++round) {
        int const n = std::uniform_int_distribution<int>(1, 50)(random);
        int const width = std::uniform_int_distribution<int>(1, n + 5)(random);
        std::vector<std::int32_t> values(static_cast<std::size_t>(n));
        for (std::int32_t& v : values)
            v = std::uniform_int_distribution<std::int32_t>(-500, 500)(random);
        // Entry k holds the sum of the first k values, so the sum over [from, to) is one
        // subtraction.
        std::vector<long long> prefix(std::size_t(n) + 1, 0);
        for (int i = 0; i < n; ++i)
            prefix[std::size_t(i) + 1] = prefix[std::size_t(i)] + values[std::size_t(i)];
        std::vector<std::int32_t> expected(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            // Unlike the sums of doubles, these cover every index, with the window cut at the ends
            // of the curve. At width 4, index 0 asks for -2 up to 2 and gets the values 0 and 1.
            // Clamping both bounds also handles widths greater than n.
            int const from = std::clamp(i - width / 2, 0, n);
            int const to = std::clamp(i - width / 2 + width, 0, n);
            expected[std::size_t(i)] = std::int32_t(prefix[std::size_t(to)] - prefix[std::size_t(from)]);
        }
        TestIntegerCurve curve(values);
        ASSERT_TRUE(sumTheIntegerCurve(curve.get(), width));
        ASSERT_EQ(curve.Values(), expected) << "n " << n << " width " << width;
    }
    // Sums beyond the type stop at its ends.
    TestIntegerCurve large({INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN});
    // Width 2 adds each value to the one before it. Index 0 has only itself, index 1 would be
    // twice INT32_MAX and stops there, index 2 is INT32_MAX + INT32_MIN = -1, and index 3 stops at
    // INT32_MIN.
    ASSERT_TRUE(sumTheIntegerCurve(large.get(), 2));
    EXPECT_EQ(large.Values(), (std::vector<std::int32_t> {INT32_MAX, INT32_MAX, -1, INT32_MIN}));
}

TEST(Curve, WindowsNarrowerThanOneChangeNothing)
{
    // Width 0 used to write one past the end and divide by 0.
    for (int width : {0, -1}) {
        SCOPED_TRACE(width);
        std::vector<double> const values {3, 1, 4, 1, 5};
        TestCurve summed(values);
        // Having nothing to do still counts as success; false is the answer for too few values.
        EXPECT_TRUE(sumTheCurve(summed.get(), width));
        EXPECT_EQ(summed.Values(), values);
        TestCurve smoothed(values);
        smoothTheCurve(smoothed.get(), width);
        EXPECT_EQ(smoothed.Values(), values);
        TestIntegerCurve histogram({3, 1, 4});
        EXPECT_TRUE(sumTheIntegerCurve(histogram.get(), width));
        EXPECT_EQ(histogram.Values(), (std::vector<std::int32_t> {3, 1, 4}));
    }
}

// What a peak search reports. The defaults of -7 occur in none of the test histograms and are no
// index, so a -7 in a result marks an output that the search left alone.
struct Peaks {
    double leftPos = -7, rightPos = -7, leftValue = -7, rightValue = -7;
    bool leftFound = false, rightFound = false;

    bool operator==(Peaks const& o) const
    {
        return leftPos == o.leftPos && rightPos == o.rightPos && leftValue == o.leftValue
            && rightValue == o.rightValue && leftFound == o.leftFound && rightFound == o.rightFound;
    }
};

// GoogleTest finds this through the argument's namespace and uses it when a comparison fails, so
// it has to stay beside Peaks.
void PrintTo(Peaks const& p, std::ostream* os)
{
    *os << "{left " << p.leftFound << " at " << p.leftPos << " (" << p.leftValue << "), right " << p.rightFound
        << " at " << p.rightPos << " (" << p.rightValue << ")}";
}

Peaks AtLevel(std::vector<std::int32_t> const& values, int level, int minSeparation)
{
    TestIntegerCurve histogram(values);
    Peaks p;
    // The output order is easy to get wrong: the positions and flags go left before right, but the
    // two values at the end go right before left.
    findPeaksAtEdgesOfIntegerCurve(histogram.get(), level, &p.leftPos, &p.rightPos, &p.leftFound, &p.rightFound,
                                   minSeparation, &p.rightValue, &p.leftValue);
    return p;
}

Peaks Descending(std::vector<std::int32_t> const& values, int start, int least, int step, int minSeparation)
{
    TestIntegerCurve histogram(values);
    Peaks p;
    findPeaksAtEdgesOfIntegerCurve(histogram.get(), start, least, step, &p.leftPos, &p.rightPos, &p.leftFound,
                                   &p.rightFound, minSeparation, &p.rightValue, &p.leftValue);
    return p;
}

TEST(Curve, EdgePeaksAtOneLevel)
{
    //                                   0  1  2  3  4  5  6  7  8  9
    std::vector<std::int32_t> const h {0, 6, 1, 0, 0, 0, 0, 2, 7, 0};
    // The expected fields are left and right position, left and right value, then the two flags.
    // With h at level 5 the outermost bins reaching it are 1 and 8, which are 7 apart: a
    // separation of 7 keeps both, 8 leaves one. That one is high only if its first bin is greater
    // than n / 2. A missing side is placed at its end of the curve, 0 or n - 1. If nothing reaches
    // the level, the right position is n and the values are not written.
    struct Case {
        char const* name;
        std::vector<std::int32_t> values;
        int level;
        int minSeparation;
        Peaks expected;
    } const cases[] = {
        {"both, far enough apart", h, 5, 5, {1, 8, 6, 7, true, true}},
        {"both, exactly the separation", h, 5, 7, {1, 8, 6, 7, true, true}},
        {"too close: one peak, on the low side", h, 5, 8, {1, 9, 6, 0, true, false}},
        {"one high peak", {0, 0, 0, 0, 0, 0, 4, 0}, 3, 2, {0, 6, 0, 4, false, true}},
        {"first at n / 2 is low", {0, 0, 0, 5, 0, 0}, 3, 2, {3, 5, 5, 0, true, false}},
        {"nothing reaches", h, 8, 1, {0, 10, -7, -7, false, false}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AtLevel(c.values, c.level, c.minSeparation), c.expected);
    }
}

// The descending search as written: every level from the start down.
Peaks ModelDescending(std::vector<std::int32_t> const& v, int start, int least, int step, int minSeparation)
{
    // Everything starts at 0 rather than at the -7 of Peaks, because the descending search writes
    // zeros for a side it does not find.
    Peaks p {0, 0, 0, 0, false, false};
    int const n = int(v.size());
    // The level is a long long so that stepping below INT_MIN cannot overflow. The step must be at
    // least 1 here: with 0 the level would never fall and the loop might not end.
    for (long long level = start; start >= least && level >= least && !(p.leftFound && p.rightFound);
         level -= step) {
        int first = 0;
        while (first < n && v[std::size_t(first)] < level)
            ++first;
        if (first == n)
            continue;
        // This scan needs no lower bound, since the bin at `first` reaches the level and stops it
        // there at the latest.
        int last = n - 1;
        while (v[std::size_t(last)] < level)
            --last;
        bool hasLeft = true, hasRight = true;
        int left = first, right = last;
        // Edges closer than the separation count as a single peak, which belongs to the high side
        // only if it starts beyond n / 2.
        if (last - first < minSeparation) {
            if (first > n / 2) {
                hasLeft = false;
                right = first;
            } else {
                hasRight = false;
            }
        }
        // A side found at a higher level is kept, even when a lower level would move its edge
        // outwards. The other side can join later, but only at the required distance from the one
        // already held.
        if (hasLeft && !p.leftFound && !(p.rightFound && p.rightPos - left < minSeparation)) {
            p.leftFound = true;
            p.leftPos = left;
            p.leftValue = v[std::size_t(first)];
        }
        // The left side is settled first, so this test already sees a left peak found at this same
        // level.
        if (hasRight && !p.rightFound && !(p.leftFound && right - p.leftPos < minSeparation)) {
            p.rightFound = true;
            p.rightPos = right;
            p.rightValue = v[std::size_t(last)];
        }
    }
    return p;
}

TEST(Curve, DescendingEdgePeaksMatchTryingEveryLevel)
{
    std::mt19937 random(114);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 2000; ++round) {
        int const n = pick(1, 40);
        // About one value in four may rise to 60 while the others stay at 8 or below, which makes
        // separate peaks over a low floor. The starts below reach past 60 and may also lie under
        // the least level, where the search must find nothing.
        std::vector<std::int32_t> values(static_cast<std::size_t>(n));
        for (std::int32_t& v : values)
            v = pick(0, 3) == 0 ? pick(0, 60) : pick(0, 8);
        int const start = pick(-5, 70);
        int const least = pick(-10, 40);
        int const step = pick(1, 9);
        int const separation = pick(-2, 30);
        ASSERT_EQ(Descending(values, start, least, step, separation),
                  ModelDescending(values, start, least, step, separation))
            << ::testing::PrintToString(values) << " from " << start << " to " << least << " by " << step
            << ", separation " << separation;
    }
}

TEST(Curve, DescendingEdgePeaksCases)
{
    //                                   0  1  2   3  4  5  6  7  8  9
    std::vector<std::int32_t> const h {0, 4, 12, 3, 0, 0, 2, 9, 5, 0};
    // These answers are written out by hand because the model cannot take a step of 0 or less. In
    // the row with step 0, level 10 finds only the 12; had the search gone on to level 9, the 9 at
    // index 7 would have joined as the right peak.
    struct Case {
        char const* name;
        int start, least, step, separation;
        Peaks expected;
    } const cases[] = {
        // 12 alone reaches 10, a low peak; 9 joins at 9, far enough away.
        {"low edge first, then the high", 12, 5, 1, 3, {2, 7, 12, 9, true, true}},
        // 12 and 9 are 5 bins apart: one peak, on the low side; at 5 the
        // high edge joins at 8, 6 bins from the low one.
        {"too close at first", 9, 4, 1, 6, {2, 8, 12, 5, true, true}},
        {"start below the least level", 3, 4, 1, 2, {0, 0, 0, 0, false, false}},
        {"a step of 0 tries the start only", 10, 0, 0, 2, {2, 0, 12, 0, true, false}},
        {"a negative step tries the start only", 8, 0, -3, 2, {2, 7, 12, 9, true, true}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Descending(h, c.start, c.least, c.step, c.separation), c.expected);
    }
}

TEST(Curve, DescendingEdgePeaksOverTheWholeLevelRangeEnd)
{
    // Levels from the top of the type to its bottom, one at a time: the
    // search jumps over the levels that cannot change its answer.
    std::vector<std::int32_t> const h {0, 3, 0, 0, 0, 0, 1, 0};
    // The model can start at 3, the largest value, since no bin reaches a higher level, and stop
    // at -1, since every bin reaches all levels from 0 down. A separation of 100 is more than
    // eight bins can offer, so the right side is never found and the search cannot stop early.
    EXPECT_EQ(Descending(h, INT_MAX, INT_MIN, 1, 100), ModelDescending(h, 3, -1, 1, 100));
    EXPECT_EQ(Descending(h, INT_MAX, INT_MIN, 1, 2), (Peaks {1, 6, 3, 1, true, true}));
    // 7 * 306783378 is 2147483646, so the model starts at level 1. That is the first level in
    // steps of 7 from INT_MAX that any bin reaches, the one before it being 8.
    EXPECT_EQ(Descending(h, INT_MAX, INT_MIN, 7, 2), ModelDescending(h, INT_MAX - 7 * 306783378, -8, 7, 2));
}

TEST(Curve, DumpsWriteOneValueALine)
{
    dravon_test::TempDir sandbox;
    TestCurve curve({1.5, -2, 1e20, 0});
    printCurve(curve.get(), sandbox.File("curve.txt").c_str());
    EXPECT_EQ(dravon_test::ReadFile(sandbox.File("curve.txt")), "1.5\n-2\n1e+20\n0\n");
    TestIntegerCurve histogram({3, -4});
    printIntegerCurve(histogram.get(), sandbox.File("histogram.txt").c_str());
    EXPECT_EQ(dravon_test::ReadFile(sandbox.File("histogram.txt")), "3\n-4\n");
    // An empty curve empties the file; a file that cannot be opened gets
    // nothing.
    TestCurve empty;
    printCurve(empty.get(), sandbox.File("curve.txt").c_str());
    EXPECT_EQ(dravon_test::ReadFile(sandbox.File("curve.txt")), "");
    // The folder `missing` does not exist, and the dump must not create it.
    printCurve(curve.get(), sandbox.File("missing/curve.txt").c_str());
    EXPECT_FALSE(dravon_test::FileExists(sandbox.File("missing/curve.txt")));
}

TEST(Curve, PointListsGoToTheLogTenToALine)
{
    dravon_test::TempDir sandbox;
    // The log file is begun afresh by each process and then appended to, so a process of its own
    // leaves exactly these two lists in the sandbox.
    RunAsProcess(sandbox.Path(), [] {
        std::vector<double> xs(12), ys(12);
        for (int i = 0; i < 12; ++i) {
            xs[std::size_t(i)] = i;
            ys[std::size_t(i)] = i + 0.5;
        }
        TestCurve const x(xs), y(ys);
        GenPrintfCurve2D("edge", x.get(), y.get());
        TestCurve const none;
        GenPrintfCurve2D("none", none.get(), none.get());
    });
    // The line break follows the point with index 10, so the first line holds the eleven points 0
    // to 10 and the second only point 11. Points are parted by semicolons, with none after the
    // last, and an empty list still gets its brackets.
    EXPECT_EQ(Log(sandbox), "nCurvePoints = 12\nedge = [\n"
                            "0 0.5;1 1.5;2 2.5;3 3.5;4 4.5;5 5.5;6 6.5;7 7.5;8 8.5;9 9.5;10 10.5;\n11 11.5];\n"
                            "nCurvePoints = 0\nnone = [\n];\n");
}

} // namespace
} // namespace CropPhotos
