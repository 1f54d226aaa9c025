/*
 * Tests line clipping to a window, sums of bytes along a line, and the matrix of line means taken
 * over a set of angles and offsets around one side. Clipping is checked against an independent
 * reference, and the sums against hand-listed samples and a painted band. The matrix tests then
 * use those pieces as their own yardstick: Moved predicts where a turned and shifted side lies,
 * and SumAlongLine recomputes a single entry. Results start from -1 in the helpers, so a value
 * that was not written differs from a genuine zero.
 */
#include <gtest/gtest.h>

#include "crop/CropPrint.h"
#include "crop/CropResult.h"
#include "crop/EdgeNeighborhood.h"
#include "crop/LineIntegrals.h"
#include "crop/OffsetArrays.h"
#include "support/CancellingProgress.h"
#include "support/DrawnScan.h"
#include "support/MemoryImage.h"
#include "support/RawBuffer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

namespace CropPhotos {
namespace {

using dravon_test::CancellingProgress;
using dravon_test::MakeRawBuffer;
using dravon_test::MemoryImage;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.14159265358979323846;

// The coordinates mean something only when inside is true. On a miss LiangBarsky fills in zeros
// while Clip starts from -1, so the two must not be compared field by field in that case.
struct Segment {
    bool inside;
    double x0, y0, x1, y1;
};

// Liang-Barsky in long double: the parts of the segment's parameter range
// inside each pair of window edges, intersected.
Segment LiangBarsky(double x0, double y0, double x1, double y1, double xmin, double ymin, double xmax, double ymax)
{
    long double const dx = (long double)x1 - x0, dy = (long double)y1 - y0;
    // Each p is negative where the line enters through an edge and positive where it leaves, and q
    // is negative when the start lies beyond that edge. From x0 = -10 to x1 = 10 with xmin = 0, p
    // is -20 and q is -10, so the line enters at t = 0.5.
    long double const p[4] = {-dx, dx, -dy, dy};
    long double const q[4] = {(long double)x0 - xmin, (long double)xmax - x0, (long double)y0 - ymin,
                              (long double)ymax - y0};
    long double t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        // Parallel to this pair of edges there is no crossing to divide out, so the start alone
        // decides. For a single point all four p are zero, and it is inside exactly when no q is
        // negative.
        if (p[i] == 0) {
            if (q[i] < 0)
                return Segment {false, 0, 0, 0, 0};
            continue;
        }
        long double const r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    // Equality counts as a hit: a line that only touches a corner has t0 == t1 and clips to one
    // point.
    if (t0 > t1)
        return Segment {false, 0, 0, 0, 0};
    return Segment {true, double(x0 + t0 * dx), double(y0 + t0 * dy), double(x0 + t1 * dx), double(y0 + t1 * dy)};
}

Segment Clip(double x0, double y0, double x1, double y1, double xmin, double ymin, double xmax, double ymax)
{
    // The -1 values are what the rejected rows of the degenerate table expect back, so a miss that
    // stored coordinates would show.
    Segment s {false, -1, -1, -1, -1};
    s.inside = ClipLineToWindow(&s.x0, &s.y0, &s.x1, &s.y1, x0, y0, x1, y1, xmin, ymin, xmax, ymax);
    return s;
}

TEST(LineIntegrals, ClippingMatchesLiangBarsky)
{
    // The fixed seed repeats the same segments on every run with the same standard library, so a
    // failing round can be reproduced.
    std::mt19937 random(141);
    auto pick = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    int inside = 0;
    for (int round = 0; round < 20000; ++round) {
        double const xmin = pick(-20, 60), ymin = pick(-20, 60);
        // The extents are drawn from zero upwards, so the window is never inverted here; that case
        // has its own row in the degenerate table.
        double const xmax = xmin + pick(0, 80), ymax = ymin + pick(0, 80);
        // Mostly general segments; some level or upright, some points.
        double const x0 = pick(-100, 200), y0 = pick(-100, 200);
        double x1 = pick(-100, 200), y1 = pick(-100, 200);
        // Of every eight rounds, five are general and one each is level, upright and a point,
        // which gives 2500 rounds of each special kind.
        int const kind = round % 8;
        if (kind == 5)
            y1 = y0;
        else if (kind == 6)
            x1 = x0;
        else if (kind == 7) {
            x1 = x0;
            y1 = y0;
        }
        Segment const expected = LiangBarsky(x0, y0, x1, y1, xmin, ymin, xmax, ymax);
        Segment const clipped = Clip(x0, y0, x1, y1, xmin, ymin, xmax, ymax);
        std::ostringstream text;
        // Seventeen significant digits are enough to read a double back exactly, so the printed
        // case can be rerun as it was.
        text.precision(17);
        text << "(" << x0 << ", " << y0 << ")-(" << x1 << ", " << y1 << ") in [" << xmin << ", " << xmax << "] x ["
             << ymin << ", " << ymax << "]";
        ASSERT_EQ(clipped.inside, expected.inside) << text.str();
        // A rejected segment has no meaningful coordinates to compare.
        if (!expected.inside)
            continue;
        ++inside;
        // Rounding error grows with the coordinates, so the allowance does too: with all four at
        // 100 it is about 4e-7.
        double const tolerance = 1e-9 * (1 + std::fabs(x0) + std::fabs(x1) + std::fabs(y0) + std::fabs(y1));
        ASSERT_NEAR(clipped.x0, expected.x0, tolerance) << text.str();
        ASSERT_NEAR(clipped.y0, expected.y0, tolerance) << text.str();
        ASSERT_NEAR(clipped.x1, expected.x1, tolerance) << text.str();
        ASSERT_NEAR(clipped.y1, expected.y1, tolerance) << text.str();
    }
    // Guards against a pass without substance: if nearly all segments missed their windows, the
    // coordinate checks above would hardly run.
    EXPECT_GT(inside, 2000);
}

TEST(LineIntegrals, ClippingDegenerateSegmentsAndWindows)
{
    // The numbers are the segment's two ends, then xmin, ymin, xmax, ymax. In the one-column
    // window the line from (-4, 2) to (8, 8) reaches x = 2 at t = 6 / 12, where y = 2 + 0.5 x 6 =
    // 5, so both clipped ends are (2, 5).
    struct Case {
        char const* name;
        double x0, y0, x1, y1, xmin, ymin, xmax, ymax;
        Segment expected;
    } const cases[] = {
        {"a point inside", 5, 5, 5, 5, 0, 0, 10, 10, {true, 5, 5, 5, 5}},
        {"a point outside", 15, 5, 15, 5, 0, 0, 10, 10, {false, -1, -1, -1, -1}},
        {"a point on the edge", 10, 3, 10, 3, 0, 0, 10, 10, {true, 10, 3, 10, 3}},
        {"along an edge", -5, 0, 15, 0, 0, 0, 10, 10, {true, 0, 0, 10, 0}},
        {"through a corner only", -10, -10, 0, 0, 0, 0, 10, 10, {true, 0, 0, 0, 0}},
        {"across a corner", -10, -10, 10, 10, 0, 0, 100, 100, {true, 0, 0, 10, 10}},
        {"a window of one column", -4, 2, 8, 8, 2, 0, 2, 10, {true, 2, 5, 2, 5}},
        {"an inverted window", 1, 1, 2, 2, 5, 0, 0, 10, {false, -1, -1, -1, -1}},
        {"a NaN end", kNaN, 1, 2, 2, 0, 0, 10, 10, {false, -1, -1, -1, -1}},
        {"an infinite end", 1, 1, std::numeric_limits<double>::infinity(), 2, 0, 0, 10, 10, {false, -1, -1, -1, -1}},
        {"a NaN bound", 1, 1, 2, 2, 0, kNaN, 10, 10, {false, -1, -1, -1, -1}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Segment const s = Clip(c.x0, c.y0, c.x1, c.y1, c.xmin, c.ymin, c.xmax, c.ymax);
        EXPECT_EQ(s.inside, c.expected.inside);
        // Exact comparison works because the expected coordinates are small whole numbers. On the
        // rejected rows the same four checks demand that -1 is still there.
        EXPECT_EQ(s.x0, c.expected.x0);
        EXPECT_EQ(s.y0, c.expected.y0);
        EXPECT_EQ(s.x1, c.expected.x1);
        EXPECT_EQ(s.y1, c.expected.y1);
    }
}

// A plane of width x height bytes over (left, top).
struct Plane {
    // Rows are packed without padding, and coordinates are absolute: with left = -2, top = 0 and
    // width = 10, sample (3, 4) is byte 4 x 10 + 5 = 45. At does not check its arguments, so
    // callers must stay within the plane.
    int left, top, width, height;
    std::vector<std::uint8_t> bytes;

    Plane(int left_, int top_, int width_, int height_)
        : left(left_), top(top_), width(width_), height(height_), bytes(std::size_t(width_) * height_, 0)
    {
    }
    std::uint8_t& At(int x, int y) { return bytes[std::size_t(y - top) * width + std::size_t(x - left)]; }
    std::pair<double, int> Sum(double ax, double ay, double bx, double by) const
    {
        // Starting from -1 makes the expected {0, 0} for NaN ends prove that both results are
        // written even when nothing is summed.
        double sum = -1;
        int count = -1;
        SumAlongLine(bytes.data(), top, left, height, width, width, &sum, &count, ax, ay, bx, by);
        return {sum, count};
    }
};

TEST(LineIntegrals, SumsAlongLinesTakeTheSamplesOfTheWalk)
{
    // Sample (x, y) holds 10 y + x: a sum names the samples.
    Plane plane(-2, 0, 10, 10);
    // Adding 2 maps x from -2..7 to a last digit of 0..9, so the samples hold 0..99, all different
    // and all within a byte.
    for (int y = 0; y < 10; ++y)
        for (int x = -2; x < 8; ++x)
            plane.At(x, y) = std::uint8_t(10 * y + x + 2);
    auto value = [](int x, int y) { return 10 * y + x + 2; };
    // Samples are listed from a to b, though their order does not affect the sum. In the steep
    // row, x at row 3 comes from the ideal line at row 2, 3 - 2/3 = 2.33, hence 2; row 2 looks
    // back to 2.67 and stays at 3.
    struct Case {
        char const* name;
        double ax, ay, bx, by;
        std::vector<std::pair<int, int>> samples;
    } const cases[] = {
        // Exactly 45 degrees walks y-major; x follows the ideal line as it
        // lies at the row before.
        {"45 degrees", 0, 0, 4, 4, {{0, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}}},
        {"level, right to left", 5, 2, 1, 2, {{5, 2}, {4, 2}, {3, 2}, {2, 2}, {1, 2}}},
        {"shallow: x-major", 0, 1, 4, 3, {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 3}}},
        {"steep: y-major", 3, 0, 2, 3, {{3, 0}, {3, 1}, {3, 2}, {2, 3}}},
        // Ends go to the nearest integers, halves away from zero.
        {"halves away from zero", -0.5, 1.5, -0.5, 3.4, {{-1, 2}, {-1, 3}}},
        {"a single point", 6.2, 7.7, 6.4, 7.9, {{6, 8}}},
        // The walk stops before it would leave the plane.
        {"running off the bottom", 1, 7, 1, 30, {{1, 7}, {1, 8}, {1, 9}}},
        {"running off the left", 0, 5, -9, 5, {{0, 5}, {-1, 5}, {-2, 5}}},
        // A start outside the plane sums nothing, though the line crosses it.
        {"starting above", 3, -4, 3, 5, {}},
        {"starting left", -5, 2, 5, 2, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // For the 45 degree row this adds 2 + 12 + 23 + 34 + 45 = 116 over 5 samples. An empty
        // list expects zero for both the sum and the count.
        double expected = 0;
        for (auto const& [x, y] : c.samples)
            expected += value(x, y);
        auto const [sum, count] = plane.Sum(c.ax, c.ay, c.bx, c.by);
        EXPECT_EQ(count, int(c.samples.size()));
        EXPECT_EQ(sum, expected);
    }
    // Nothing for ends that are not numbers.
    EXPECT_EQ(plane.Sum(kNaN, 1, 3, 3), (std::pair<double, int> {0, 0}));
}

TEST(LineIntegrals, RandomLinesStayWithinAPixelOfTheirIdealLine)
{
    // Samples within 1.2 of the ideal line hold 1, the rest 0: a sum equal
    // to the count means every sample of the walk lay that near. The walk
    // lags its minor coordinate by one step, so up to 0.5 + the slope off.
    std::mt19937 random(142);
    auto pick = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    for (int round = 0; round < 300; ++round) {
        // Ends between 5 and 95 stay inside the 100 x 100 plane after rounding, so no walk is cut
        // short and the count depends on the ends alone.
        double const ax = pick(5, 95), ay = pick(5, 95), bx = pick(5, 95), by = pick(5, 95);
        Plane plane(0, 0, 100, 100);
        double const length = std::hypot(bx - ax, by - ay);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                // The cross product over the length is the perpendicular distance, which is
                // smaller than the offset along the minor axis. At slope 1 the worst lag of 1.5 is
                // only 1.5 / sqrt(2), about 1.06, so it fits within 1.2. Ends that coincide have
                // no direction, and the whole plane then counts as near.
                double const distance
                    = length > 0 ? std::fabs((bx - ax) * (ay - y) - (ax - x) * (by - ay)) / length : 0.0;
                plane.At(x, y) = distance <= 1.2 ? 1 : 0;
            }
        auto const [sum, count] = plane.Sum(ax, ay, bx, by);
        auto const [back, backCount] = plane.Sum(bx, by, ax, ay);
        // The walk runs from the upper end over the longer extent.
        auto nearest = [](double v) { return v > 0 ? std::int64_t(v + 0.5) : std::int64_t(v - 0.5); };
        // The strict comparison gives a tie to y, as in the 45 degree row above. From x = 10.4 to
        // 20.6 the rounded extent is 21 - 10 = 11, which makes 12 samples.
        std::int64_t const extent = std::fabs(bx - ax) > std::fabs(by - ay) ? nearest(bx) - nearest(ax)
                                                                             : nearest(by) - nearest(ay);
        ASSERT_EQ(count, std::abs(extent) + 1) << ax << ", " << ay << " - " << bx << ", " << by;
        ASSERT_EQ(sum, count) << ax << ", " << ay << " - " << bx << ", " << by;
        // Swapped ends walk the same samples.
        ASSERT_EQ(back, sum);
        ASSERT_EQ(backCount, count);
    }
}

// A matrix over [rowLow, rowHigh] x [columnLow, columnHigh], freed with it.
struct Matrix {
    // Both bounds of each range are inclusive and may be negative or start above zero.
    int rowLow, rowHigh, columnLow, columnHigh;
    double** m;

