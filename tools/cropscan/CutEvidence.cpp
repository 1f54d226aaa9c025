#include "CutEvidence.h"

#include "crop/PtVec2.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>
#include <vector>

namespace cropscan {

namespace {

using CropPhotos::PtVec2;
using CropPhotos::RotatedFRectangle;

constexpr int kStretches = 8;
constexpr double kCovered = 0.75;
// How far across the cut an edge point may lie.
constexpr int kAcross = 1;

bool PrintSized(RotatedFRectangle const& r, double shortest, double longest)
{
    double width = 0.0;
    double height = 0.0;
    CropPhotos::RotatedFRectangleDims(r, width, height);
    double const small = std::min(std::fabs(width), std::fabs(height));
    double const large = std::max(std::fabs(width), std::fabs(height));
    return small >= shortest && large <= longest * small;
}

// Whether both are a print's size; their corners.
bool PrintSizedPair(RotatedFRectangle const& a, RotatedFRectangle const& b, double shortest, double longest,
                    PtVec2 (&qa)[4], PtVec2 (&qb)[4])
{
    if (!PrintSized(a, shortest, longest) || !PrintSized(b, shortest, longest))
        return false;
    CropPhotos::PtVec2RectFromRotatedFRectangle(a, qa);
    CropPhotos::PtVec2RectFromRotatedFRectangle(b, qb);
    return true;
}

// A rectangle's corners and its sides from the first corner, to the second
// and to the last, with their lengths.
struct Sides {
    explicit Sides(RotatedFRectangle const& r)
    {
        CropPhotos::PtVec2RectFromRotatedFRectangle(r, q);
        CropPhotos::Minus(q[1], q[0], first);
        CropPhotos::Minus(q[3], q[0], second);
        a = CropPhotos::Norm(first);
        b = CropPhotos::Norm(second);
    }
    PtVec2 q[4];
    PtVec2 first;
    PtVec2 second;
    double a;
    double b;
};

PtVec2 Centre(PtVec2 const (&q)[4])
{
    return PtVec2 {(q[0].x + q[1].x + q[2].x + q[3].x) / 4.0, (q[0].y + q[1].y + q[2].y + q[3].y) / 4.0};
}

} // namespace

bool PrintsMeet(SidePlanes const& planes, RotatedFRectangle const& a, RotatedFRectangle const& b, double shortest,
                double longest)
{
    PtVec2 qa[4];
    PtVec2 qb[4];
    if (!PrintSizedPair(a, b, shortest, longest, qa, qb))
        return false;
    // The cut is the side of a nearest to b's middle.
    PtVec2 const other = Centre(qb);
    int cut = 0;
    double nearest = 1e300;
    for (int k = 0; k < 4; ++k) {
        PtVec2 const middle {(qa[k].x + qa[(k + 1) % 4].x) / 2.0, (qa[k].y + qa[(k + 1) % 4].y) / 2.0};
        PtVec2 d;
        CropPhotos::Minus(middle, other, d);
        if (double const distance = CropPhotos::Norm(d); distance < nearest) {
            nearest = distance;
            cut = k;
        }
    }
    PtVec2 const from = qa[cut];
    PtVec2 const to = qa[(cut + 1) % 4];
    PtVec2 d;
    CropPhotos::Minus(to, from, d);
    double const length = CropPhotos::Norm(d);
    if (!(length > 2.0 * kStretches))
        return false;
    PtVec2 const along {d.x / length, d.y / length};
    PtVec2 const across {along.y, -along.x};
    // Each eighth of the cut, its ends left aside (the prints' corners).
    int seen[kStretches] = {};
    int covered[kStretches] = {};
    double const margin = 0.03 * length;
    for (double t = margin; t <= length - margin; t += 1.0) {
        int const stretch = std::min(kStretches - 1, int(t / length * kStretches));
        ++seen[stretch];
        for (int o = -kAcross; o <= kAcross; ++o) {
            long const x = std::lround(from.x + t * along.x + o * across.x);
            long const y = std::lround(from.y + t * along.y + o * across.y);
            if (x >= 0 && y >= 0 && x < planes.width && y < planes.height
                && planes.edges[std::ptrdiff_t(y) * planes.width + x] == 255) {
                ++covered[stretch];
                break;
            }
        }
    }
    for (int s = 0; s < kStretches; ++s)
        if (seen[s] == 0 || covered[s] < kCovered * seen[s])
            return false;
    return true;
}

bool Pale(SidePlanes const& planes, RotatedFRectangle const& piece, double level, double share)
{
    Sides const sides(piece);
    auto const& [q, first, second, a, b] = sides;
    // Off the sides by their blur and the smoothing's, a grid of about a
    // hundred lines each way.
    constexpr double kInset = 3.0;
    if (!(a > 4.0 * kInset) || !(b > 4.0 * kInset))
        return false;
    double const step = std::max(1.0, std::min(a, b) / 100.0);
    int seen = 0;
    int pale = 0;
    for (double u = kInset; u <= a - kInset; u += step)
        for (double v = kInset; v <= b - kInset; v += step) {
            long const x = std::lround(q[0].x + u * first.x / a + v * second.x / b);
            long const y = std::lround(q[0].y + u * first.y / a + v * second.y / b);
            if (x < 0 || y < 0 || x >= planes.width || y >= planes.height)
                continue;
            ++seen;
            pale += planes.deviation[std::ptrdiff_t(y) * planes.width + x] <= level ? 1 : 0;
        }
    return seen > 0 && pale >= share * seen;
}

namespace {

// PrintsApart, the samples within `beyond` of the two about the middle of
// the gap read as well.
bool ApartBy(std::int32_t width, std::int32_t height, std::function<bool(long x, long y)> const& paperAt,
             RotatedFRectangle const& a, RotatedFRectangle const& b, double shortest, double longest, double beyond)
{
    PtVec2 qa[4];
    PtVec2 qb[4];
    if (!PrintSizedPair(a, b, shortest, longest, qa, qb))
        return false;
    // The sides' normal along which they lie furthest apart, and the gap
    // between them along it. Each fit lies on its print's blurred side, up
    // to a sample or two out into the gap. Two prints turned apart by more
    // than the half degree a print's pieces lean by leave a wedge of paper
    // between them, and at its narrow end their fits may cross with paper
    // between the prints along the rest: the gap is read there too where
    // they cross by a sample, or by as much as the wedge opens along a
    // quarter of the stretch where they lie across from each other (the
    // fits then cross along that quarter at most, and the reading below
    // still finds paper along the rest, or not). A fit drawn over onto its
    // neighbour's side lies parallel to it, and is not.
    struct Extent {
        double low = 1e300;
        double high = -1e300;
    };
    auto extent = [](PtVec2 const (&q)[4], PtVec2 const& axis) {
        Extent e;
        for (PtVec2 const& p : q) {
            double const at = CropPhotos::InnerProduct(p, axis);
            e.low = std::min(e.low, at);
            e.high = std::max(e.high, at);
        }
        return e;
    };
    double const lean = std::remainder(
        CropPhotos::RotatedFRectangleAngleInDegrees(a) - CropPhotos::RotatedFRectangleAngleInDegrees(b), 90.0);
    bool const wedge = std::fabs(lean) > 0.5;
    PtVec2 normal {};
    double gapFrom = 1e300;
    double gapTo = 0.0;
    for (PtVec2 const* q : {qa, qb})
        for (int k = 0; k < 2; ++k) {
            PtVec2 d;
            CropPhotos::Minus(q[k + 1], q[k], d);
            double const length = CropPhotos::Norm(d);
            if (!(length > 0.0))
                return false;
            PtVec2 const axis {-d.y / length, d.x / length};
            Extent const ea = extent(qa, axis);
            Extent const eb = extent(qb, axis);
            double const from = std::min(ea.high, eb.high);
            double const to = std::max(ea.low, eb.low);
            if (to - from > gapTo - gapFrom) {
                normal = axis;
                gapFrom = from;
                gapTo = to;
            }
        }
    // Along the middle of the gap, where both lie across from it, the ends
    // (the prints' corners) left aside. Two prints turned apart leave a
    // wedge of paper between them, and a line halfway between their nearest
    // corners runs along one print's blurred side at the wedge's wide end:
    // the middle is taken at each place along, halfway between where the
    // line across the gap there leaves one print and meets the other.
    PtVec2 const along {-normal.y, normal.x};
    Extent const ea = extent(qa, along);
    Extent const eb = extent(qb, along);
    // Which of the two lies first across the gap.
    bool const aFirst = extent(qa, normal).high <= extent(qb, normal).high;
    double const first = std::max(ea.low, eb.low);
    double const last = std::min(ea.high, eb.high);
    double const margin = 0.03 * (last - first);
    double const opening = wedge ? (last - first) * std::tan(std::fabs(lean) * std::numbers::pi / 180.0) : 0.0;
    if (!(gapTo - gapFrom > -std::max(wedge ? 1.0 : 0.0, opening / 4.0)))
        return false;
    // Where the line across at `t` along crosses the sides of q: the least
    // and the greatest place across.
    auto across = [&](PtVec2 const (&q)[4], double t) {
        Extent e;
        for (int k = 0; k < 4; ++k) {
            PtVec2 const& p = q[k];
            PtVec2 const& r = q[(k + 1) % 4];
            double const tp = CropPhotos::InnerProduct(p, along), tr = CropPhotos::InnerProduct(r, along);
            if ((t < tp && t < tr) || (t > tp && t > tr) || tp == tr)
                continue;
            double const up = CropPhotos::InnerProduct(p, normal), ur = CropPhotos::InnerProduct(r, normal);
            double const u = up + (t - tp) * (ur - up) / (tr - tp);
            e.low = std::min(e.low, u);
            e.high = std::max(e.high, u);
        }
        return e;
    };
    // The places along, counted first: the reading stops as soon as its
    // outcome is plain, three in four of them paper, or more than one in
    // four read and not paper (a place off the scan counts for neither).
    int places = 0;
    for (double t = first + margin; t <= last - margin; t += 1.0)
        ++places;
    int seen = 0;
    int paper = 0;
    for (double t = first + margin; t <= last - margin; t += 1.0) {
        Extent const atA = across(qa, t);
        Extent const atB = across(qb, t);
        if (!(atA.low <= atA.high) || !(atB.low <= atB.high))
            continue;
        double const middle = aFirst ? (atA.high + atB.low) / 2.0 : (atB.high + atA.low) / 2.0;
        // The middle falls between two samples across the gap. Where the
        // gap is a sample or two wide one of them lies on a print's
        // blurred side, which of the two depends on how far each print
        // stands off the paper, not on where the middle falls: the place
        // is paper where either of them is (or any within `beyond`).
        bool within = false;
        bool paperHere = false;
        for (double off = -0.5 - beyond; off <= 0.5 + beyond; off += 1.0) {
            long const x = std::lround((middle + off) * normal.x + t * along.x);
            long const y = std::lround((middle + off) * normal.y + t * along.y);
            if (x < 0 || y < 0 || x >= width || y >= height)
                continue;
            within = true;
            paperHere = paperHere || paperAt(x, y);
        }
        seen += within ? 1 : 0;
        paper += paperHere ? 1 : 0;
        if (4 * paper >= 3 * places)
            return true;
        if (4 * (seen - paper) > places)
            return false;
    }
    return seen > 0 && 4 * paper >= 3 * seen;
}

} // namespace

bool PrintsApart(SidePlanes const& planes, RotatedFRectangle const& a, RotatedFRectangle const& b, double shortest,
                 double longest, double level)
{
    return ApartBy(
        planes.width, planes.height,
        [&](long x, long y) { return planes.deviation[std::ptrdiff_t(y) * planes.width + x] < level; }, a, b,
        shortest, longest, 0.0);
}

bool PrintsApart(std::int32_t width, std::int32_t height, std::function<bool(long x, long y)> const& paperAt,
                 RotatedFRectangle const& a, RotatedFRectangle const& b, double shortest, double longest)
{
    // A print whose own side is faint (a pale frame) is fitted to its
    // neighbour's stronger side a few samples past its own, as the
    // outermost line along it: the middle between the fitted sides then
    // falls on the neighbour's blurred side, a sample or two short of the
    // gap's paper, which is read a sample further out on either side.
    return ApartBy(width, height, paperAt, a, b, shortest, longest, 1.0);
}

} // namespace cropscan

