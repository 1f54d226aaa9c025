/*
 * Builds the lines tried for one side of a photo and finds where two lines meet. TurnSide does the
 * trigonometry once per angle, so its result can be shifted by many offsets cheaply; TrialLine
 * chains both steps for a single trial.
 */
#include "crop/EdgeLines.h"

#include "crop/CropNumeric.h"

#include <cmath>

namespace CropPhotos::detail {

TurnedSide TurnSide(PtVec2 const& a, PtVec2 const& b, double degrees)
{
    double const theta = degrees * kRadiansPerDegree;
    double const cosine = std::cos(theta);
    double const sine = std::sin(theta);
    PtVec2 middle;
    LinearCombination(a, 1.0, b, middle);
    middle = PtVec2 {middle.x * 0.5, middle.y * 0.5};
    PtVec2 toA;
    PtVec2 toB;
    Minus(a, middle, toA);
    Minus(b, middle, toB);
    TurnedSide side;
    LinearCombination(middle, 1.0, PtVec2 {toA.x * cosine - toA.y * sine, toA.x * sine + toA.y * cosine}, side.a);
    LinearCombination(middle, 1.0, PtVec2 {toB.x * cosine - toB.y * sine, toB.x * sine + toB.y * cosine}, side.b);
    // Taken from the turned ends, so the normal has unit length and offsets are distances in
    // coordinate units. An untilted side from (0, 0) to (10, 0) has normal (0, -1), and offset 2
    // moves it to y = -2.
    double const phi = std::atan2(side.b.y - side.a.y, side.b.x - side.a.x);
    side.normal = PtVec2 {std::sin(phi), -std::cos(phi)};
    return side;
}

EdgeLine TurnedSide::Shifted(double offset) const
{
    EdgeLine line;
    LinearCombination(a, offset, normal, line.a);
    LinearCombination(b, offset, normal, line.b);
    return line;
}

EdgeLine TrialLine(PtVec2 const& a, PtVec2 const& b, double degrees, double offset)
{
    return TurnSide(a, b, degrees).Shifted(offset);
}

bool CrossingOfLines(EdgeLine const& first, EdgeLine const& second, PtVec2& crossing)
{
    PtVec2 d1;
    PtVec2 d2;
    PtVec2 between;
    Minus(first.b, first.a, d1);
    Minus(second.b, second.a, d2);
    Minus(second.a, first.a, between);
    double const determinant = d1.x * d2.y - d1.y * d2.x;
    if (determinant == 0.0 || !std::isfinite(determinant))
        return false;
    // t counts lengths of d1 from first.a and may leave 0 .. 1, as the lines are unbounded: (0,
    // 0)-(2, 0) and (3, -1)-(3, 1) give t = 6 / 4 = 1.5, the point (3, 0).
    double const t = (between.x * d2.y - between.y * d2.x) / determinant;
    PtVec2 point;
    LinearCombination(first.a, t, d1, point);
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return false;
    crossing = point;
    return true;
}

} // namespace CropPhotos::detail
