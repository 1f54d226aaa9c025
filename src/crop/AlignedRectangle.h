#pragma once

#include <cstdint>

namespace CropPhotos {

struct Curve;
struct PhotoConstraints;
struct RotatedFRectangle;

// The parameters of the edge search over a photo's coordinate histograms,
// made by SetOnEdgeParameters from the shorter side s of the photo (pixels)
// and r = max(1, resolution / 200 to the nearest integer). Passed by value.
struct Threshold {
    // 0.15 s; carried, read by nothing.
    std::int32_t shortSideLevel;
    // 60; carried, read by nothing.
    std::int32_t countLimit;
    // 5.0; carried, read by nothing.
    double ratioLimit;
    // 10 r: the least distance in bins between the two edges of one
    // histogram.
    std::int32_t minSeparation;
    // (3.0, 10.0) and (0.1, 35.0); carried, read by nothing.
    double pairA[2];
    double pairB[2];
    // r: the width of the running sum over the histogram, when above 1.
    std::int32_t smoothWidth;
    // The histogram levels the edge search descends through: from 0.15 s
    // down to 0.10 s in steps of max(1, 0.01 s).
    std::int32_t levelStart;
    std::int32_t levelEnd;
    std::int32_t levelStep;
};

// What findEdgesOfProjection finds in one coordinate histogram: the peaks
// at its two ends (positions in coordinate units), the occupied extent, and
// the edges chosen from them. All start at 0 and false.
struct ProjectionEdges {
    double lowEdge = 0.0;
    double highEdge = 0.0;
    double lowExtent = 0.0;
    double highExtent = 0.0;
    bool lowFound = false;
    bool highFound = false;
    double lowPeak = 0.0;
    double highPeak = 0.0;
};

// Fills the record for a photo of width x height pixels (s = the smaller)
// and sets nAngleBins to 180.
void SetOnEdgeParameters(int width, int height, PhotoConstraints const& constraints, Threshold& threshold,
                         int& nAngleBins);

// The edges of one coordinate list. Its histogram has bins of one unit and
// a margin m = a quarter of the values' spread (16 bits), at least 10 bins,
// on either side. The occupied extent is where the occupancy, summed over
// windows about half as wide as its densest stretch of m bins, reaches half
// its largest sum. A straight side piles its points into a peak near one
// end: the peaks are searched by descending levels (levelStart to levelEnd
// by levelStep, minSeparation apart) in the histogram summed over windows
// of smoothWidth. Edges: both peaks; or both extents when there is no peak;
// or one peak and the extent farther from it. Every low value is at least
// the smallest value, every high one at most the largest. False for no
// values, a value that is not finite, a spread beyond the coordinate range,
// or memory that cannot be had.
bool findEdgesOfProjection(Curve const& values, Threshold const& threshold, ProjectionEdges& edges);

// The axis-aligned rectangle of upright boundary points: the edges of the x
// and the y coordinates. When one histogram shows a single peak P and the
// other none or two, the points split at P and the half that looks more
// like a photo (edges found, or running into the search bounds' border, as
// `touches` says: left, top, right, bottom) gives the other axis's edges:
// two photos side by side come apart. With no peak at all, noEdgeFound is
// set and the rectangle is the occupied extents'. out = (left, top),
// (right, top), (right, bottom), (left, bottom). False, leaving out alone,
// when an edge search fails.
bool FindAlignedRectangle(Curve* xs, Curve* ys, Threshold threshold, bool const touches[4], bool& noEdgeFound,
                          RotatedFRectangle* out);

} // namespace CropPhotos
