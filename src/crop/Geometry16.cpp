/*
 * Does small arithmetic on 16-bit points and rectangles, changing the caller's structs in place
 * through pointers it does not test for null. Sums and differences are formed in wider integers or
 * doubles and cut back to 16 bits when stored. No state is kept between calls.
 */
#include "crop/Geometry16.h"

#include <algorithm>
#include <cmath>

namespace CropPhotos {

namespace {

// Sides that end this close inside the scan are taken to run off it.
constexpr int kScannerBorderSnap = 12;

} // namespace

void setPoint(Point_* p, short h, short v)
{
    p->v = v;
    p->h = h;
}

double distanceSquared(Point_ a, Point_ b)
{
    // Widened before squaring, since 65535 squared does not fit a 32-bit int.
    std::int64_t const dv = std::int64_t(a.v) - b.v;
    std::int64_t const dh = std::int64_t(a.h) - b.h;
    return double(dv * dv + dh * dh);
}

void rotatePoint(Point_* p, double theta, Point_* c)
{
    double const cosine = std::cos(theta);
    double const sine = std::sin(theta);
    double const dh = double(p->h - c->h);
    double const dv = double(p->v - c->v);
    double const offsetH = dh * cosine + dv * sine;
    double const offsetV = dv * cosine - dh * sine;
    // Tested before either coordinate is written, so p is never half turned, and a non-finite
    // value never reaches the conversion to int.
    if (!std::isfinite(offsetH) || !std::isfinite(offsetV))
        return;
    // The offsets are at most 2^17 in size; the sums wrap into 16 bits.
    p->h = std::int16_t(c->h + int(offsetH));
    p->v = std::int16_t(c->v + int(offsetV));
}

void trimRectangle(Rectangle_* r, Rectangle_* bounds)
{
    // Without an overlap r ends up inverted: rows 0 to 10 trimmed to 20 to 30 give top 20 and
    // bottom 10.
    r->top = std::max(r->top, bounds->top);
    r->left = std::max(r->left, bounds->left);
    r->bottom = std::min(r->bottom, bounds->bottom);
    r->right = std::min(r->right, bounds->right);
}

short widthOfRectangle(Rectangle_* r) { return short(r->right - r->left + 1); }

short heightOfRectangle(Rectangle_* r) { return short(r->bottom - r->top + 1); }

void findCenterOfRotatedRectangle(RotatedRectangle* r, Point_* c)
{
    int const sumH = r->p0.h + r->p1.h + r->p2.h + r->p3.h;
    int const sumV = r->p0.v + r->p1.v + r->p2.v + r->p3.v;
    // Corner h values 0, 10, 11 and 1 sum to 22, so 5.5 + 0.5 gives 6.
    c->h = std::int16_t(int(sumH * 0.25 + 0.5));
    c->v = std::int16_t(int(sumV * 0.25 + 0.5));
}

void shiftRectangle(RotatedRectangle* r, short dh, short dv)
{
    for (Point_* p : {&r->p0, &r->p1, &r->p2, &r->p3}) {
        p->h = std::int16_t(p->h + dh);
        p->v = std::int16_t(p->v + dv);
    }
}

void extendEdgePointsToIncludeScannerBorder(RotatedRectangle* r, Rectangle_* scan)
{
    auto snaps = [](int first, int second) {
        // The second corner may lie outside the scan: with scan.left 0, h values 5 and -3 both
        // become 0. Each of the four tests below uses its own pair of coordinates, so their order
        // does not matter.
        return first >= 1 && first <= kScannerBorderSnap && second <= kScannerBorderSnap;
    };
    if (snaps(r->p0.h - scan->left, r->p3.h - scan->left))
        r->p0.h = r->p3.h = scan->left;
    if (snaps(r->p0.v - scan->top, r->p1.v - scan->top))
        r->p0.v = r->p1.v = scan->top;
    if (snaps(scan->right - r->p1.h, scan->right - r->p2.h))
        r->p1.h = r->p2.h = std::int16_t(scan->right - 1);
    if (snaps(scan->bottom - r->p2.v, scan->bottom - r->p3.v))
        r->p2.v = r->p3.v = std::int16_t(scan->bottom - 1);
}

// Negating as unsigned avoids signed overflow at the most negative int.
int myabs(int x) { return x > 0 ? x : int(0u - unsigned(x)); }

bool PatentNoticeP223() { return true; }

} // namespace CropPhotos
