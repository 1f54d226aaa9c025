/*
 * Gives the templates of ScaleRowOps.h one callable entry per sample type, and holds the table
 * that widens 8-bit samples. The horizontal entries finish a row in one call. A vertical shrink
 * spreads over several calls that share the caller's accumulators: the first clears, the last
 * emits. The vertical blends keep nothing between calls and plan anew from their weights.
 */
#include "pixels/ScaleRowKernels.h"

#include "pixels/ScaleRowOps.h"

namespace Dravon {
namespace {

// The order matters: clearing after the add would lose the row, and emitting before it would leave
// the row out. Rows 10 and 21 at weight 1 with factor 0.5 give 31 * 0.5 = 15.5, stored as 16 in 8
// bits.
template <class T>
void YShrink(T* dst, T const* src, double* acc, double weight, double factor, int count, bool clear, bool emit)
{
    if (clear)
        ClearRow(acc, count);
    AccumulateRow(acc, src, weight, count);
    if (emit)
        EmitRow(dst, acc, factor, count);
}

} // namespace

// Constant-initialised, so it is there before any static constructor runs.
#define DRAVON_EIGHT(i) i, i + 1, i + 2, i + 3, i + 4, i + 5, i + 6, i + 7
#define DRAVON_SIXTY_FOUR(i)                                                                                          \
    DRAVON_EIGHT(i), DRAVON_EIGHT(i + 8), DRAVON_EIGHT(i + 16), DRAVON_EIGHT(i + 24), DRAVON_EIGHT(i + 32),            \
        DRAVON_EIGHT(i + 40), DRAVON_EIGHT(i + 48), DRAVON_EIGHT(i + 56)
// A namespace-scope const is local to its source by default; the header's extern declaration makes
// this one linkable.
double const gTable_unum8_To_floatT[256] = {DRAVON_SIXTY_FOUR(0), DRAVON_SIXTY_FOUR(64), DRAVON_SIXTY_FOUR(128),
                                            DRAVON_SIXTY_FOUR(192)};
#undef DRAVON_SIXTY_FOUR
#undef DRAVON_EIGHT

void Scale_XShrink_8(unsigned char* dst, unsigned char const* src, FScaleHint const* hints, double factor, int count)
{
    // hints[0] is read before the row loop tests count, so an empty row must leave here.
    if (count < 1)
        return;
    // With first 10, last 12, end weights 0.5 and factor 0.5, samples 100, 200, 40 are src[0] to
    // src[2]: (50 + 200 + 20) * 0.5 = 135.
    XShrinkRow(dst, src, hints, hints[0].first, factor, count);
}

void Scale_XShrink_16(unsigned short* dst, unsigned short const* src, FScaleHint const* hints, double factor,
                      int count)
{
    if (count < 1)
        return;
    XShrinkRow(dst, src, hints, hints[0].first, factor, count);
}

void Scale_XShrink_F32(float* dst, float const* src, FScaleHint const* hints, double factor, int count)
{
    if (count < 1)
        return;
    XShrinkRow(dst, src, hints, hints[0].first, factor, count);
}

void Scale_XGrow_8(unsigned char* dst, unsigned char const* src, FScaleHint const* hints, int count)
{
    if (count < 1)
        return;
    XGrowRow(dst, src, hints, hints[0].first, count);
}

void Scale_XGrow_16(unsigned short* dst, unsigned short const* src, FScaleHint const* hints, int count)
{
    if (count < 1)
        return;
    XGrowRow(dst, src, hints, hints[0].first, count);
}

void Scale_XGrow_F32(float* dst, float const* src, FScaleHint const* hints, int count)
{
    if (count < 1)
        return;
    XGrowRow(dst, src, hints, hints[0].first, count);
}

void Scale_YShrink_8(unsigned char* dst, unsigned char const* src, double* acc, double weight, double factor, int count,
                     bool clear, bool emit)
{
    YShrink(dst, src, acc, weight, factor, count, clear, emit);
}

void Scale_YShrink_16(unsigned short* dst, unsigned short const* src, double* acc, double weight, double factor,
                      int count, bool clear, bool emit)
{
    YShrink(dst, src, acc, weight, factor, count, clear, emit);
}

void Scale_YShrink_F32(float* dst, float const* src, double* acc, double weight, double factor, int count, bool clear,
                       bool emit)
{
    YShrink(dst, src, acc, weight, factor, count, clear, emit);
}

// Weights 0.75 and 0.25 become 3 and 1 at shift 2: samples 10 and 21 give (30 + 21 + 2) >> 2 = 13.
void Scale_YGrow_8(unsigned char* dst, unsigned char const* rowA, unsigned char const* rowB, double weightA,
                   double weightB, int count)
{
    BlendRows(dst, rowA, rowB, weightA, weightB, count);
}

void Scale_YGrow_16(unsigned short* dst, unsigned short const* rowA, unsigned short const* rowB, double weightA,
                    double weightB, int count)
{
    BlendRows(dst, rowA, rowB, weightA, weightB, count);
}

// Float plans are never fixed-point: the sum is made in double and rounded to float once.
void Scale_YGrow_F32(float* dst, float const* rowA, float const* rowB, double weightA, double weightB, int count)
{
    BlendRows(dst, rowA, rowB, weightA, weightB, count);
}

} // namespace Dravon
