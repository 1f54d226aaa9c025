#pragma once

#include "crop/PtVec2.h"

namespace CropPhotos::detail {

// A straight line through two points.
struct EdgeLine {
    PtVec2 a;
    PtVec2 b;
};

// A photo side's trial lines. A side A-B is turned about its midpoint M by
// a trial angle (x' = x cos - y sin, y' = x sin + y cos applied to A - M and
// B - M) and moved along the turned side's normal n = (sin phi, -cos phi),
// phi the direction from A' to B': with the corners of a RotatedFRectangle
// in their order, positive offsets point away from the photo.
struct TurnedSide {
    PtVec2 a;
    PtVec2 b;
    PtVec2 normal;

    // The turned side moved by `offset` along its normal.
    EdgeLine Shifted(double offset) const;
};

// The side a-b turned by `degrees`.
TurnedSide TurnSide(PtVec2 const& a, PtVec2 const& b, double degrees);
// The side a-b turned by `degrees` and moved by `offset`.
EdgeLine TrialLine(PtVec2 const& a, PtVec2 const& b, double degrees, double offset);
// Where two lines cross; false when they are parallel or the crossing is not
// finite.
bool CrossingOfLines(EdgeLine const& first, EdgeLine const& second, PtVec2& crossing);

} // namespace CropPhotos::detail
