#pragma once

#include "crop/RotatedFRectangle.h"

namespace cropcorpus {

// A width x height rectangle centred on (centreX, centreY), turned so that
// its bottom side runs at `degrees` (y down, as the analysis measures turns):
// corners top-left, top-right, bottom-right, bottom-left before the turn.
CropPhotos::RotatedFRectangle TurnedRectangle(
    double centreX, double centreY, double width, double height, double degrees);

// The area two turned rectangles share, exact up to rounding: one clipped by
// the other's sides (both convex), whatever order their corners run in.
double OverlapArea(CropPhotos::RotatedFRectangle const& a, CropPhotos::RotatedFRectangle const& b);

// The rectangle's area, whatever order its corners run in.
double Area(CropPhotos::RotatedFRectangle const& r);

// How far apart two turned rectangles lie where they come closest; 0 when
// they touch or overlap.
double Gap(CropPhotos::RotatedFRectangle const& a, CropPhotos::RotatedFRectangle const& b);

// Intersection over union; 0 when both are empty.
double IntersectionOverUnion(CropPhotos::RotatedFRectangle const& a, CropPhotos::RotatedFRectangle const& b);

} // namespace cropcorpus
