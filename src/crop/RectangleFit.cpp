#include "crop/RectangleFit.h"

#include "crop/PtVec2.h"

#include <algorithm>
#include <cmath>

namespace CropPhotos {

namespace {

// Half the sum of the cross products of consecutive corners: positive for
// the corners' usual order on the image (clockwise, y down).
double ShoelaceArea(PtVec2 const corners[4])
{
    double twice = 0.0;
    for (int k = 0; k < 4; ++k) {
        PtVec2 const& a = corners[k];
        PtVec2 const& b = corners[(k + 1) % 4];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5 * twice;
}

// The candidate of side k: a rectangle whose top runs along side k's
// direction turned back by k quarter turns (so that every side of a true
// rectangle proposes the same frame). In that frame (u along the top, v
// down into the quadrilateral) each side of the rectangle lies at the inner
// one of the two corners that bound the quadrilateral's side: left at the
// larger u of corners 0 and 3, right at the smaller of 1 and 2, top at the
// larger v of 0 and 1, bottom at the smaller of 2 and 3. The rectangle
// then lies inside the quadrilateral. False when the side has no length or
// the quadrilateral leaves no room.
bool Candidate(PtVec2 const corners[4], int k, double orientation, PtVec2 rectangle[4], double& area)
{
    PtVec2 side;
    Minus(corners[(k + 1) % 4], corners[k], side);
    double const length = Norm(side);
    if (!(length > 0.0))
        return false;
    PtVec2 u {side.x / length, side.y / length};
    // A quarter turn back: (x, y) -> (y, -x) on the image's clockwise order.
    for (int turn = 0; turn < k; ++turn)
        u = PtVec2 {orientation * u.y, -orientation * u.x};
    PtVec2 const v {-orientation * u.y, orientation * u.x};
    PtVec2 const& origin = corners[0];
    double s[4];
    double t[4];
    for (int i = 0; i < 4; ++i) {
        PtVec2 d;
        Minus(corners[i], origin, d);
        s[i] = InnerProduct(d, u);
        t[i] = InnerProduct(d, v);
    }
    double const left = std::max(s[0], s[3]);
    double const right = std::min(s[1], s[2]);
    double const top = std::max(t[0], t[1]);
    double const bottom = std::min(t[2], t[3]);
    if (!(right > left && bottom > top))
        return false;
    double const us[4] = {left, right, right, left};
    double const vs[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        LinearCombination(origin, us[i], u, rectangle[i]);
        LinearCombination(rectangle[i], vs[i], v, rectangle[i]);
    }
    PtVec2 along;
    PtVec2 across;
    Minus(rectangle[1], rectangle[0], along);
    Minus(rectangle[2], rectangle[1], across);
    area = Norm(along) * Norm(across);
    return true;
}

} // namespace

void FitRectangleToCorners(PtVec2 const corners[4], PtVec2 result[4], double minAreaRatio)
{
    PtVec2 const input[4] = {corners[0], corners[1], corners[2], corners[3]};
    std::copy(input, input + 4, result);
    for (PtVec2 const& corner : input)
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y))
            return;
    double const quadrilateral = ShoelaceArea(input);
    if (quadrilateral == 0.0 || !std::isfinite(quadrilateral))
        return;
    double const orientation = quadrilateral > 0.0 ? 1.0 : -1.0;
    double bestArea = -1.0;
    PtVec2 best[4];
    for (int k = 0; k < 4; ++k) {
        PtVec2 candidate[4];
        double area = 0.0;
        if (Candidate(input, k, orientation, candidate, area) && area > bestArea) {
            bestArea = area;
            std::copy(candidate, candidate + 4, best);
        }
    }
    if (bestArea < 0.0)
        return;
    double const ratio = std::fabs(ShoelaceArea(best)) / std::fabs(quadrilateral);
    if (ratio >= minAreaRatio)
        std::copy(best, best + 4, result);
}

} // namespace CropPhotos
