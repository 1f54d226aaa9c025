/*
 * Reads where a print's edge lies along each side of its rectangle and pushes deckled sides out to
 * their tips. For each side in turn, the edge and deviation planes yield one point at most per
 * scan line, in the side's own terms of along and out. DeckleTips judges from those points whether
 * the side is scalloped and how far out its tips lie. The sides are measured on the rectangle as
 * it was given, and the moves are gathered apart and written back together at the end.
 */
#include "DeckledSides.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cropscan {

using CropPhotos::PtVec2;

EdgePoints EdgeAlong(SidePlanes const& planes, RectangleSide const& side, double deepest, double probe, double gap)
{
    EdgePoints points;
    // Lines are taken across the side's steeper direction, so `lengthwise` is the larger part of
    // `along`: each line crosses the side once, and dividing by it stays steady.
    bool const rows = std::fabs(side.outward.x) >= std::fabs(side.outward.y);
    double const across = rows ? side.outward.x : side.outward.y;
    double const lengthwise = rows ? side.along.y : side.along.x;
    // A side of no length has a zero `along` and gives no points.
    if (!(std::fabs(lengthwise) > 0.0))
        return points;
    int const sign = across > 0.0 ? 1 : -1;
    long const limit = rows ? planes.width : planes.height;
    // Each line's samples, one `stride` apart across it: read for every
    // side of every print, the line's start and stride are taken once.
    std::ptrdiff_t const stride = rows ? 1 : std::ptrdiff_t(planes.width);
    std::ptrdiff_t const lineStart = rows ? std::ptrdiff_t(planes.width) : 1;
    // Beyond the scan counts as paper, deviation 0, so a print's edge near the border still steps
    // down.
    auto const deviation = [&](std::uint8_t const* onLine, long at) {
        if (at < 0 || at >= limit)
            return 0;
        return int(onLine[at * stride]);
    };
    long const offProbe = std::max(1L, NearestSample(probe));
    double const first = rows ? side.a.y + gap * side.along.y : side.a.x + gap * side.along.x;
    double const last = rows ? side.a.y + (side.length - gap) * side.along.y
                             : side.a.x + (side.length - gap) * side.along.x;
    long const from = long(std::ceil(std::min(first, last)));
    long const to = long(std::floor(std::max(first, last)));
    for (long line = std::max(0L, from); line <= std::min(to, long(rows ? planes.height : planes.width) - 1);
         ++line) {
        // Where the side crosses this line.
        double const u = (double(line) - (rows ? side.a.y : side.a.x)) / lengthwise;
        double const centre = rows ? side.a.x + u * side.along.x : side.a.y + u * side.along.y;
        long const low = std::max(0L, long(std::floor(centre - deepest)));
        long const high = std::min(limit - 1, long(std::ceil(centre + deepest)));
        std::uint8_t const* const edgeLine = planes.edges + line * lineStart;
        std::uint8_t const* const deviationLine = planes.deviation + line * lineStart;
        int strongest = 0;
        long at = -1;
        for (long x = low; x <= high; ++x) {
            if (edgeLine[x * stride] != 255)
                continue;
            int const step
                = deviation(deviationLine, x - sign * offProbe) - deviation(deviationLine, x + sign * offProbe);
            // Starting from 0, only a step down going outward counts; a line without one adds no
            // point.
            if (step > strongest) {
                strongest = step;
                at = x;
            }
        }
        if (at < 0)
            continue;
        double const half
            = 0.5 * (deviation(deviationLine, at - sign * offProbe) + deviation(deviationLine, at + sign * offProbe));
        double place = double(at);
        // With `sign` 1, `at` 40, `half` 50 and deviations 90, 70, 30 at 39 to 41, the second pair
        // crosses: 40 + 20 / 40 = 40.5. Where neither pair does, the whole sample stands.
        for (long x : {at - sign, at}) {
            double const in = deviation(deviationLine, x);
            double const out = deviation(deviationLine, x + sign);
            if (in >= half && out < half) {
                place = double(x) + sign * (in - half) / (in - out);
                break;
            }
        }
        PtVec2 const p = rows ? PtVec2 {place, double(line)} : PtVec2 {double(line), place};
        points.push_back(PtVec2 {side.Along(p), side.Across(p)});
    }
    // Read line by line, the points come in order along the side or in the
    // reverse order.
    auto const before = [](PtVec2 const& a, PtVec2 const& b) { return a.x < b.x; };
    if (std::adjacent_find(points.begin(), points.end(), [](PtVec2 const& a, PtVec2 const& b) { return a.x <= b.x; })
        == points.end())
        std::reverse(points.begin(), points.end());
    else if (!std::is_sorted(points.begin(), points.end(), before))
        std::sort(points.begin(), points.end(), before);
    return points;
}

bool ReachDeckleTips(SidePlanes const& planes, DeckleShape const& shape, double probe, double gap,
                     CropPhotos::RotatedFRectangle& rect)
{
    PtVec2 corners[4];
    double orientation = 1.0;
    if (!OutwardCorners(rect, corners, orientation))
        return false;
    PtVec2 moved[4] = {corners[0], corners[1], corners[2], corners[3]};
    bool any = false;
    for (int k = 0; k < 4; ++k) {
        RectangleSide const side = SideOf(corners, orientation, k);
        if (!(side.length > 2.0 * gap) || AlongBorder(planes, side.a, corners[(k + 1) % 4]))
            continue;
        EdgePoints const points = EdgeAlong(planes, side, shape.deepest, probe, gap);
        std::optional<double> const tips = DeckleTips(points, shape);
        if (!tips || *tips < 1.0)
            continue;
        // Both ends move by the same amount, so the side keeps its direction. A corner between two
        // moved sides takes both shifts, each sliding it along the other side's line.
        for (int j : {k, (k + 1) % 4}) {
            moved[j].x += *tips * side.outward.x;
            moved[j].y += *tips * side.outward.y;
        }
        any = true;
    }
    if (any)
        CropPhotos::PtVec2RectToRotatedFRectangle(moved, rect);
    return any;
}

} // namespace cropscan
