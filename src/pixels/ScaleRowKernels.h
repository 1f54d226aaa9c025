#pragma once

namespace Dravon {

struct FScaleHint;

// The row operations of the separable scaler, for unsigned 8-bit, unsigned
// 16-bit and float samples. They fix the numeric result of every scale: the
// plane kernels (pixels/ScalePlaneKernels.h) apply exactly this arithmetic,
// row by row.
//
// Samples are widened to double (8-bit ones through gTable_unum8_To_floatT);
// an 8- or 16-bit result is v + 0.5 truncated to an int, of which the low 8
// or 16 bits are stored (halves round up); a float result is v rounded to
// float. Nothing is clamped: the hint weights keep every result in range.
// Nothing is checked either: count >= 1, and the hints name only samples
// inside the source row.

// Entry i is i, the 8-bit sample's value as a double.
extern double const gTable_unum8_To_floatT[256];

// Horizontal area average: dst[x] from the run hints[x].first to .last of
// src, which points at the sample of hints[0].first. Weighted sum in double
// (the float kernel forms its two end products in float), times factor.
void Scale_XShrink_8(unsigned char* dst, unsigned char const* src, FScaleHint const* hints, double factor, int count);
void Scale_XShrink_16(unsigned short* dst, unsigned short const* src, FScaleHint const* hints, double factor,
                      int count);
void Scale_XShrink_F32(float* dst, float const* src, FScaleHint const* hints, double factor, int count);

// Horizontal interpolation: dst[x] blends the sample of hints[x].first and
// the one after it, or copies the first when the hint names one sample. The
// float kernel blends in float.
void Scale_XGrow_8(unsigned char* dst, unsigned char const* src, FScaleHint const* hints, int count);
void Scale_XGrow_16(unsigned short* dst, unsigned short const* src, FScaleHint const* hints, int count);
void Scale_XGrow_F32(float* dst, float const* src, FScaleHint const* hints, int count);

// Vertical area average, one source row per call: clear zeroes the count
// accumulators first; the row is added times weight (plainly for a weight of
// 1 or more, not at all for 0 or less); emit then writes acc * factor to
// dst. The accumulators keep their values after an emit.
void Scale_YShrink_8(unsigned char* dst, unsigned char const* src, double* acc, double weight, double factor, int count,
                     bool clear, bool emit);
void Scale_YShrink_16(unsigned short* dst, unsigned short const* src, double* acc, double weight, double factor,
                      int count, bool clear, bool emit);
void Scale_YShrink_F32(float* dst, float const* src, double* acc, double weight, double factor, int count, bool clear,
                       bool emit);

// Vertical interpolation: rowB * weightB + rowA * weightA in double when the
// rows are at different addresses and weightA < 1; otherwise rowA copied.
void Scale_YGrow_8(unsigned char* dst, unsigned char const* rowA, unsigned char const* rowB, double weightA,
                   double weightB, int count);
void Scale_YGrow_16(unsigned short* dst, unsigned short const* rowA, unsigned short const* rowB, double weightA,
                    double weightB, int count);
void Scale_YGrow_F32(float* dst, float const* rowA, float const* rowB, double weightA, double weightB, int count);

} // namespace Dravon
