/*
 * Checks that FitRectangleToCorners turns four corners into a true rectangle inside them, or hands
 * the corners back when the fit fails or covers too little. Turned makes exact rectangles, which
 * go in as they are or with each corner shaken. Cross and Area then measure the result
 * independently of the fit, and Text shows both sets of corners when a random round fails.
 */
#include <gtest/gtest.h>

#include "crop/PtVec2.h"
#include "crop/RectangleFit.h"

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace CropPhotos {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Corners of a width x height rectangle centred on (cx, cy), turned by
// `degrees` (y down), top-left first, clockwise on the image.
void Turned(double cx, double cy, double width, double height, double degrees, PtVec2 corners[4])
{
    // At 90 degrees the offset (-120, -65) becomes (65, -120), so with y down a positive angle
    // turns clockwise on the image.
    double const c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
    double const us[4] = {-width / 2, width / 2, width / 2, -width / 2};
    double const vs[4] = {-height / 2, -height / 2, height / 2, height / 2};
    for (int i = 0; i < 4; ++i)
        corners[i] = PtVec2 {cx + us[i] * c - vs[i] * s, cy + us[i] * s + vs[i] * c};
}

std::string Text(PtVec2 const q[4])
{
    std::ostringstream text;
    text.precision(10);
    for (int i = 0; i < 4; ++i)
        text << "(" << q[i].x << ", " << q[i].y << ") ";
    return text.str();
}

// Positive when b lies on the inner side of the side from o to a for corners in clockwise order on
// the image: o (0, 0), a (1, 0), b (0, 1) gives 1.
double Cross(PtVec2 const& o, PtVec2 const& a, PtVec2 const& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double Area(PtVec2 const q[4])
{
    // The shoelace sum is twice the signed area; its sign follows the corner order, so the
    // absolute value serves mirrored corners too.
    double twice = 0;
    for (int i = 0; i < 4; ++i)
        twice += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
    return std::fabs(twice) / 2;
}

TEST(RectangleFit, ARectangleComesBackUnchanged)
{
    for (double degrees : {0.0, 2.5, -17.0, 44.0, 90.0, 135.0}) {
        SCOPED_TRACE(degrees);
        PtVec2 corners[4];
        Turned(300, 200, 240, 130, degrees, corners);
        PtVec2 result[4];
        FitRectangleToCorners(corners, result, 0.99);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(result[i].x, corners[i].x, 1e-9) << i;
            EXPECT_NEAR(result[i].y, corners[i].y, 1e-9) << i;
        }
    }
}

TEST(RectangleFit, APerturbedRectangleGivesRightAnglesInsideIt)
{
    std::mt19937 random(151);
    auto pick = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    for (int round = 0; round < 500; ++round) {
        PtVec2 corners[4];
        double const degrees = pick(-40, 40);
        Turned(pick(100, 500), pick(100, 500), pick(80, 400), pick(80, 400), degrees, corners);
        for (PtVec2& corner : corners) {
            corner.x += pick(-1.5, 1.5);
            corner.y += pick(-1.5, 1.5);
        }
        // Mirrored corner order (counter-clockwise on the image) too.
        bool const mirrored = round % 5 == 0;
        // Negating x reverses the corner order, which changes the sign of Cross; the inside check
        // below flips it back.
        if (mirrored)
            for (PtVec2& corner : corners)
                corner.x = -corner.x;
        PtVec2 result[4];
        FitRectangleToCorners(corners, result, 0.9);
        std::string const text = Text(corners) + "-> " + Text(result);
        for (int i = 0; i < 4; ++i) {
            PtVec2 const& a = result[i];
            PtVec2 const& b = result[(i + 1) % 4];
            PtVec2 const& c = result[(i + 2) % 4];
            double const dot = (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y);
            // The tolerance grows with the side lengths, so it bounds the cosine of the corner's
            // angle by 1e-6 at any size.
            ASSERT_NEAR(dot, 0.0, 1e-6 * std::hypot(b.x - a.x, b.y - a.y) * std::hypot(c.x - b.x, c.y - b.y))
                << text;
            // Each corner lies inside the quadrilateral (on the inner side of
            // every side) and near its own corner.
            for (int k = 0; k < 4; ++k) {
                double const side = Cross(corners[k], corners[(k + 1) % 4], a);
                ASSERT_GE(mirrored ? -side : side, -1e-6) << text;
            }
            ASSERT_LT(std::hypot(a.x - corners[i].x, a.y - corners[i].y), 6.0) << text;
        }
        // Corners handed back after a failure would pass this check and the two before it; the
        // right-angle check is what tells them from a fit.
        ASSERT_GE(Area(result) / Area(corners), 0.9) << text;
    }
}

TEST(RectangleFit, FailuresGiveTheCornersBack)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    // A ratio of 0 accepts any coverage, so the flat and the not-a-number cases must be turned
    // down for another reason. In the last case two sides cross and the signed area cancels to 0.
    struct Case {
        char const* name;
        PtVec2 corners[4];
        double minAreaRatio;
    } const cases[] = {
        // The largest rectangle inside a trapezoid covers far less than it.
        {"covering too little", {{0, 0}, {100, 0}, {70, 60}, {30, 60}}, 0.95},
        {"no area", {{0, 0}, {10, 0}, {20, 0}, {5, 0}}, 0.0},
        {"a corner not a number", {{0, 0}, {10, nan}, {10, 10}, {0, 10}}, 0.0},
        {"corners out of order", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, 0.5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        PtVec2 result[4];
        FitRectangleToCorners(c.corners, result, c.minAreaRatio);
        for (int i = 0; i < 4; ++i) {
            // NaN never equals itself, so it needs its own test; other coordinates must come back
            // exactly.
            EXPECT_TRUE(result[i].x == c.corners[i].x || (std::isnan(result[i].x) && std::isnan(c.corners[i].x)));
            EXPECT_TRUE(result[i].y == c.corners[i].y || (std::isnan(result[i].y) && std::isnan(c.corners[i].y)));
        }
    }
    // The same trapezoid passes a looser ratio with a true rectangle.
    PtVec2 const trapezoid[4] = {{0, 0}, {100, 0}, {70, 60}, {30, 60}};
    PtVec2 result[4];
    // The fit is 40 x 60 = 2400 of the trapezoid's 4200, about 0.57: enough for 0.5, too little
    // for the 0.95 above.
    FitRectangleToCorners(trapezoid, result, 0.5);
    EXPECT_EQ(result[0].y, 0.0);
    EXPECT_EQ(result[2].y, 60.0);
    EXPECT_EQ(result[0].x, 30.0);
    EXPECT_EQ(result[1].x, 70.0);
}

} // namespace
} // namespace CropPhotos
