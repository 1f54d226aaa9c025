#pragma once

#include "core/CRectL.h"

namespace Dravon {

class CPixmap;

// Scales the source rectangle of 8-bit samples into the destination
// rectangle, plane range to plane range, with the plane kernels
// (pixels/ScalePlaneKernels.h): area averaging along an axis that shrinks,
// linear interpolation along one that grows, a copy along one that keeps
// its length. Both pixmaps must hold their samples in memory (memory and
// display pixmaps); anything else, a rectangle that leaves its pixmap, an
// empty rectangle, a depth other than 8 bits or plane ranges of different
// lengths scales nothing.
void ScalePixels(CPixmap& dst, CPixmap const& src, CRectL const& dstRect, CRectL const& srcRect, int dstFirstPlane,
                 int dstPlaneCount, int srcFirstPlane, int srcPlaneCount);
// Whole pixmaps, every plane the destination has.
void ScalePixels(CPixmap& dst, CPixmap const& src);

} // namespace Dravon
