#pragma once

#include <cstdint>

namespace CropPhotos {

class An8BitImage;
class GenProgress;
struct GsComponent;
struct IRect32;
struct PtVec2;
struct RawImageStruct;

// A photo laid against the scanner's edge often shows no edge there: its
// component runs into the scan's border (the lines x = left, y = top, x =
// right - 1, y = bottom - 1 of `bounds`) while the rectangle fitted to it
// stops short. For a rectangle turned by at most 3 degrees (the test is
// signed: every negative angle goes on), each side in the order left, top,
// right, bottom whose border the component's window reaches and the
// rectangle (as found) does not touch is pushed out to the border: one
// neighbouring side is carried on to the border line and the other new
// corner is its projection onto the opposite neighbour, so the rectangle
// stays a rectangle. The move is made only when both neighbouring sides go
// on as edges to the border (ExtensionEdgesPresent over the segments from
// each old corner to its new place). Answers 0, or the code of a failed
// line integral (the image's, or 6), leaving the rectangle as it was.
// A rectangle whose corners are not finite is left alone.
std::int32_t ExtendToScanBoundaryIfNecessary(GsComponent& component, An8BitImage* image, RawImageStruct* buffer,
                                             IRect32 const& bounds, int tileWidth, int tileHeight, double threshold,
                                             double margin, GenProgress* progress);

// present = whether both segments a1-b1 and a2-b2 are edges: each either
// lies on the border (both its ends within `margin` of the same border
// line) or has a line integral (the mean of plane 0 along it) above
// threshold. The first segment's failure ends the test without the second.
// Answers 0, or the code of a failed line integral with present false.
std::int32_t ExtensionEdgesPresent(An8BitImage* image, RawImageStruct* buffer, IRect32 const& bounds, int tileWidth,
                                   int tileHeight, PtVec2 const& a1, PtVec2 const& b1, PtVec2 const& a2,
                                   PtVec2 const& b2, bool& present, GenProgress* progress, double threshold,
                                   double margin);

} // namespace CropPhotos
