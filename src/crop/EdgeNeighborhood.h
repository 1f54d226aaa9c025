#pragma once

#include "crop/IRect32.h"

namespace CropPhotos {

// The image area that the line integrals of one photo edge read: the edge
// from A = (ax, ay) to B = (bx, by), turned about its midpoint by each of
// the angleCount trial angles (degrees) and shifted along its normal by the
// first and the last of the offsetCount offsets (ascending), gives four
// points per angle; out is the union of their integer bounding boxes (right
// and bottom one past the ceiling), clipped to `clip`. Answers whether out
// is non-empty. No angles or no offsets leave out all zeros; an angle that
// turns the edge into non-finite points adds nothing.
bool ComputeEdgeNeighborhood(double ax, double ay, double bx, double by, double const* anglesDeg, int angleCount,
                             double const* offsets, int offsetCount, IRect32 const& clip, IRect32& out);

} // namespace CropPhotos
