#pragma once

#include <cstdint>
#include <list>

namespace CropPhotos {

class An8BitImage;
class GenProgress;
struct PhotoConstraints;
struct RotatedFRectangle;
struct RawImageStruct;

// Moves each side of every photo onto the strongest straight edge near it.
// A side (corner k to corner k + 1) that lies on the scan's edge (both ends
// at or beyond one bound of the scan area (left, top, width, height) inset
// by `inset`) stays. For any other side the line integrals over the trial
// angles and offsets (ComputeLineIntegrals, array form, into the caller's
// matrix) are searched: when their peak reaches minMean, each offset's best
// angle is taken, and the outermost offset whose best is a local maximum
// reaching max(minMean, peak / 2) gives the side's new line. The four lines
// cross in the new corners, which are fitted to a rectangle
// (FitRectangleToCorners with fitParameter); the photo is replaced when
// that passes AcceptPhotoByDimensions.
//
// A photo is left as it was when its trial angles or offsets do not ascend
// (first above last), memory runs out, a line integral fails, or two of its
// new lines are parallel; the next photo is tried. Cancellation stops the
// walk with 6, photos refined so far keeping their new rectangles.
// Otherwise the answer is 0.
std::int32_t RefinePhotos(An8BitImage* image, RawImageStruct* buffer, int left, int top, int width, int height,
                          int tileA, int tileB, std::list<RotatedFRectangle>& photos, double const* angles,
                          int nAngles, double const* offsets, int nOffsets, double** matrix, double minMean,
                          double inset, double fitParameter, PhotoConstraints const& constraints,
                          GenProgress* progress);

} // namespace CropPhotos
