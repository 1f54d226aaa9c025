#pragma once

#include "crop/RotatedFRectangle.h"

namespace cropcorpus {

// The area two turned rectangles share, exact up to rounding: one clipped by
// the other's sides (both convex), whatever order their corners run in.
double OverlapArea(CropPhotos::RotatedFRectangle const& a, CropPhotos::RotatedFRectangle const& b);

// The rectangle's area, whatever order its corners run in.
double Area(CropPhotos::RotatedFRectangle const& r);

// Intersection over union; 0 when both are empty.
double IntersectionOverUnion(CropPhotos::RotatedFRectangle const& a, CropPhotos::RotatedFRectangle const& b);

} // namespace cropcorpus