namespace cropscan {

bool MayHoldCut(SidePlanes const& planes, RotatedFRectangle const& photo, double shortest)
{
    Sides const sides(photo);
    auto const& [q, first, second, a, b] = sides;
    double const longer = std::max(a, b);
    double const shorter = std::min(a, b);
    if (!(longer >= 2.0 * shortest) || !(shorter > 0.0))
        return false;
    // The long axis from q0 (or q1) and the axis across it, into the print.
    PtVec2 const along = a >= b ? PtVec2 {first.x / a, first.y / a} : PtVec2 {second.x / b, second.y / b};
    PtVec2 const origin = a >= b ? q[0] : q[1];
    PtVec2 const across = a >= b ? PtVec2 {second.x / b, second.y / b} : PtVec2 {-first.x / a, -first.y / a};
    // Edge points inside the print, by their place along the long axis.
    std::vector<double> bins(std::size_t(longer) + 2, 0.0);
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    CornerBounds(q, x0, y0, x1, y1);
    long const top = std::max(0L, long(std::ceil(y0)));
    long const bottom = std::min(long(planes.height) - 1, long(std::floor(y1)));
    long const left = std::max(0L, long(std::ceil(x0)));
    long const right = std::min(long(planes.width) - 1, long(std::floor(x1)));
    for (long y = top; y <= bottom && left <= right; ++y) {
        std::uint8_t const* const row = planes.edges + std::ptrdiff_t(y) * planes.width;
        std::uint8_t const* const end = row + right + 1;
        // Edge points are few: the row is searched for them, not walked.
        auto next = [end](std::uint8_t const* from) {
            return static_cast<std::uint8_t const*>(std::memchr(from, 255, std::size_t(end - from)));
        };
        for (std::uint8_t const* at = next(row + left); at != nullptr; at = at + 1 < end ? next(at + 1) : nullptr) {
            long const x = long(at - row);
            double const dx = double(x) - origin.x;
            double const dy = double(y) - origin.y;
            double const u = dx * along.x + dy * along.y;
            double const v = dx * across.x + dy * across.y;
            if (u < shortest || u > longer - shortest || v < 0.0 || v > shorter)
                continue;
            bins[std::size_t(u)] += 1.0;
        }
    }
    // Five bins: the pieces may lean by half a degree against each other.
    double run = 0.0;
    for (std::size_t j = 0; j < bins.size(); ++j) {
        run += bins[j] - (j >= 5 ? bins[j - 5] : 0.0);
        if (run >= 0.5 * shorter)
            return true;
    }
    return false;
}

} // namespace cropscan
