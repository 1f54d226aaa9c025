/*
 * Finds the upright rectangle suggested by a set of points given as two curves, x and y paired by
 * index. FindAlignedRectangle runs findEdgesOfProjection on each axis, which histograms the
 * coordinates and reports up to two peaks plus the occupied extent. When just one axis has a
 * single peak, Split cuts the points there, searches the other coordinate of each half, and may
 * replace both spans with those of the better half. SetOnEdgeParameters fills threshold values
 * from image size and resolution.
 */
#include "crop/AlignedRectangle.h"

#include "crop/CropNumeric.h"
#include "crop/Curve.h"
#include "crop/PhotoConstraints.h"
#include "crop/ProjectionHistogram.h"
#include "crop/RotatedFRectangle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

namespace CropPhotos {

using detail::Points;

namespace {

// (int) of a double as the parameters take it: towards zero, saturated,
// and 0 for what is not a number.
std::int32_t Truncated(double value) { return std::isnan(value) ? 0 : detail::SaturatedFromDouble(value); }

// The order in which `touches` is indexed.
enum Border { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

} // namespace

// Levels scale with the shorter side, distances with the resolution. A short side of 1000 gives
// levels 150 and 100 with step 10; a resolution of 300 gives r = 2 and a separation of 20. Small
// inputs are raised to 1: at a resolution of 72, r would otherwise be 0.
void SetOnEdgeParameters(int width, int height, PhotoConstraints const& constraints, Threshold& threshold,
                         int& nAngleBins)
{
    double const s = std::min(width, height);
    std::int32_t const r = std::max(1, Truncated(constraints.resolution / 200.0 + 0.5));
    threshold.shortSideLevel = Truncated(0.15 * s);
    threshold.countLimit = 60;
    threshold.ratioLimit = 5.0;
    // Multiplied in 64 bits, so the product cannot overflow before it is saturated.
    threshold.minSeparation = detail::Saturated(10 * std::int64_t(r));
    threshold.pairA[0] = 3.0;
    threshold.pairA[1] = 10.0;
    threshold.pairB[0] = 0.1;
    threshold.pairB[1] = 35.0;
    threshold.smoothWidth = r;
    threshold.levelStart = Truncated(0.15 * s);
    threshold.levelEnd = Truncated(0.10 * s);
    threshold.levelStep = std::max(1, Truncated(0.01 * s));
    nAngleBins = 180;
}

// False means the work could not be done, not that no peak was found: without peaks it returns
// true with the extents as edges. After a failure `edges` may be partly filled.
bool findEdgesOfProjection(Curve const& values, Threshold const& threshold, ProjectionEdges& edges)
{
    edges = ProjectionEdges {};
    detail::ProjectionHistogram histogram;
    if (!histogram.Build(values.values, Points(&values)))
        return false;
    IntegerCurve& bins = histogram.Bins();
    std::int32_t const n = bins.count;
    std::int32_t const margin = histogram.Margin();

    // The occupied extent: where the occupancy, summed over windows half as
    // wide as its densest stretch of `margin` bins, reaches half its most.
    detail::ScopedCurve<Curve> occupancy;
    // A second curve is needed because sumTheCurve changes its argument, and the plain occupancy
    // is summed again below with another window.
    detail::ScopedCurve<Curve> densest;
    if (!createCurve(&occupancy.curve, n))
        return false;
    // A bin counts once however many points it holds, so the extent follows the spread of the
    // points and not their density.
    for (std::int32_t b = 0; b < n; ++b)
        occupancy.curve.values[b] = bins.values[b] > 0 ? 1.0 : 0.0;
    if (!createCurveFromCurve(&densest.curve, &occupancy.curve) || !sumTheCurve(&densest.curve, margin))
        return false;
    std::int32_t window = std::int16_t(std::int32_t(peakValueOfCurve(&densest.curve)) / 2);
    // Densest stretch 12 with margin 20 gives a window of 6. The lower bound is applied last, so
    // the window is at least 1 whatever the margin.
    window = std::max(1, std::min(window, margin));
    if (!sumTheCurve(&occupancy.curve, window))
        return false;
    double const half = 0.5 * peakValueOfCurve(&occupancy.curve);
    std::int32_t first = 0;
    while (first < n && !(occupancy.curve.values[first] >= half))
        ++first;
    // The downward scan needs no bound of its own: the upward scan found a bin that reaches
    // `half`, and this one stops there at the latest. When none did, the whole range is taken.
    std::int32_t last = n - 1;
    if (first == n)
        first = 0;
    else
        while (!(occupancy.curve.values[last] >= half))
            --last;
    edges.lowExtent = histogram.Origin() + first;
    edges.highExtent = histogram.Origin() + last;

    // A false result ends the search; missing peaks are reported through the two flags instead.
    if (!histogram.FindPeaks(threshold, edges.lowFound, edges.highFound, edges.lowPeak, edges.highPeak))
        return false;
    if (edges.lowFound && edges.highFound) {
        edges.lowEdge = edges.lowPeak;
        edges.highEdge = edges.highPeak;
    } else if (!edges.lowFound && !edges.highFound) {
        edges.lowEdge = edges.lowExtent;
        edges.highEdge = edges.highExtent;
    } else {
        // One peak: the side it is nearer to, the other extent.
        double const q = edges.lowFound ? edges.lowPeak : edges.highPeak;
        // Position decides the side, whatever flag the peak came with: extents 100 and 500 with a
        // peak at 450 give edges 100 and 450. A tie makes it the high edge. The flags stay as
        // FindPeaks set them, so a peak under lowFound can end up as highEdge.
        if (std::fabs(edges.highExtent - q) <= std::fabs(edges.lowExtent - q)) {
            edges.lowEdge = edges.lowExtent;
            edges.highEdge = q;
        } else {
            edges.lowEdge = q;
            edges.highEdge = edges.highExtent;
        }
    }
    // Keeps the results from lying outside the histogram's smallest and largest values. Peaks that
    // were not found are adjusted too, so lowPeak and highPeak mean something only together with
    // their flags.
    double const smallest = histogram.Smallest();
    double const largest = histogram.Largest();
    for (double* low : {&edges.lowEdge, &edges.lowPeak, &edges.lowExtent})
        *low = std::max(*low, smallest);
    for (double* high : {&edges.highEdge, &edges.highPeak, &edges.highExtent})
        *high = std::min(*high, largest);
    return true;
}

namespace {

// One half of a split: the other coordinate of the points on one side of
// the peak, and its edges when it has any.
struct SplitPart {
    std::unique_ptr<double[]> values;
    std::int32_t count = 0;
    ProjectionEdges edges;
    bool searched = false;

