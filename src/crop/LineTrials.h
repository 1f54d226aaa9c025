#pragma once

#include "crop/LineIntegrals.h"
#include "crop/PtVec2.h"

#include <cstdint>

namespace CropPhotos {

class An8BitImage;
class GenProgress;
struct RawImageStruct;

namespace detail {

// The trial lines about a segment as the refinement and the splitting
// measure them: the scan area of the edge plane and its tiling, the trial
// angles and offsets, and the caller's line-integral matrix.
struct LineTrials {
    An8BitImage* image;
    RawImageStruct* buffer;
    int left;
    int top;
    int width;
    int height;
    int tileA;
    int tileB;
    double const* angles;
    int nAngles;
    double const* offsets;
    int nOffsets;
    double** matrix;
    GenProgress* progress;

    // Both lists given, not empty, their first value not above their last.
    bool Ascend() const
    {
        return angles != nullptr && offsets != nullptr && nAngles >= 1 && nOffsets >= 1
            && angles[0] <= angles[nAngles - 1] && offsets[0] <= offsets[nOffsets - 1];
    }

    // The matrix of the segment a-b (ComputeLineIntegrals, array form); 1
    // when the trials do not ascend.
    std::int32_t Measure(PtVec2 const& a, PtVec2 const& b) const
    {
        if (!Ascend())
            return 1;
        return ComputeLineIntegrals(image, buffer, left, top, width, height, tileA, tileB, a.x, a.y, b.x, b.y, angles,
                                    nAngles, offsets, nOffsets, matrix, progress);
    }
};

} // namespace detail

} // namespace CropPhotos
