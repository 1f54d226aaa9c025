#pragma once

#include "crop/AlignedRectangle.h"

#include <cstdint>
#include <list>

namespace CropPhotos {

class An8BitImage;
class GenProgress;
struct Curve;
struct GsComponent;
struct IRect32;
struct PhotoConstraints;
struct RawImageStruct;
struct RotatedFRectangle;

// The rectangle of one component's boundary points (xs, ys, in the walk
// order of the boundary scans): the rotation from the points' local
// directions (over all points, or side by side when sideEnds gives the
// cumulative counts after the left, bottom, right and top sides), the
// points turned upright in place about (0, 0), the aligned rectangle of
// their coordinate histograms, and its corners turned back. The search
// bounds say which borders the points touch (x <= left, y <= top, x >=
// right - 1, y >= bottom - 1). When no histogram shows an edge the points
// are turned back and fitted unturned, angle 0; otherwise the caller's
// curves are left upright. Answers 0, or 1 when the angle or the fit fails
// (out untouched).
std::int32_t FindSinglePhotoRectangle(Curve& xs, Curve& ys, int nAngleBins, Threshold threshold,
                                      IRect32 const& bounds, RotatedFRectangle& out, int* sideEnds);

// The photo of one component: its rectangle (FindSinglePhotoRectangle, with
// the edge search parameters of the component window's shorter side and
// the constraints' resolution, over 180 angle bins), pushed out to the
// scan's border where the component runs into it and its sides go on
// (ExtendToScanBoundaryIfNecessary over `image`, with the tiles, threshold
// and margin given), and kept when it passes AcceptPhotoByDimensions: then
// the component with its rectangle is appended to photos and accepted set.
// The fit's and the extension's codes are passed up (accepted false); a
// photo outside the constraints is no error (0, accepted false). 5 when the
// list cannot grow.
std::int32_t FindOnePhoto(GsComponent& component, Curve& xs, Curve& ys, IRect32 const& bounds, An8BitImage* image,
                          RawImageStruct* buffer, int tileWidth, int tileHeight, double threshold, double margin,
                          PhotoConstraints const& constraints, bool& accepted, std::list<GsComponent>& photos,
                          GenProgress* progress);

} // namespace CropPhotos
