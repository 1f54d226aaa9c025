#include "crop/EdgeNeighborhood.h"

#include "crop/CropNumeric.h"
#include "crop/PtVec2.h"

#include <cmath>

namespace CropPhotos {

namespace {

// The analysis converts degrees with this constant, not with pi / 180.
constexpr double kRadiansPerDegree = 0.017453293;

PtVec2 Turned(PtVec2 const& v, double cosine, double sine)
{
    return PtVec2 {v.x * cosine - v.y * sine, v.x * sine + v.y * cosine};
}

} // namespace

bool ComputeEdgeNeighborhood(double ax, double ay, double bx, double by, double const* anglesDeg, int angleCount,
                             double const* offsets, int offsetCount, IRect32 const& clip, IRect32& out)
{
    GeomSetIRect32Empty(out);
    if (anglesDeg != nullptr && angleCount >= 1 && offsets != nullptr && offsetCount >= 1) {
        PtVec2 const a {ax, ay};
        PtVec2 const b {bx, by};
        PtVec2 middle;
        LinearCombination(a, 1.0, b, middle);
        middle = PtVec2 {middle.x * 0.5, middle.y * 0.5};
        PtVec2 toA;
        PtVec2 toB;
        Minus(a, middle, toA);
        Minus(b, middle, toB);
        double const nearOffset = offsets[0];
        double const farOffset = offsets[offsetCount - 1];
        for (int i = 0; i < angleCount; ++i) {
            double const theta = anglesDeg[i] * kRadiansPerDegree;
            double const cosine = std::cos(theta);
            double const sine = std::sin(theta);
            PtVec2 turnedA;
            PtVec2 turnedB;
            LinearCombination(middle, 1.0, Turned(toA, cosine, sine), turnedA);
            LinearCombination(middle, 1.0, Turned(toB, cosine, sine), turnedB);
            double const phi = std::atan2(turnedB.y - turnedA.y, turnedB.x - turnedA.x);
            PtVec2 const normal {std::sin(phi), -std::cos(phi)};
            PtVec2 corners[4];
            LinearCombination(turnedA, nearOffset, normal, corners[0]);
            LinearCombination(turnedB, nearOffset, normal, corners[1]);
            LinearCombination(turnedA, farOffset, normal, corners[2]);
            LinearCombination(turnedB, farOffset, normal, corners[3]);
            IRect32 box;
            if (detail::CoveringRect(corners, box))
                GeomUnionRects(out, box, out);
        }
    }
    // Nothing united: out stays all zeros rather than taking the clip's
    // corner.
    if (GeomIRect32Empty(out))
        return false;
    return GeomOverlapRects(out, clip, out);
}

} // namespace CropPhotos
