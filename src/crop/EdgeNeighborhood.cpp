/*
 * Finds the integer rectangle, cut to a clip, that covers the lines a side can take over a set of
 * trial angles and offsets. Each angle adds the box of its two outermost lines to a running union,
 * which is clipped once at the end.
 */
#include "crop/EdgeNeighborhood.h"

#include "crop/CropNumeric.h"
#include "crop/EdgeLines.h"
#include "crop/PtVec2.h"

namespace CropPhotos {

bool ComputeEdgeNeighborhood(double ax, double ay, double bx, double by, double const* anglesDeg, int angleCount,
                             double const* offsets, int offsetCount, IRect32 const& clip, IRect32& out)
{
    // Emptied before clip is read, so out and clip must be different objects.
    GeomSetIRect32Empty(out);
    if (anglesDeg != nullptr && angleCount >= 1 && offsets != nullptr && offsetCount >= 1) {
        PtVec2 const a {ax, ay};
        PtVec2 const b {bx, by};
        // Shifting is linear in the offset, so lines between these two stay within their corners'
        // box. This needs the first and last offsets to be the extremes, as in a sorted list.
        double const nearOffset = offsets[0];
        double const farOffset = offsets[offsetCount - 1];
        for (int i = 0; i < angleCount; ++i) {
            detail::TurnedSide const side = detail::TurnSide(a, b, anglesDeg[i]);
            detail::EdgeLine const nearLine = side.Shifted(nearOffset);
            detail::EdgeLine const farLine = side.Shifted(farOffset);
            PtVec2 const corners[4] = {nearLine.a, nearLine.b, farLine.a, farLine.b};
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
