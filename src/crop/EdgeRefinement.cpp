/*
 * Walks the photos one at a time and scores many trial lines for each side in a matrix that all
 * sides and photos share. RefineSide turns those scores into one line. RefinePhotos then crosses
 * the four lines, fits a rectangle and stores it as its last step, so an early exit leaves that
 * photo's old rectangle in place. The matrix holds the scores of the side measured last, so a
 * side's line must be picked before the next side is measured.
 */
#include "crop/EdgeRefinement.h"

#include "crop/CropResult.h"
#include "crop/EdgeLines.h"
#include "crop/LineTrials.h"
#include "crop/PtVec2.h"
#include "crop/RectangleFit.h"
#include "crop/RotatedFRectangle.h"

#include <memory>
#include <new>

namespace CropPhotos {

namespace {

// The scan area shrunk by the inset: a side with both ends at or beyond one
// of these bounds lies on the scan's edge.
struct InsetBounds {
    double xlo;
    double ylo;
    double xhi;
    double yhi;

    // Both ends must pass the same bound. A side with one end beyond xlo and the other beyond ylo
    // cuts across a corner and is still refined.
    bool OnEdge(PtVec2 const& a, PtVec2 const& b) const
    {
        return (a.y >= yhi && b.y >= yhi) || (a.x >= xhi && b.x >= xhi) || (a.x <= xlo && b.x <= xlo)
            || (a.y <= ylo && b.y <= ylo);
    }
};

// The best line of side a-b, or the side itself when no edge is strong
// enough; a non-zero code when the photo must be given up.
std::int32_t RefineSide(detail::LineTrials const& trials, double minMean, PtVec2 const& a, PtVec2 const& b,
                        detail::EdgeLine& line)
{
    // Set before the first exit, so a weak peak can answer success with the side unmoved.
    line = detail::EdgeLine {a, b};
    int const nAngles = trials.nAngles;
    int const nOffsets = trials.nOffsets;
    if (!trials.Ascend())
        return kCropNothingUsable;
    // A failed allocation becomes a return code instead of an exception, and the owners free both
    // arrays on every return.
    std::unique_ptr<int[]> const bestAngle(new (std::nothrow) int[std::size_t(nOffsets)]);
    std::unique_ptr<double[]> const best(new (std::nothrow) double[std::size_t(nOffsets)]);
    if (bestAngle == nullptr || best == nullptr)
        return kCropMemoryExhausted;
    if (std::int32_t const code = trials.Measure(a, b))
        return code;
    double const* const* const m = trials.matrix;
    // Starting from a measured score needs at least one angle and one offset.
    double peak = m[0][0];
    for (int i = 0; i < nAngles; ++i)
        for (int j = 0; j < nOffsets; ++j)
            if (m[i][j] > peak)
                peak = m[i][j];
    if (peak < minMean)
        return kCropSuccess;
    for (int j = 0; j < nOffsets; ++j) {
        bestAngle[j] = 0;
        // The strict comparison keeps the lowest angle index on a tie.
        for (int i = 1; i < nAngles; ++i)
            if (m[i][j] > m[bestAngle[j]][j])
                bestAngle[j] = i;
        best[j] = m[bestAngle[j]][j];
    }
    // With minMean 10, a peak of 50 gives a threshold of 25, while a peak of 16 gives 10.
    double const threshold = minMean > 0.5 * peak ? minMean : 0.5 * peak;
    // The outermost local maximum that reaches the threshold.
    for (int j = nOffsets - 1; j >= 0; --j) {
        // An end of the offset range has no neighbour to beat, and equal neighbours still count as
        // a maximum. With bests 5, 40, 20, 30, 10 and minMean 10 the threshold is 20: offset 4
        // fails against its neighbour 30, and offset 3 is taken although offset 1 scores higher.
        bool const risesToIt = j == 0 || best[j] >= best[j - 1];
        bool const fallsAfter = j == nOffsets - 1 || best[j] >= best[j + 1];
        if (risesToIt && fallsAfter && best[j] >= threshold) {
            line = detail::TrialLine(a, b, trials.angles[bestAngle[j]], trials.offsets[j]);
            break;
        }
    }
    return kCropSuccess;
}

} // namespace

std::int32_t RefinePhotos(An8BitImage* image, RawImageStruct* buffer, int left, int top, int width, int height,
                          int tileA, int tileB, std::list<RotatedFRectangle>& photos, double const* angles,
                          int nAngles, double const* offsets, int nOffsets, double** matrix, double minMean,
                          double inset, double fitParameter, PhotoConstraints const& constraints,
                          GenProgress* progress)
{
    // The far bounds start from the last pixel: left 0, width 100 and inset 2 give xlo 2 and xhi
    // 97. Converting left to double first keeps left + width from overflowing an int.
    InsetBounds const bounds {left + inset, top + inset, double(left) + width - 1.0 - inset,
                              double(top) + height - 1.0 - inset};
    detail::LineTrials const trials {image,  buffer,  left,    top,      width,  height, tileA,
                                     tileB,  angles,  nAngles, offsets,  nOffsets, matrix, progress};
    for (RotatedFRectangle& photo : photos) {
        PtVec2 corners[4];
        PtVec2RectFromRotatedFRectangle(photo, corners);
        detail::EdgeLine lines[4];
        std::int32_t code = kCropSuccess;
        for (int k = 0; k < 4 && code == kCropSuccess; ++k) {
            PtVec2 const& a = corners[k];
            PtVec2 const& b = corners[(k + 1) % 4];
            // Sides on the scan's edge skip the search and keep this line for the crossings.
            lines[k] = detail::EdgeLine {a, b};
            if (!bounds.OnEdge(a, b))
                code = RefineSide(trials, minMean, a, b, lines[k]);
        }
        if (code == kCropCancelled)
            return kCropCancelled;
        if (code != kCropSuccess)
            continue;
        // Corner k lies where the lines of sides k - 1 and k cross.
        PtVec2 crossings[4];
        bool crossed = true;
        for (int k = 0; k < 4 && crossed; ++k)
            crossed = detail::CrossingOfLines(lines[(k + 3) % 4], lines[k], crossings[k]);
        if (!crossed)
            continue;
        PtVec2 fitted[4];
        FitRectangleToCorners(crossings, fitted, fitParameter);
        RotatedFRectangle refined;
        PtVec2RectToRotatedFRectangle(fitted, refined);
        if (AcceptPhotoByDimensions(refined, constraints))
            photo = refined;
    }
    return kCropSuccess;
}

} // namespace CropPhotos
