#pragma once

#include "crop/RotatedFRectangle.h"

#include <vector>

namespace cropcorpus {

// A width x height rectangle centred on (centreX, centreY), turned so that
// its bottom side runs at `degrees` (y down, as the analysis measures turns):
// corners top-left, top-right, bottom-right, bottom-left before the turn.
CropPhotos::RotatedFRectangle TurnedRectangle(
    double centreX, double centreY, double width, double height, double degrees);

// The part of `a` that lies on `b`, a convex polygon (counter-clockwise in a
// y-up sense); fewer than three corners when they share no area.
std::vector<CropPhotos::FPoint> SharedPart(CropPhotos::RotatedFRectangle const& a, CropPhotos::RotatedFRectangle const& b);

// What of r lies on a page of width x height samples (sample (x, y) at
// (x, y)), as a rectangle at r's turn: the smallest that holds r's part on
// the page, corners in r's order. A side that shows on the page, even in
// part, stays where it is; one wholly off it passes through r's outermost
// point on the page; an upright r is clipped to the page. r itself when
// none of it lies on the page.
CropPhotos::RotatedFRectangle OnPage(CropPhotos::RotatedFRectangle const& r, int width, int height);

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
