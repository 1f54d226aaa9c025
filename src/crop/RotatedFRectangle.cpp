/*
 * Measures and moves photo rectangles held as four free corners. The angle comes from the bottom
 * side alone; the dimensions, area, aspect ratio, size test and snapping of small turns all build
 * on it, so a change to its sign convention reaches each of them. Growing and the two plain side
 * lengths start from the top and left sides instead, which agrees with the other measures only
 * while the corners form a true rectangle.
 */
#include "crop/RotatedFRectangle.h"

#include "crop/CropDiagnostics.h"
#include "crop/CropNumeric.h"
#include "crop/IRect32.h"
#include "crop/IntWindow.h"
#include "crop/PhotoConstraints.h"

#include <algorithm>
#include <cmath>

namespace CropPhotos {

namespace {

// Rotations below this many degrees, either way, are taken for none.
constexpr double kSmallRotationDegrees = 3.0;

FPoint Difference(FPoint const& a, FPoint const& b) { return FPoint {a.x - b.x, a.y - b.y}; }

double Length(FPoint const& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

} // namespace

double RotatedFRectangleAngleInRadians(RotatedFRectangle const& r)
{
    // As y grows downwards, a positive angle means that p2 lies lower than p3.
    return std::atan2(r.p2.y - r.p3.y, r.p2.x - r.p3.x);
}

double RotatedFRectangleAngleInDegrees(RotatedFRectangle const& r)
{
    return RotatedFRectangleAngleInRadians(r) * detail::kDegreesPerRadian;
}

void RotatedFRectangleDims(RotatedFRectangle const& r, double& width, double& height)
{
    double const theta = RotatedFRectangleAngleInRadians(r);
    double const cosine = std::cos(theta);
    double const sine = std::sin(theta);
    FPoint const bottom = Difference(r.p2, r.p3);
    FPoint const right = Difference(r.p2, r.p1);
    // A bottom side of (4, 3) has cosine 0.8 and sine 0.6, so the width is 3.2 + 1.8 = 5. The
    // height is only the part of the right side square to the bottom, less than its length in a
    // skewed quadrilateral.
    width = std::fabs(bottom.x * cosine + bottom.y * sine);
    height = std::fabs(-right.x * sine + right.y * cosine);
}

double RotatedFRectangleArea(RotatedFRectangle const& r)
{
    double width = 0.0;
    double height = 0.0;
    RotatedFRectangleDims(r, width, height);
    return std::fabs(width) * std::fabs(height);
}

namespace {

// The longer over the shorter of two side lengths; 1.0 when the shorter is
// not positive.
double AspectOf(double width, double height)
{
    double const shorter = std::min(std::fabs(width), std::fabs(height));
    double const longer = std::max(std::fabs(width), std::fabs(height));
    return shorter > 0.0 ? longer / shorter : 1.0;
}

} // namespace

double RotatedFRectangleAspectRatio(RotatedFRectangle const& r)
{
    double width = 0.0;
    double height = 0.0;
    RotatedFRectangleDims(r, width, height);
    return AspectOf(width, height);
}

void RotatedFRectangleInnerAlignedToXY(RotatedFRectangle const& r, RotatedFRectangle& out)
{
    // The four border lines are copied out before out is written, which is what lets
    // ForceSmallRotationToZeroRotation pass r as both arguments.
    double left, top, right, bottom;
    // The sign tells which corner of each side lies further in. Corners (0, 5), (100, 0), (102.5,
    // 50), (2.5, 55) have a negative angle and give left 2.5, top 5, right 100, bottom 50.
    if (RotatedFRectangleAngleInRadians(r) <= 0.0) {
        left = r.p3.x;
        top = r.p0.y;
        right = r.p1.x;
        bottom = r.p2.y;
    } else {
        left = r.p0.x;
        top = r.p1.y;
        right = r.p2.x;
        bottom = r.p3.y;
    }
    out = RotatedFRectangle {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

void ForceSmallRotationToZeroRotation(RotatedFRectangle& r)
{
    if (std::fabs(RotatedFRectangleAngleInDegrees(r)) < kSmallRotationDegrees)
        RotatedFRectangleInnerAlignedToXY(r, r);
}

void RotatedFRectangleTranslate(RotatedFRectangle& r, FPoint const& d)
{
    for (FPoint* corner : {&r.p0, &r.p1, &r.p2, &r.p3}) {
        corner->x += d.x;
        corner->y += d.y;
    }
}

void RotatedFRectangleScanlinePixels(RotatedFRectangle const& r, int y, int& xFirst, int& xLast)
{
    xFirst = -1;
    xLast = -1;
    FPoint const corners[4] = {r.p0, r.p1, r.p2, r.p3};
    int crossings = 0;
    double smallest = 0.0;
    double largest = 0.0;
    for (int side = 0; side < 4; ++side) {
        FPoint const& a = corners[side];
        FPoint const& b = corners[(side + 1) % 4];
        // A level side would divide by zero below; its ends are still met through the neighbouring
        // sides.
        if (a.y == b.y)
            continue;
        double const t = (double(y) - a.y) / (b.y - a.y);
        // Written as a negation so that a NaN t is dropped too. Both ends count, so a row through
        // a corner may meet it twice, which leaves the smallest and largest unchanged.
        if (!(t >= 0.0 && t <= 1.0))
            continue;
        double const x = a.x + t * (b.x - a.x);
        if (!std::isfinite(x))
            continue;
        smallest = crossings == 0 ? x : std::min(smallest, x);
        largest = crossings == 0 ? x : std::max(largest, x);
        ++crossings;
    }
    if (crossings >= 2) {
        // Crossings at 10.3 and 20.6 give 9 to 22. The span is not clipped to an image, and a
        // crossing at 0.4 gives an xFirst of -1 as well, so that value alone does not mean an
        // empty row.
        xFirst = detail::SaturatedFromDouble(std::floor(smallest) - 1.0);
        xLast = detail::SaturatedFromDouble(std::ceil(largest) + 1.0);
    }
}

void ComputeClearPhotoBounds(RotatedFRectangle const& r, IntWindow const& window, IRect32 const& limit,
                             IRect32& out)
{
    IRect32 area;
    // The window's last column and row are inclusive but the rectangle's right and bottom are not,
    // hence the 1, added in 64 bits so that it cannot overflow.
    GeomSetIRect32(area, window.x0, window.y0, detail::Saturated(std::int64_t(window.x1) + 1),
                   detail::Saturated(std::int64_t(window.y1) + 1));
    FPoint const corners[4] = {r.p0, r.p1, r.p2, r.p3};
    IRect32 box;
    if (detail::CoveringRect(corners, box))
        GeomUnionRects(area, box, area);
    GeomOverlapRects(area, limit, out);
}

void growRotatedFRectangle(RotatedFRectangle& r, double a, double b)
{
    double const width = Length(Difference(r.p1, r.p0));
    double const height = Length(Difference(r.p3, r.p0));
    // Keeps zero lengths out of the divisions below; the negation also turns away NaN.
    if (!(width > 0.0 && height > 0.0 && width + b > 0.0 && height + a > 0.0))
        return;
    FPoint const along = Difference(r.p1, r.p0);
    FPoint const across = Difference(r.p2, r.p1);
    FPoint const u {along.x / width, along.y / width};
    FPoint const v {across.x / height, across.y / height};
    auto move = [&](FPoint& p, double su, double sv) {
        p.x += su * u.x + sv * v.x;
        p.y += su * u.y + sv * v.y;
    };
    // Each side moves by the full amount, so b = 2 and a = 1 turn a 10 by 4 rectangle into 14 by
    // 6.
    move(r.p0, -b, -a);
    move(r.p1, b, -a);
    move(r.p2, b, a);
    move(r.p3, -b, a);
}

double widthOfRotatedFRectangle(RotatedFRectangle const& r) { return Length(Difference(r.p1, r.p0)); }

double heightOfRotatedFRectangle(RotatedFRectangle const& r) { return Length(Difference(r.p3, r.p0)); }

void GenPrintfRotatedFRectangle(char const* name, RotatedFRectangle const& r)
{
    GenPrintf("%s = [%lf %lf; %lf %lf; %lf %lf; %lf %lf];\n", name, r.p0.x, r.p0.y, r.p1.x, r.p1.y, r.p2.x, r.p2.y,
              r.p3.x, r.p3.y);
}

bool AcceptPhotoByDimensions(RotatedFRectangle const& r, PhotoConstraints const& constraints)
{
    double width = 0.0;
    double height = 0.0;
    RotatedFRectangleDims(r, width, height);
    double const area = std::fabs(width) * std::fabs(height);
    // A rectangle without a positive shorter side has aspect 1.0, so it is left to the area test
    // to turn it down.
    return AspectOf(width, height) <= constraints.maxAspect && area >= constraints.minArea;
}

void setFPoint(FPoint* p, double x, double y)
{
    p->x = x;
    p->y = y;
}

double distanceBetweenFPoints(FPoint const& a, FPoint const& b)
{
    double const dx = a.x - b.x;
    double const dy = a.y - b.y;
    double const squared = dx * dx + dy * dy;
    return squared > 0.0 ? std::sqrt(squared) : 0.0;
}

double distanceOfFPointFromLineSegment(FPoint const& p, FPoint const& a, FPoint const& b)
{
    // Measured from the midpoint of a and b, then by Pythagoras: for p (3, 4), a (0, 0), b (10,
    // 0), d is (-2, 4), along is -2 and the distance is sqrt(20 - 4) = 4. When a equals b, the
    // line is taken as horizontal.
    FPoint const d {p.x - (a.x + b.x) / 2.0, p.y - (a.y + b.y) / 2.0};
    FPoint const line = Difference(b, a);
    double const length = Length(line);
    FPoint const u = length > 0.0 ? FPoint {line.x / length, line.y / length} : FPoint {1.0, 0.0};
    double const along = d.x * u.x + d.y * u.y;
    double const squared = d.x * d.x + d.y * d.y - along * along;
    // Rounding can leave a point on the line slightly below zero, where sqrt would give NaN.
    return squared > 0.0 ? std::sqrt(squared) : 0.0;
}

void rotateFPoint(FPoint* p, double theta, FPoint* c) { rotateFPoint(p, std::cos(theta), std::sin(theta), c); }

void rotateFPoint(FPoint* p, double cosTheta, double sinTheta, FPoint* c)
{
    // Both offsets are taken before p changes, since y needs the old x. Turning a rectangle's
    // corners by its own angle levels its bottom side.
    double const dx = p->x - c->x;
    double const dy = p->y - c->y;
    p->x = c->x + dx * cosTheta + dy * sinTheta;
    p->y = c->y - dx * sinTheta + dy * cosTheta;
}

} // namespace CropPhotos
