#pragma once

namespace CropPhotos {

struct PtVec2;

// Turns four corners of a near-rectangular quadrilateral, in rectangle
// order (top-left, top-right, bottom-right, bottom-left), into a true
// rectangle in the same order. For each side in turn the candidate is the
// largest rectangle with that side's direction lying inside the
// quadrilateral; the largest candidate wins (the earlier one on a tie). It
// is the result when it covers at least minAreaRatio of the
// quadrilateral's area; otherwise, and for a quadrilateral without area or
// with corners that are not finite, the result is the corners unchanged.
void FitRectangleToCorners(PtVec2 const corners[4], PtVec2 result[4], double minAreaRatio);

} // namespace CropPhotos
