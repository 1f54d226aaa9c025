#include "RectangleOverlap.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cropcorpus {

namespace {

using CropPhotos::FPoint;
using CropPhotos::RotatedFRectangle;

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
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

} // namespace

RotatedFRectangle TurnedRectangle(double centreX, double centreY, double width, double height, double degrees)
{
    double const radians = degrees * 3.14159265358979323846 / 180.0;
    double const c = std::cos(radians);
    double const s = std::sin(radians);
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
                double const t = sp / (sp - sq);
                kept.push_back(FPoint {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
            }
        }
        polygon.swap(kept);
    }
    return polygon;
}

double OverlapArea(RotatedFRectangle const& a, RotatedFRectangle const& b)
{
    std::vector<FPoint> const polygon = SharedPart(a, b);
    return polygon.size() < 3 ? 0.0 : std::fabs(SignedArea(polygon));
}

RotatedFRectangle OnPage(RotatedFRectangle const& r, int width, int height)
{
    RotatedFRectangle const page {{0.0, 0.0}, {width - 1.0, 0.0}, {width - 1.0, height - 1.0}, {0.0, height - 1.0}};
    std::vector<FPoint> const part = SharedPart(r, page);
    double const along = std::hypot(r.p1.x - r.p0.x, r.p1.y - r.p0.y);
    double const across = std::hypot(r.p3.x - r.p0.x, r.p3.y - r.p0.y);
    if (part.size() < 3 || !(along > 0.0) || !(across > 0.0))
        return r;
    // Coordinates along the sides from p0 towards p1 and towards p3.
    FPoint const u {(r.p1.x - r.p0.x) / along, (r.p1.y - r.p0.y) / along};
    FPoint const v {(r.p3.x - r.p0.x) / across, (r.p3.y - r.p0.y) / across};
    double low[2] = {1e300, 1e300};
    double high[2] = {-1e300, -1e300};
    for (FPoint const& p : part) {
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
    double const joined = Area(a) + Area(b) - shared;
    return joined > 0.0 ? shared / joined : 0.0;
}

} // namespace cropcorpus
