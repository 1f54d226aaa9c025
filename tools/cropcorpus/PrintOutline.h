#pragma once

#include "ScanPage.h"
#include "crop/RotatedFRectangle.h"

#include <vector>

namespace cropcorpus {

// Whether the print's cut is other than its plain rectangle: rounded or
// deckled, or a corner torn off or folded over.
bool Shaped(LaidPrint const& print);

// The print's cut as a polygon in samples at `dpi`, about its centre before
// its turn (x right, y down), corners running clockwise on the screen: its
// rectangle with the corners rounded, the sides deckled in scallops, a
// corner torn off along a ragged line (drawn from `seed`) or cut straight
// where it is folded over.
std::vector<CropPhotos::FPoint> PrintOutline(LaidPrint const& print, double dpi, unsigned seed);

// A folded corner's back: the triangle the corner covers folded over onto
// the print, in the outline's samples; empty unless the corner is folded.
std::vector<CropPhotos::FPoint> FoldedBack(LaidPrint const& print, double dpi);

} // namespace cropcorpus
