#include "pixels/FScaleHint.h"

#include <ostream>

#include "core/CBlock.h"

namespace Dravon {
namespace {

using CHintArray = CArray<FScaleHint, CMemoryBlock>;

// Exactly `count` hints, earlier contents dropped; none for a count below 1.
FScaleHint* Size(CHintArray& hints, int count)
{
    hints.BaseAlloc(count < 1 ? 0ul : static_cast<unsigned long>(count) * sizeof(FScaleHint), false);
    return hints.Data();
}

} // namespace

void PrintTo(FScaleHint const& hint, std::ostream* out)
{
    *out << "(" << hint.firstWeight << ", " << hint.lastWeight << ", " << hint.first << ", " << hint.last << ")";
}

// The intervals are walked in source units. `cur` is the next source sample
// not yet reached; the sample an interval end cuts is shared with the next
// interval, which starts on it with the part the first one left over:
//
//   source  |  0  |  1  |  2  |  3  |  4  |          n = 2, m = 5
//   dest 0  |  1  |  1  | 0.5 |                      (1, 0.5, 0, 2)
//   dest 1              | 0.5 |  1  |  1  |          (0.5, 1, 2, 4)
//
// The left-over part is carried twice, as a double (prevRest, which places
// the next interval) and as the float weight (carry), and the interval end
// is recomputed from i each time, so rounding does not drift along the axis.
float FCalcAveScaleHints(CHintArray& hints, int dstCount, int srcCount, int srcStart)
{
    float const factor = static_cast<float>(static_cast<double>(dstCount) / static_cast<double>(srcCount));
    FScaleHint* const out = Size(hints, dstCount);
    int cur = srcStart;
    double prevPos = 0.0;
    double prevRest = 0.0;
    float carry = 0.0f;
    for (int i = 1; i <= dstCount; ++i) {
        FScaleHint& hint = out[i - 1];
        if (carry > 0) {
            hint.first = cur - 1;
            hint.firstWeight = carry;
        } else {
            hint.first = cur;
            hint.firstWeight = 1.0f;
        }
        double const pos = static_cast<double>(i) * static_cast<double>(srcCount) / static_cast<double>(dstCount);
        double r = pos - prevPos - prevRest;
        while (r > 1.0) {
            r -= 1.0;
            ++cur;
        }
        float const rf = static_cast<float>(r);
        hint.lastWeight = rf;
        hint.last = cur;
        prevRest = 1.0 - r;
        carry = 1.0f - rf;
        prevPos = pos;
        ++cur;
    }
    return factor;
}

// Destination sample j sits at source position (m - 1) j / (n - 1), between
// the samples k and k + 1 around it. A position that float rounding puts on
// a whole sample copies that sample.
void FCalcIntScaleHints(CHintArray& hints, int dstCount, int srcCount, int srcStart)
{
    FScaleHint* const out = Size(hints, dstCount);
    for (int j = 0; j < dstCount; ++j) {
        // A single destination sample has no span to divide: it sits on the
        // first source sample instead of at 0 / 0.
        double const p = dstCount > 1 ? static_cast<double>(srcCount - 1) * static_cast<double>(j) /
                                            static_cast<double>(dstCount - 1)
                                      : 0.0;
        int const k = static_cast<int>(p);
        float const f = static_cast<float>(p - k);
        FScaleHint& hint = out[j];
        if (f > 0.0f && f < 1.0f) {
            hint.first = k + srcStart;
            hint.last = k + srcStart + 1;
            hint.firstWeight = 1.0f - f;
            hint.lastWeight = f;
        } else {
            int const index = k + srcStart + (f == 1.0f ? 1 : 0);
            hint.first = index;
            hint.last = index;
            hint.firstWeight = 1.0f;
            hint.lastWeight = 0.0f;
        }
    }
}

} // namespace Dravon
