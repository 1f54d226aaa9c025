#pragma once

#include <cstdint>
#include <list>

namespace CropPhotos {

class An8BitImage;
class GenProgress;
struct IRect32;
struct PhotoConstraints;
struct RawImageStruct;
struct RotatedFRectangle;

// Two photos that touch on the scan make one component and one rectangle.
// Splitting looks across the photo's long sides for a strong straight edge:
// at each fraction f of the table, the segment from the point f along one
// long side to the point f along the other (both measured from the same
// short side) is the middle of the trial lines (ComputeLineIntegrals, array
// form, over the scan area (left, top, width, height) of the edge plane, the
// caller's trial angles, offsets and matrix). The best line over all
// fractions, when its mean reaches splitThreshold, cuts the photo in two:
//
//      q0 ----X---------- q1       each half (one short side and the two
//       |     |          |         points X, Y where the cut crosses the
//       |     |          |         long sides) goes through the rectangle
//      q3 ----Y---------- q2       fit with fitParameter
//
// and each half is split in turn, down to maxDepth. The pieces are the
// leaves that pass AcceptPhotoByDimensions, first half first; a photo
// without a cut adds nothing at depth 0. The last two entries of the
// fractions table are rewritten at every depth to r and 1 - r, r = half
// the ratio of the short side to the long one.
//
// Answers 0 (also when the cut runs parallel to the long sides, adding
// nothing); the code of the last fraction's line integrals when they failed
// (1 for trial angles or offsets that do not ascend); 6 as soon as the
// progress object cancels; 5 when the pieces cannot grow. A photo with a
// side of length 0 (or not finite) is not looked at.
std::int32_t SplitPhotoRecursive(An8BitImage* image, RawImageStruct* buffer, int left, int top, int width,
                                 int height, int tileA, int tileB, double const* angles, int nAngles,
                                 double const* offsets, int nOffsets, double** matrix,
                                 RotatedFRectangle const& photo, double splitThreshold, double fitParameter,
                                 PhotoConstraints const& constraints, std::list<RotatedFRectangle>& pieces,
                                 short maxDepth, double* fractions, short nFractions, GenProgress* progress,
                                 short depth);
// SplitPhotoRecursive from depth 0.
std::int32_t SplitPhoto(An8BitImage* image, RawImageStruct* buffer, int left, int top, int width, int height,
                        int tileA, int tileB, double const* angles, int nAngles, double const* offsets, int nOffsets,
                        double** matrix, RotatedFRectangle const& photo, double splitThreshold, double fitParameter,
                        PhotoConstraints const& constraints, std::list<RotatedFRectangle>& pieces, short maxDepth,
                        double* fractions, short nFractions, GenProgress* progress);

// Splits every photo of the list, three levels deep, at the fractions 0.5,
// 0.25, 0.75, 1/3, 2/3, r and 1 - r. The pieces of a photo go into the list
// directly after it, the photo itself staying; the walk goes on with the
// photo that followed, so pieces are not split again. A photo whose split
// fails (memory, the image) is left as it is; cancellation stops the walk
// with 6, keeping the insertions made so far. Otherwise 0.
std::int32_t SplitPhotos(An8BitImage* image, RawImageStruct* buffer, int left, int top, int width, int height,
                         int tileA, int tileB, std::list<RotatedFRectangle>& photos, double const* angles,
                         int nAngles, double const* offsets, int nOffsets, double** matrix, double splitThreshold,
                         double fitParameter, PhotoConstraints const& constraints, GenProgress* progress);

// A photo that leaves the scan (a corner outside x in [left, right - 1] or
// y in [top, bottom - 1]) and is turned by at most maxAngle degrees either
// way becomes its inner axis-aligned rectangle, its corners clamped to the
// scan. Any other photo, and one whose corners are not finite, stays.
// Answers 0.
std::int32_t AdjustBoundaryPhoto(RotatedFRectangle& photo, IRect32 const& scan, double maxAngle);
// AdjustBoundaryPhoto on every photo of the list; 0.
std::int32_t AdjustBoundaryPhotos(std::list<RotatedFRectangle>& photos, IRect32 const& scan, double maxAngle);

} // namespace CropPhotos
