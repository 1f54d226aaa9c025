/*
 * Small arithmetic on two-component vectors, and copies of four corners between an array and a
 * rotated rectangle's named fields, matched by index. The difference, the combination and the
 * four-corner setter finish their result in locals before writing it out.
 */
#include "crop/PtVec2.h"

#include "crop/RotatedFRectangle.h"

#include <cmath>

namespace CropPhotos {

double NormSquared(PtVec2 const& v) { return v.x * v.x + v.y * v.y; }

double Norm(PtVec2 const& v) { return std::sqrt(NormSquared(v)); }

double InnerProduct(PtVec2 const& a, PtVec2 const& b) { return a.x * b.x + a.y * b.y; }

void Minus(PtVec2 const& a, PtVec2 const& b, PtVec2& out)
{
    PtVec2 const difference {a.x - b.x, a.y - b.y};
    out = difference;
}

void LinearCombination(PtVec2 const& a, double s, PtVec2 const& b, PtVec2& out)
{
    // With a = (1, 2), s = 3 and b = (4, 5) this gives (13, 17); a negative s subtracts.
    PtVec2 const combination {a.x + s * b.x, a.y + s * b.y};
    out = combination;
}

void SetComponents(PtVec2& v, double x, double y)
{
    v.x = x;
    v.y = y;
}

void SetPtVec2Quad(PtVec2 quad[4], PtVec2 const& p0, PtVec2 const& p1, PtVec2 const& p2, PtVec2 const& p3)
{
    // The references may point into quad itself. Passing quad[1], quad[2], quad[3], quad[0]
    // rotates the corners; without this copy the last one would read a quad[0] already
    // overwritten.
    PtVec2 const corners[4] = {p0, p1, p2, p3};
    for (int i = 0; i < 4; ++i)
        quad[i] = corners[i];
}

void PtVec2RectFromRotatedFRectangle(RotatedFRectangle const& rect, PtVec2 quad[4])
{
    FPoint const corners[4] = {rect.p0, rect.p1, rect.p2, rect.p3};
    for (int i = 0; i < 4; ++i)
        quad[i] = PtVec2 {corners[i].x, corners[i].y};
}

void PtVec2RectToRotatedFRectangle(PtVec2 const quad[4], RotatedFRectangle& rect)
{
    rect.p0 = FPoint {quad[0].x, quad[0].y};
    rect.p1 = FPoint {quad[1].x, quad[1].y};
    rect.p2 = FPoint {quad[2].x, quad[2].y};
    rect.p3 = FPoint {quad[3].x, quad[3].y};
}

} // namespace CropPhotos
