#include "CutEvidence.h"

#include "crop/PtVec2.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace cropscan {

namespace {

using CropPhotos::PtVec2;
using CropPhotos::RotatedFRectangle;

constexpr int kStretches = 8;
constexpr double kCovered = 0.75;
// How far across the cut an edge point may lie.
constexpr int kAcross = 2;

bool PrintSized(RotatedFRectangle const& r, double shortest, double longest)
{
    double width = 0.0;
    double height = 0.0;
    CropPhotos::RotatedFRectangleDims(r, width, height);
    double const small = std::min(std::fabs(width), std::fabs(height));
    double const large = std::max(std::fabs(width), std::fabs(height));
    return small >= shortest && large <= longest * small;
}

PtVec2 Centre(PtVec2 const (&q)[4])
{
    return PtVec2 {(q[0].x + q[1].x + q[2].x + q[3].x) / 4.0, (q[0].y + q[1].y + q[2].y + q[3].y) / 4.0};
}

} // namespace

bool PrintsMeet(SidePlanes const& planes, RotatedFRectangle const& a, RotatedFRectangle const& b, double shortest,
                double longest)
{
    if (!PrintSized(a, shortest, longest) || !PrintSized(b, shortest, longest))
        return false;
    PtVec2 qa[4];
    PtVec2 qb[4];
    CropPhotos::PtVec2RectFromRotatedFRectangle(a, qa);
    CropPhotos::PtVec2RectFromRotatedFRectangle(b, qb);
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

} // namespace cropscan
