#pragma once

#include <iosfwd>

#include "core/Forward.h"

namespace Dravon {

// How one destination sample of a scaled axis is made from the source: the
// samples `first` to `last` contribute, the two ends with their own weights
// and every sample strictly between them with weight 1. When first equals
// last only firstWeight applies. Indices are absolute along the axis (they
// include the start offset the hints were built with); a kernel handed a
// pointer to the sample of the first hint's `first` subtracts that index.
//
// Every division of a scale is done here, once per destination sample per
// axis, so the kernels only multiply and add.
struct FScaleHint {
    float firstWeight;
    float lastWeight;
    int first;
    int last;

    friend bool operator==(FScaleHint const&, FScaleHint const&) = default;
};

void PrintTo(FScaleHint const& hint, std::ostream* out);

// Area averaging for an axis that shrinks (dstCount < srcCount): each
// destination sample covers srcCount / dstCount source samples, a sample cut
// by the end of an interval counting with the part that lies inside. Sets
// the array to exactly dstCount hints and returns the factor dstCount /
// srcCount that turns a weighted sum into an average.
float FCalcAveScaleHints(CArray<FScaleHint, CMemoryBlock>& hints, int dstCount, int srcCount, int srcStart);

// Linear interpolation for an axis that grows (dstCount > srcCount): the
// first and last destination samples sit exactly on the first and last
// source samples, the others between two neighbours. Sets the array to
// exactly dstCount hints.
void FCalcIntScaleHints(CArray<FScaleHint, CMemoryBlock>& hints, int dstCount, int srcCount, int srcStart);

} // namespace Dravon
