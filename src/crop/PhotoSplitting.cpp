/*
 * Cuts rectangles that may hold several touching photos into smaller ones, and straightens
 * slightly turned rectangles that stick out of the scan. Split is the recursive core: it measures
 * trial lines at each fraction, keeps the strongest and hands both halves to itself one level
 * deeper, while accepted leaves gather in one pieces list. The trial matrix and the fractions
 * table are scratch memory shared by all levels, so a level must finish reading them before it
 * recurses. SplitPhotos runs this over a whole list; the boundary adjustment is independent of it.
 */
#include "crop/PhotoSplitting.h"

#include "crop/CropResult.h"
#include "crop/EdgeLines.h"
#include "crop/IRect32.h"
#include "crop/LineTrials.h"
#include "crop/PtVec2.h"
#include "crop/RectangleFit.h"
#include "crop/RotatedFRectangle.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>

namespace CropPhotos {

namespace {

// Everything a split passes down unchanged.
struct SplitSearch {
    detail::LineTrials trials;
    double splitThreshold;
    double fitParameter;
    PhotoConstraints const& constraints;
    std::list<RotatedFRectangle>& pieces;
    short maxDepth;
    double* fractions;
    short nFractions;
};

// The best trial line across the photo at one fraction: the largest entry
// of the line-integral matrix and its line.
std::int32_t BestLineAt(detail::LineTrials const& trials, PtVec2 const& p, PtVec2 const& q, double& mean,
                        detail::EdgeLine& line)
{
    // Measure refills trials.matrix, rows by angle and columns by offset, so the entries of the
    // previous fraction are gone after this call.
    if (std::int32_t const code = trials.Measure(p, q))
        return code;
    int bestAngle = 0;
    int bestOffset = 0;
    // The strict comparison lets the first of equal entries win: ties go to the lowest angle
    // index, then to the lowest offset index.
    for (int i = 0; i < trials.nAngles; ++i)
        for (int j = 0; j < trials.nOffsets; ++j)
            if (trials.matrix[i][j] > trials.matrix[bestAngle][bestOffset]) {
                bestAngle = i;
                bestOffset = j;
            }
    mean = trials.matrix[bestAngle][bestOffset];
    line = detail::TrialLine(p, q, trials.angles[bestAngle], trials.offsets[bestOffset]);
    return kCropSuccess;
}

// The corners must come in order round the quadrilateral. A cut need not be square to the sides,
// so a half is generally no rectangle until FitRectangleToCorners has made it one.
RotatedFRectangle Fitted(SplitSearch const& search, PtVec2 const& p0, PtVec2 const& p1, PtVec2 const& p2,
                         PtVec2 const& p3)
{
    PtVec2 const quad[4] = {p0, p1, p2, p3};
    PtVec2 fitted[4];
    FitRectangleToCorners(quad, fitted, search.fitParameter);
    RotatedFRectangle rect;
    PtVec2RectToRotatedFRectangle(fitted, rect);
    return rect;
}

// Cuts one photo or settles it as a leaf. Each level can at most double the count, so a maxDepth
// of 3 yields no more than 8 pieces. Pieces appended before a failure stay in the list.
std::int32_t Split(SplitSearch const& search, RotatedFRectangle const& photo, short depth)
{
    // A leaf: kept below the top when it passes as a photo.
    auto leaf = [&]() -> std::int32_t {
        if (depth > 0 && AcceptPhotoByDimensions(photo, search.constraints)) {
            try {
                search.pieces.push_back(photo);
            } catch (std::bad_alloc const&) {
                return kCropMemoryExhausted;
            }
        }
        return kCropSuccess;
    };
    if (depth >= search.maxDepth)
        return leaf();
    PtVec2 q[4];
    PtVec2RectFromRotatedFRectangle(photo, q);
    PtVec2 first;
    PtVec2 second;
    Minus(q[1], q[0], first);
    Minus(q[2], q[1], second);
    double const a = Norm(first);
    double const b = Norm(second);
    double const shorter = std::min(a, b);
    double const longer = std::max(a, b);
    // A photo without area has no long side to cut across.
    if (!(shorter > 0.0) || !std::isfinite(longer))
        return leaf();
    // r puts the cut half a short side away from an end. A 600 by 400 photo gives r = 1/3, so the
    // cut lies 200 from the end and leaves 200 by 400 and 400 by 400. r is at most 0.5.
    double const r = 0.5 * shorter / longer;
    if (search.fractions != nullptr && search.nFractions >= 2) {
        // Each level that reads these slots overwrites them first, and a parent has finished its
        // loop when it recurses, so the values left by a child do no harm.
        search.fractions[search.nFractions - 2] = r;
        search.fractions[search.nFractions - 1] = 1.0 - r;
    }
    // The long sides, both walked from the same short side: q0 -> q1 and
    // q3 -> q2, or q1 -> q2 and q0 -> q3.
    bool const alongFirst = NormSquared(first) > NormSquared(second);
    detail::EdgeLine const sideA = alongFirst ? detail::EdgeLine {q[0], q[1]} : detail::EdgeLine {q[1], q[2]};
    detail::EdgeLine const sideB = alongFirst ? detail::EdgeLine {q[3], q[2]} : detail::EdgeLine {q[0], q[3]};

    double bestMean = -1.0;
    bool found = false;
    detail::EdgeLine cut {};
    std::int32_t code = kCropSuccess;
    for (short k = 0; search.fractions != nullptr && k < search.nFractions; ++k) {
        double const f = search.fractions[k];
        PtVec2 p;
        PtVec2 qq;
        PtVec2 along;
        Minus(sideA.b, sideA.a, along);
        LinearCombination(sideA.a, f, along, p);
        // The far side walked back from its other end: Q = q2 + (1 - f)(q3 -
        // q2), or q3 + (1 - f)(q0 - q3).
        Minus(sideB.a, sideB.b, along);
        // With f = 0.25 on a side from 0 to 100 this is 100 + 0.75 * (-100) = 25, level with the
        // point on the near side.
        LinearCombination(sideB.b, 1.0 - f, along, qq);
        double mean = 0.0;
        detail::EdgeLine line;
        code = BestLineAt(search.trials, p, qq, mean, line);
        // Cancellation ends the split at once. Another failure only drops this fraction, and its
        // code lasts until a later fraction overwrites it.
        if (code == kCropCancelled)
            return code;
        if (code != kCropSuccess)
            continue;
        found = found || mean >= search.splitThreshold;
        if (mean > bestMean) {
            bestMean = mean;
            cut = line;
        }
    }
    if (code != kCropSuccess)
        return code;
    if (!found)
        return leaf();
    PtVec2 x;
    PtVec2 y;
    if (!detail::CrossingOfLines(cut, sideA, x) || !detail::CrossingOfLines(cut, sideB, y))
        return kCropSuccess;
    // Both halves list their corners in the photo's own direction round, because the next level
    // takes q0 to q1 and q1 to q2 as adjacent sides.
    RotatedFRectangle const firstHalf
        = alongFirst ? Fitted(search, q[0], x, y, q[3]) : Fitted(search, q[0], q[1], x, y);
    RotatedFRectangle const secondHalf
        = alongFirst ? Fitted(search, x, q[1], q[2], y) : Fitted(search, y, x, q[2], q[3]);
    code = Split(search, firstHalf, short(depth + 1));
    if (code == kCropSuccess)
        code = Split(search, secondHalf, short(depth + 1));
    return code;
}

} // namespace

std::int32_t SplitPhotoRecursive(An8BitImage* image, RawImageStruct* buffer, int left, int top, int width,
                                 int height, int tileA, int tileB, double const* angles, int nAngles,
                                 double const* offsets, int nOffsets, double** matrix,
                                 RotatedFRectangle const& photo, double splitThreshold, double fitParameter,
                                 PhotoConstraints const& constraints, std::list<RotatedFRectangle>& pieces,
                                 short maxDepth, double* fractions, short nFractions, GenProgress* progress,
                                 short depth)
{
    detail::LineTrials const trials {image,  buffer,  left,    top,     width,    height, tileA,
                                     tileB,  angles,  nAngles, offsets, nOffsets, matrix, progress};
    SplitSearch const search {trials, splitThreshold, fitParameter, constraints, pieces, maxDepth, fractions, nFractions};
    // A starting depth above 0 lets an uncut photo be appended too, and leaves fewer levels below
    // it.
    return Split(search, photo, depth);
}

std::int32_t SplitPhoto(An8BitImage* image, RawImageStruct* buffer, int left, int top, int width, int height,
                        int tileA, int tileB, double const* angles, int nAngles, double const* offsets, int nOffsets,
                        double** matrix, RotatedFRectangle const& photo, double splitThreshold, double fitParameter,
                        PhotoConstraints const& constraints, std::list<RotatedFRectangle>& pieces, short maxDepth,
                        double* fractions, short nFractions, GenProgress* progress)
{
    return SplitPhotoRecursive(image, buffer, left, top, width, height, tileA, tileB, angles, nAngles, offsets,
                               nOffsets, matrix, photo, splitThreshold, fitParameter, constraints, pieces, maxDepth,
                               fractions, nFractions, progress, 0);
}

std::int32_t SplitPhotos(An8BitImage* image, RawImageStruct* buffer, int left, int top, int width, int height,
                         int tileA, int tileB, std::list<RotatedFRectangle>& photos, double const* angles,
                         int nAngles, double const* offsets, int nOffsets, double** matrix, double splitThreshold,
                         double fitParameter, PhotoConstraints const& constraints, GenProgress* progress)
{
    constexpr short kDepth = 3;
    // The last two fractions are rewritten for every photo.
    double fractions[] = {0.5, 0.25, 0.75, 1.0 / 3.0, 2.0 / 3.0, 0.5, 0.5};
    constexpr short kFractions = short(std::size(fractions));
    for (auto photo = photos.begin(); photo != photos.end();) {
        // Taken before the pieces go in, since they are inserted in front of it: A, B becomes A,
        // a1, a2, B and the walk continues at B.
        auto const next = std::next(photo);
        std::list<RotatedFRectangle> pieces;
        std::int32_t const code
            = SplitPhoto(image, buffer, left, top, width, height, tileA, tileB, angles, nAngles, offsets, nOffsets,
                         matrix, *photo, splitThreshold, fitParameter, constraints, pieces, kDepth, fractions,
                         kFractions, progress);
        if (code == kCropCancelled)
            return kCropCancelled;
        // splice moves the nodes without allocating, so this step cannot run out of memory. After
        // a failure the partial pieces are dropped with the local list.
        if (code == kCropSuccess)
            photos.splice(next, pieces);
        photo = next;
    }
    return kCropSuccess;
}

std::int32_t AdjustBoundaryPhoto(RotatedFRectangle& photo, IRect32 const& scan, double maxAngle)
{
    double const left = scan.left;
    double const top = scan.top;
    double const right = double(scan.right) - 1.0;
    double const bottom = double(scan.bottom) - 1.0;
    FPoint* const corners[4] = {&photo.p0, &photo.p1, &photo.p2, &photo.p3};
    bool inside = true;
    // A corner outside does not end the loop, because the later corners must still be checked for
    // finiteness before the rectangle is changed.
    for (FPoint const* corner : corners) {
        if (!std::isfinite(corner->x) || !std::isfinite(corner->y))
            return kCropSuccess;
        inside = inside && corner->x >= left && corner->x <= right && corner->y >= top && corner->y <= bottom;
    }
    if (inside || std::fabs(RotatedFRectangleAngleInDegrees(photo)) > maxAngle)
        return kCropSuccess;
    RotatedFRectangleInnerAlignedToXY(photo, photo);
    for (FPoint* corner : corners) {
        // std::clamp needs its bounds in order. An empty scan has right below left, and std::max
        // then puts the corners on left. For a scan from 0 to 100, x = -3 becomes 0 and x = 104
        // becomes 99.
        corner->x = std::clamp(corner->x, left, std::max(left, right));
        corner->y = std::clamp(corner->y, top, std::max(top, bottom));
    }
    return kCropSuccess;
}

std::int32_t AdjustBoundaryPhotos(std::list<RotatedFRectangle>& photos, IRect32 const& scan, double maxAngle)
{
    for (RotatedFRectangle& photo : photos)
        AdjustBoundaryPhoto(photo, scan, maxAngle);
    return kCropSuccess;
}

} // namespace CropPhotos