    bool Search(Threshold const& threshold)
    {
        // The view borrows the array, which `values` goes on owning.
        Curve const view {count, values.get()};
        searched = findEdgesOfProjection(view, threshold, edges);
        return searched;
    }
};

// How much a half looks like a photo: its own edges, or the search bounds'
// borders it runs into.
int Score(ProjectionEdges const& edges, bool touchesLow, bool touchesHigh, bool touchesSide)
{
    // Runs from 2 to 7, and Split asks for 6. Both edges found reach it alone (4 + 2); one edge
    // found needs the opposite border and the side border touched as well (4 + 1 + 1 or 3 + 2 +
    // 1).
    return (edges.lowFound ? 4 : touchesLow ? 3 : 2) + (edges.highFound ? 2 : touchesHigh ? 1 : 0)
        + (touchesSide ? 1 : 0);
}

struct Span {
    double low;
    double high;
};

// The split of the points at the single peak P of the `along` histogram:
// part A (along < P) or part B (along > P) gives the other axis's edges.
// `skipEmpty`: an empty part counts as one without edges (else it stops the
// split). Answers whether a split applies; false in `made` when memory ran
// out.
bool Split(double const* along, double const* across, std::int32_t n, ProjectionEdges const& alongEdges,
           Threshold const& threshold, bool skipEmpty, bool touchesLow, bool touchesHigh, bool touchesBefore,
           bool touchesAfter, Span& alongSpan, Span& acrossSpan, bool& made)
{
    made = true;
    // Relies on exactly one flag being set, which the callers check with OnePeak.
    double const peak = alongEdges.lowFound ? alongEdges.lowPeak : alongEdges.highPeak;
    SplitPart parts[2];
    for (SplitPart& part : parts) {
        // Either half may receive all the points, so both get full size.
        part.values.reset(new (std::nothrow) double[std::size_t(std::max(n, 1))]);
        if (part.values == nullptr) {
            made = false;
            return false;
        }
    }
    for (std::int32_t i = 0; i < n; ++i) {
        // Points exactly at the peak lie on the dividing edge and go to neither half.
        if (along[i] < peak)
            parts[0].values[parts[0].count++] = across[i];
        else if (along[i] > peak)
            parts[1].values[parts[1].count++] = across[i];
    }
    // A failed search leaves `made` true, so the caller keeps its per-axis spans instead of
    // failing.
    for (SplitPart& part : parts)
        if (!(skipEmpty && part.count == 0) && !part.Search(threshold))
            return false;
    int const scoreA = Score(parts[0].edges, touchesLow, touchesHigh, touchesBefore);
    int const scoreB = Score(parts[1].edges, touchesLow, touchesHigh, touchesAfter);
    // Exactly one half must reach 6. If both or neither do, the peak does not tell which side the
    // photo is on, and no split applies.
    if (scoreA >= 6 && scoreB <= 5) {
        // The chosen half ends at the peak. If the peak had been taken as the low edge, the span
        // would be empty, so the low extent replaces it.
        alongSpan = Span {alongEdges.lowEdge == peak ? alongEdges.lowExtent : alongEdges.lowEdge, peak};
        acrossSpan = Span {parts[0].edges.lowEdge, parts[0].edges.highEdge};
        return true;
    }
    // The mirror case: the span starts at the peak, and the high extent replaces a high edge that
    // is the peak itself.
    if (scoreA <= 5 && scoreB >= 6) {
        alongSpan = Span {peak, alongEdges.highEdge == peak ? alongEdges.highExtent : alongEdges.highEdge};
        acrossSpan = Span {parts[1].edges.lowEdge, parts[1].edges.highEdge};
        return true;
    }
    return false;
}

bool OnePeak(ProjectionEdges const& edges) { return edges.lowFound != edges.highFound; }

} // namespace

// `out` is written as the last step and stays untouched on false. Its corners run from (low x, low
// y) through (high x, low y) and (high x, high y) to (low x, high y).
bool FindAlignedRectangle(Curve* xs, Curve* ys, Threshold threshold, bool const touches[4], bool& noEdgeFound,
                          RotatedFRectangle* out)
{
    noEdgeFound = false;
    ProjectionEdges x;
    ProjectionEdges y;
    if (out == nullptr || xs == nullptr || ys == nullptr || !findEdgesOfProjection(*xs, threshold, x)
        || !findEdgesOfProjection(*ys, threshold, y))
        return false;
    // A null `touches` counts as no border touched.
    bool const touch[4] = {touches != nullptr && touches[kLeft], touches != nullptr && touches[kTop],
                           touches != nullptr && touches[kRight], touches != nullptr && touches[kBottom]};
    Span xSpan {x.lowEdge, x.highEdge};
    Span ySpan {y.lowEdge, y.highEdge};
    noEdgeFound = !x.lowFound && !x.highFound && !y.lowFound && !y.highFound;
    if (noEdgeFound) {
        // Still a success: the rectangle frames the occupied extent, and noEdgeFound tells the
        // caller that no peak backs it.
        xSpan = Span {x.lowExtent, x.highExtent};
        ySpan = Span {y.lowExtent, y.highExtent};
    } else {
        // Points are paired by index, so a longer curve's surplus is ignored.
        std::int32_t const n = std::min(Points(xs), Points(ys));
        bool made = true;
        // With one peak on both axes, or on neither, the per-axis spans stand.
        if (OnePeak(x) && !OnePeak(y)) {
            Span along {}, across {};
            if (Split(xs->values, ys->values, n, x, threshold, false, touch[kTop], touch[kBottom], touch[kLeft],
                      touch[kRight], along, across, made)) {
                // Both spans are replaced together, since they describe the same half of the
                // points.
                xSpan = along;
                ySpan = across;
            }
        } else if (OnePeak(y) && !OnePeak(x)) {
            Span along {}, across {};
            // Axes and borders swap roles: left and right now bound the searched coordinate, top
            // and bottom the sides of the peak. Unlike the split along x, an empty half does not
            // stop this one.
            if (Split(ys->values, xs->values, n, y, threshold, true, touch[kLeft], touch[kRight], touch[kTop],
                      touch[kBottom], along, across, made)) {
                ySpan = along;
                xSpan = across;
            }
        }
        // Only a failed allocation in Split ends here; a split that does not apply is no failure.
        if (!made)
            return false;
    }
    *out = RotatedFRectangle {{xSpan.low, ySpan.low}, {xSpan.high, ySpan.low}, {xSpan.high, ySpan.high},
                              {xSpan.low, ySpan.high}};
    return true;
}

} // namespace CropPhotos
