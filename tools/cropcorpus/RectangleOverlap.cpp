#include "RectangleOverlap.h"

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

double OverlapArea(RotatedFRectangle const& a, RotatedFRectangle const& b)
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
    return polygon.size() < 3 ? 0.0 : std::fabs(SignedArea(polygon));
}

double IntersectionOverUnion(RotatedFRectangle const& a, RotatedFRectangle const& b)
{
    double const shared = OverlapArea(a, b);
    double const joined = Area(a) + Area(b) - shared;
    return joined > 0.0 ? shared / joined : 0.0;
}

} // namespace cropcorpus