    Matrix(int rows, int columns) : Matrix(0, rows - 1, 0, columns - 1) {}
    Matrix(int rl, int rh, int cl, int ch)
        : rowLow(rl), rowHigh(rh), columnLow(cl), columnHigh(ch), m(dmatrix_contiguous(rl, rh, cl, ch))
    {
        // The -1 fill marks entries that nobody wrote. A valid row starts at m[r] + cl, not at
        // m[r], so the fill has to add the low column.
        for (int r = rl; r <= rh; ++r)
            std::fill(m[r] + cl, m[r] + ch + 1, -1.0);
    }
    // Takes the same bounds as the allocation, which is why they are kept as fields.
    ~Matrix() { free_dmatrix_contiguous(m, rowLow, rowHigh, columnLow, columnHigh); }
    // A copy would hold the same pointer, and both destructors would free it.
    Matrix(Matrix const&) = delete;
    double* operator[](int r) const { return m[r]; }
};

std::vector<double> Range(double from, double to, double step)
{
    std::vector<double> values;
    // The small slack keeps the last value when repeated addition lands slightly above it, and
    // rounding to six decimals removes the drift so that tests can compare values such as 1.5
    // exactly. The step must be positive or the loop would not end.
    for (double v = from; v <= to + 1e-9; v += step)
        values.push_back(std::round(v * 1e6) / 1e6);
    return values;
}

// The side from a to b turned about its middle by `degrees` (x' = x cos -
// y sin, y' = x sin + y cos) and moved by `offset` along (sin, -cos) of its
// direction.
std::pair<FPoint, FPoint> Moved(FPoint a, FPoint b, double degrees, double offset)
{
    double const t = degrees * kPi / 180;
    FPoint const m {(a.x + b.x) / 2, (a.y + b.y) / 2};
    auto turn = [&](FPoint p) {
        return FPoint {m.x + (p.x - m.x) * std::cos(t) - (p.y - m.y) * std::sin(t),
                       m.y + (p.x - m.x) * std::sin(t) + (p.y - m.y) * std::cos(t)};
    };
    FPoint const ta = turn(a), tb = turn(b);
    // The direction is measured after the turn, so the offset is at right angles to the turned
    // side and not to the original one.
    double const phi = std::atan2(tb.y - ta.y, tb.x - ta.x);
    // For a level side running left to right phi is 0 and n is (0, -1), so a positive offset
    // reduces y: offset 10 takes a side at y = 24 to y = 14.
    FPoint const n {std::sin(phi), -std::cos(phi)};
    return {FPoint {ta.x + offset * n.x, ta.y + offset * n.y}, FPoint {tb.x + offset * n.x, tb.y + offset * n.y}};
}

TEST(LineIntegrals, AConstantPlaneGivesTheConstantWhereverALineHasSamples)
{
    MemoryImage image(300, 200);
    std::fill(image.Plane(0).begin(), image.Plane(0).end(), 77);
    std::vector<double> const angles = Range(-3, 3, 1);
    std::vector<double> const offsets = Range(-10, 10, 2);
    // The smallest size splits the lines over many tiles, while 512 exceeds the whole image, so
    // the means must not depend on where tile borders fall.
    for (int tile : {5, 32, 512}) {
        SCOPED_TRACE(tile);
        auto buffer = MakeRawBuffer(tile, tile);
        Matrix matrix(int(angles.size()), int(offsets.size()));
        // A level side 4 below the scan area's top: the larger offsets
        // (upwards, away from a photo below) leave the area.
        ASSERT_EQ(ComputeLineIntegrals(&image, buffer.get(), 20, 20, 260, 160, tile, tile, 60, 24, 160, 24,
                                       angles.data(), int(angles.size()), offsets.data(), int(offsets.size()),
                                       matrix.m, nullptr),
                  kCropSuccess);
        for (std::size_t i = 0; i < angles.size(); ++i)
            for (std::size_t j = 0; j < offsets.size(); ++j) {
                SCOPED_TRACE(::testing::Message() << "angle " << angles[i] << " offset " << offsets[j]);
                auto const [a, b] = Moved({60, 24}, {160, 24}, angles[i], offsets[j]);
                // The end with the larger y decides whether the line reaches the area, whose first
                // row is 20. At angle 0, offset 10 gives y = 14 and no samples, offset 2 gives y =
                // 22 and a mean of 77, and offset 4 gives y = 20, in the band where either answer
                // is accepted. At angle 3 and offset 4 the ends lie near y = 17.4 and 22.6: 77 is
                // required although the upper end is outside, where SumAlongLine by itself would
                // sum nothing.
                double const lowest = std::max(a.y, b.y);
                if (lowest < 19.5)
                    EXPECT_EQ(matrix[int(i)][j], 0.0);
                else if (lowest >= 20.5)
                    EXPECT_EQ(matrix[int(i)][j], 77.0);
                else
                    EXPECT_TRUE(matrix[int(i)][j] == 0.0 || matrix[int(i)][j] == 77.0);
            }
    }
}

TEST(LineIntegrals, AStraightEdgePeaksAtItsAngleAndOffset)
{
    // The top side of a drawn photo, in the page's edge plane; the side is
    // handed over turned by -1.5 degrees and moved 4 away from the photo.
    dravon_test::DrawnPhoto const photo {
        .centreX = 200, .centreY = 160, .width = 260, .height = 180, .degrees = 3, .content = true};
    dravon_test::DrawnScan scan(400, 320, 11);
    scan.Add(photo);
    MemoryImage image(400, 320);
    dravon_test::DrawnScan::Fill(image, 0, scan.EdgePlane());
    RotatedFRectangle const r = photo.Corners();
    // Turning by 1.5 and shifting by -4 undoes this move, so the peak belongs there. The two
    // shifts follow normals 1.5 degrees apart, which leaves about 0.1 of a pixel, nearly all of it
    // along the edge and thus harmless to the peak.
    auto const [a, b] = Moved(r.p0, r.p1, -1.5, 4);
    std::vector<double> const angles = Range(-3, 3, 0.5);
    std::vector<double> const offsets = Range(-8, 8, 1);
    for (int tile : {7, 64, 512}) {
        SCOPED_TRACE(tile);
        auto buffer = MakeRawBuffer(tile, tile);
        Matrix matrix(int(angles.size()), int(offsets.size()));
        ASSERT_EQ(ComputeLineIntegrals(&image, buffer.get(), 0, 0, 400, 320, tile, tile, a.x, a.y, b.x, b.y,
                                       angles.data(), int(angles.size()), offsets.data(), int(offsets.size()),
                                       matrix.m, nullptr),
                  kCropSuccess);
        // The search starts at the first entry and moves only on a strictly larger mean, so the
        // first of equal peaks wins.
        std::size_t bestAngle = 0, bestOffset = 0;
        for (std::size_t i = 0; i < angles.size(); ++i)
            for (std::size_t j = 0; j < offsets.size(); ++j)
                if (matrix[int(i)][j] > matrix[int(bestAngle)][bestOffset]) {
                    bestAngle = i;
                    bestOffset = j;
                }
        // Exact equality is possible because the winner is read from the grid itself: angles step
        // by 0.5 and offsets by 1, and both expected values are grid points.
        EXPECT_EQ(angles[bestAngle], 1.5);
        EXPECT_EQ(offsets[bestOffset], -4.0);
        // Along the edge the mean is that of a sharp step's gradient.
        EXPECT_GT(matrix[int(bestAngle)][bestOffset], 60);
    }
}

TEST(LineIntegrals, RangeAndArrayFormsAgree)
{
    dravon_test::DrawnScan scan(200, 160, 12);
    dravon_test::DrawnPhoto const photo {.centreX = 100, .centreY = 80, .width = 120, .height = 90, .degrees = -2};
    scan.Add(photo);
    MemoryImage image(200, 160);
    dravon_test::DrawnScan::Fill(image, 0, scan.EdgePlane());
    auto buffer = MakeRawBuffer(48, 40);
    RotatedFRectangle const r = photo.Corners();
    // Indexed by value: angles -3..3 as rows, offsets -5..5 as columns.
    Matrix byValue(-3, 3, -5, 5);
    // This form takes the offset bounds before the angle bounds, the reverse of the array form,
    // yet the matrix is still indexed by angle first. Swapping the pairs would write outside
    // byValue, which has columns -5..5 but rows only -3..3.
    ASSERT_EQ(ComputeLineIntegrals(&image, buffer.get(), 0, 0, 200, 160, 48, 40, r.p1.x, r.p1.y, r.p2.x, r.p2.y, -5,
                                   5, -3, 3, byValue.m, nullptr),
              kCropSuccess);
    std::vector<double> const angles = Range(-3, 3, 1);
    std::vector<double> const offsets = Range(-5, 5, 1);
    Matrix byIndex(7, 11);
    ASSERT_EQ(ComputeLineIntegrals(&image, buffer.get(), 0, 0, 200, 160, 48, 40, r.p1.x, r.p1.y, r.p2.x, r.p2.y,
                                   angles.data(), 7, offsets.data(), 11, byIndex.m, nullptr),
              kCropSuccess);
    // Subtracting 3 and 5 turns positions into values: byIndex[0][0] is angle -3 at offset -5, the
    // same line as byValue[-3][-5].
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 11; ++j)
            EXPECT_EQ(byValue[i - 3][j - 5], byIndex[i][j]) << i << ", " << j;
}

TEST(LineIntegrals, OneAngleAndOneOffsetGiveTheMeanAlongTheSide)
{
    MemoryImage image(120, 90);
    std::mt19937 random(143);
    // Noise makes neighbouring samples differ, so a walk shifted by a pixel would almost surely
    // give another mean.
    for (std::uint8_t& v : image.Plane(0))
        v = std::uint8_t(random());
    // One tile holds the whole side's neighbourhood: the walk is one.
    auto buffer = MakeRawBuffer(120, 90);
    // The call asks only for angle 0 and offset 3, so the matrix has a spare row and column on
    // either side of that entry to reveal stray writes.
    Matrix matrix(-1, 1, 2, 4);
    ASSERT_EQ(ComputeLineIntegrals(&image, buffer.get(), 0, 0, 120, 90, 120, 90, 10.3, 20.6, 100.8, 70.1, 3, 3, 0, 0,
                                   matrix.m, nullptr),
              kCropSuccess);
    // Offset 3 moves the side along (sin, -cos) of its direction.
    double const phi = std::atan2(70.1 - 20.6, 100.8 - 10.3);
    // The shift is about (1.44, -2.63), which keeps both ends inside the 120 x 90 image. The
    // direct sum below therefore needs no clipping.
    double const nx = 3 * std::sin(phi), ny = -3 * std::cos(phi);
    double sum = 0;
    int count = 0;
    SumAlongLine(image.Plane(0).data(), 0, 0, 90, 120, 120, &sum, &count, 10.3 + nx, 20.6 + ny, 100.8 + nx,
                 70.1 + ny);
    // Must hold before the division below, and stops the test if the line found no samples.
    ASSERT_GT(count, 0);
    EXPECT_DOUBLE_EQ(matrix[0][3], sum / count);
    // Only the requested entry is written.
    EXPECT_EQ(matrix[0][2], -1.0);
    EXPECT_EQ(matrix[1][3], -1.0);
}

TEST(LineIntegrals, OnlyTheNeighbourhoodOfTheSideIsRead)
{
    MemoryImage image(1000, 800);
    std::vector<double> const angles = Range(-2, 2, 0.5);
    std::vector<double> const offsets = Range(-6, 6, 1);
    auto buffer = MakeRawBuffer(64, 64);
    Matrix matrix(int(angles.size()), int(offsets.size()));
    ASSERT_EQ(ComputeLineIntegrals(&image, buffer.get(), 0, 0, 1000, 800, 64, 64, 300, 400, 600, 400, angles.data(),
                                   int(angles.size()), offsets.data(), int(offsets.size()), matrix.m, nullptr),
              kCropSuccess);
    IRect32 area;
    // The rectangle is given as top, left, bottom, right, hence 800 before 1000 for an image 1000
    // wide and 800 high. The angles, offsets and side must match the call above, or the tile count
    // would describe another area.
    ASSERT_TRUE(ComputeEdgeNeighborhood(300, 400, 600, 400, angles.data(), int(angles.size()), offsets.data(),
                                        int(offsets.size()), IRect32 {0, 0, 800, 1000}, area));
    // Adding 63 before dividing rounds up, so a partial tile counts as a read: a width of 65 takes
    // 2 tiles. Reading the whole image would take 16 x 13 = 208.
    int const tiles = ((area.right - area.left + 63) / 64) * ((area.bottom - area.top + 63) / 64);
    EXPECT_EQ(image.Reads(), tiles);
    EXPECT_EQ(image.Faults(), 0);
}

TEST(LineIntegrals, FailuresAnswerTheirCodes)
{
    std::vector<double> const angles = Range(-1, 1, 1);
    std::vector<double> const offsets = Range(-2, 2, 1);
    // Zero in failRead or cancelAt switches that failure off. The last row arms the first read to
    // fail, so its success code proves that a side at x = 500, beyond the image width of 200,
    // causes no read at all.
    struct Case {
        char const* name;
        int tile;
        int bufferSide;
        int failRead;   // the kth read fails with -50
        int cancelAt;   // the kth poll cancels
        bool noImage;
        double ax;      // the side from (ax, 40) to (ax + 80, 40)
        std::int32_t code;
    } const cases[] = {
        {"a read fails", 16, 16, 3, 0, false, 20, -50},
        {"cancelled", 16, 16, 0, 2, false, 20, kCropCancelled},
        {"a buffer smaller than a tile", 16, 15, 0, 0, false, 20, kCropBufferTooSmall},
        {"no tile size", 0, 16, 0, 0, false, 20, kCropBufferTooSmall},
        {"no image", 16, 16, 0, 0, true, 20, kCropNothingUsable},
        {"a side outside the scan area reads nothing", 16, 16, 1, 0, false, 500, kCropSuccess},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Image and progress are made anew for each case, so reads and polls are counted from one
        // every time.
        MemoryImage image(200, 100);
        if (c.failRead > 0)
            image.FailCall(c.failRead, -50);
        CancellingProgress progress(c.cancelAt);
        auto buffer = MakeRawBuffer(c.bufferSide, c.bufferSide);
        // Three rows and five columns match the lengths of angles and offsets, which the call
        // below passes as plain numbers; changing either range means changing these too.
        Matrix matrix(3, 5);
        EXPECT_EQ(ComputeLineIntegrals(c.noImage ? nullptr : &image, buffer.get(), 0, 0, 200, 100, c.tile, c.tile,
                                       c.ax, 40, c.ax + 80, 40, angles.data(), 3, offsets.data(), 5, matrix.m,
                                       c.cancelAt > 0 ? &progress : nullptr),
                  c.code);
        // The matrix was filled with -1, so zeros here show that it is cleared even when the call
        // returns early for a small buffer or a zero tile size. Without an image its contents are
        // left unchecked.
        if (!c.noImage) {
            // The matrix starts from zeros whatever happens next.
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 5; ++j)
                    EXPECT_EQ(matrix[i][j], 0.0);
        }
    }
}

} // namespace
} // namespace CropPhotos
