/*
 * Geometry on turned rectangles: building them, their areas, what two of them share, the gap
 * between them, and their trimming to a page. SharedPart is the core, clipping one rectangle by
 * the other into a convex polygon. OverlapArea measures that polygon for IntersectionOverUnion,
 * while OnPage fits a new rectangle around it. Clipping relies on both polygons having positive
 * signed area, which Polygon ensures, so callers may pass corners in either cyclic direction.
 */
#include "RectangleOverlap.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace cropcorpus {

namespace {

using CropPhotos::FPoint;
using CropPhotos::RotatedFRectangle;

// The shoelace sum; its sign tells which way the corners run, which Polygon uses and the area
// functions discard.
double SignedArea(std::vector<FPoint> const& polygon)
{
    double twice = 0.0;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        FPoint const& a = polygon[i];
        FPoint const& b = polygon[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

// The corners counter-clockwise (in a y-up sense: positive signed area).
std::vector<FPoint> Polygon(RotatedFRectangle const& r)
{
    std::vector<FPoint> polygon {r.p0, r.p1, r.p2, r.p3};
    if (SignedArea(polygon) < 0.0)
        std::swap(polygon[1], polygon[3]);
    return polygon;
}

// Which side of the directed line a -> b the point lies on: positive on the
// left, the inside of a positively oriented polygon.
double Side(FPoint const& a, FPoint const& b, FPoint const& p)
{
    // Left undivided by the side's length, so this is no true distance; clipping needs just its
    // sign and the ratio of two values for the same line.
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// The distance from p to the segment a b.
double ToSegment(FPoint const& p, FPoint const& a, FPoint const& b)
{
    double const dx = b.x - a.x;
    double const dy = b.y - a.y;
    double const length = dx * dx + dy * dy;
    // `length` is the squared length, which makes t a fraction of the segment. Clamping keeps the
    // nearest point between the ends, and a segment of no length is treated as the point a.
    double const t = length > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

} // namespace

RotatedFRectangle TurnedRectangle(double centreX, double centreY, double width, double height, double degrees)
{
    double const radians = degrees * 3.14159265358979323846 / 180.0;
    double const c = std::cos(radians);
    double const s = std::sin(radians);
    // With y down, positive degrees turn clockwise on the screen: at 90 degrees the top-left
    // corner (-2, -1) of a 4 by 2 rectangle about the origin goes to (1, -2).
    auto corner = [&](double u, double v) { return FPoint {centreX + u * c - v * s, centreY + u * s + v * c}; };
    return RotatedFRectangle {corner(-width / 2, -height / 2), corner(width / 2, -height / 2),
        corner(width / 2, height / 2), corner(-width / 2, height / 2)};
}

double Area(RotatedFRectangle const& r) { return std::fabs(SignedArea({r.p0, r.p1, r.p2, r.p3})); }

std::vector<FPoint> SharedPart(RotatedFRectangle const& a, RotatedFRectangle const& b)
{
    // Sutherland-Hodgman: a's polygon clipped by each side of b in turn.
    std::vector<FPoint> polygon = Polygon(a);
    std::vector<FPoint> const clip = Polygon(b);
    for (std::size_t i = 0; i < clip.size() && !polygon.empty(); ++i) {
        FPoint const& from = clip[i];
        FPoint const& to = clip[(i + 1) % clip.size()];
        std::vector<FPoint> kept;
        for (std::size_t j = 0, n = polygon.size(); j < n; ++j) {
            FPoint const& p = polygon[j];
            FPoint const& q = polygon[(j + 1) % n];
            double const sp = Side(from, to, p);
            double const sq = Side(from, to, q);
            if (sp >= 0.0)
                kept.push_back(p);
            if ((sp >= 0.0) != (sq >= 0.0)) {
                // Where the edge crosses the line: sp = 3 and sq = -1 give t = 0.75. The two
                // values lie on different sides of the test, so their difference is not zero.
                double const t = sp / (sp - sq);
                kept.push_back(FPoint {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
            }
        }
        // The next side clips what this one left; once nothing is left the outer loop ends.
        polygon.swap(kept);
    }
    return polygon;
}

double OverlapArea(RotatedFRectangle const& a, RotatedFRectangle const& b)
{
    std::vector<FPoint> const polygon = SharedPart(a, b);
    return polygon.size() < 3 ? 0.0 : std::fabs(SignedArea(polygon));
}

double Gap(RotatedFRectangle const& a, RotatedFRectangle const& b)
{
    FPoint const qa[4] = {a.p0, a.p1, a.p2, a.p3};
    FPoint const qb[4] = {b.p0, b.p1, b.p2, b.p3};
    // Two convex shapes that overlap have no side either of whose normals
    // parts them.
    bool parted = false;
    for (FPoint const* q : {qa, qb})
        for (int k = 0; k < 2 && !parted; ++k) {
            // Opposite sides are parallel, so two neighbouring sides of each rectangle supply all
            // the directions to test. The normal's length does not matter, as both rectangles are
            // projected on the same one.
            double const nx = q[k].y - q[k + 1].y;
            double const ny = q[k + 1].x - q[k].x;
            double lowA = 1e300, highA = -1e300, lowB = 1e300, highB = -1e300;
            for (int i = 0; i < 4; ++i) {
                lowA = std::min(lowA, qa[i].x * nx + qa[i].y * ny);
                highA = std::max(highA, qa[i].x * nx + qa[i].y * ny);
                lowB = std::min(lowB, qb[i].x * nx + qb[i].y * ny);
                highB = std::max(highB, qb[i].x * nx + qb[i].y * ny);
            }
            // Rectangles that merely touch count as parted here; the distance search below then
            // yields their gap of zero.
            parted = highA <= lowB || highB <= lowA;
        }
    if (!parted)
        return 0.0;
    // Apart, they come closest at a corner of one.
    double gap = 1e300;
    // Both directions are needed, since the closest corner may belong to either rectangle.
    for (auto const& [from, to] : {std::pair {qa, qb}, std::pair {qb, qa}})
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 4; ++k)
                gap = std::min(gap, ToSegment(from[i], to[k], to[(k + 1) % 4]));
    return gap;
}

RotatedFRectangle OnPage(RotatedFRectangle const& r, int width, int height)
{
    // Samples sit at whole coordinates, so a page 100 samples wide reaches from 0 to 99, not to
    // 100.
    RotatedFRectangle const page {{0.0, 0.0}, {width - 1.0, 0.0}, {width - 1.0, height - 1.0}, {0.0, height - 1.0}};
    std::vector<FPoint> const part = SharedPart(r, page);
    double const along = std::hypot(r.p1.x - r.p0.x, r.p1.y - r.p0.y);
    double const across = std::hypot(r.p3.x - r.p0.x, r.p3.y - r.p0.y);
    // A print with no area on the page, or with a side of no length, comes back unchanged; this
    // also guards the divisions below.
    if (part.size() < 3 || !(along > 0.0) || !(across > 0.0))
        return r;
    // Coordinates along the sides from p0 towards p1 and towards p3.
    FPoint const u {(r.p1.x - r.p0.x) / along, (r.p1.y - r.p0.y) / along};
    FPoint const v {(r.p3.x - r.p0.x) / across, (r.p3.y - r.p0.y) / across};
    double low[2] = {1e300, 1e300};
    double high[2] = {-1e300, -1e300};
    for (FPoint const& p : part) {
        // Projecting on the print's own sides keeps its turn. An upright print from x = -10 to 50
        // on a wider page has its shared part at 10 to 60 along u, which becomes x = 0 to 50 again
        // below.
        double const at[2] = {(p.x - r.p0.x) * u.x + (p.y - r.p0.y) * u.y, (p.x - r.p0.x) * v.x + (p.y - r.p0.y) * v.y};
        for (int k = 0; k < 2; ++k) {
            low[k] = std::min(low[k], at[k]);
            high[k] = std::max(high[k], at[k]);
        }
    }
    auto corner = [&](double a, double b) { return FPoint {r.p0.x + a * u.x + b * v.x, r.p0.y + a * u.y + b * v.y}; };
    return RotatedFRectangle {corner(low[0], low[1]), corner(high[0], low[1]), corner(high[0], high[1]), corner(low[0], high[1])};
}

double IntersectionOverUnion(RotatedFRectangle const& a, RotatedFRectangle const& b)
{
    double const shared = OverlapArea(a, b);
    // The shared area is in both areas, so it is taken off once: two 10 by 10 squares sharing 50
    // give 50 / 150, a third.
    double const joined = Area(a) + Area(b) - shared;
    return joined > 0.0 ? shared / joined : 0.0;
}

} // namespace cropcorpus
