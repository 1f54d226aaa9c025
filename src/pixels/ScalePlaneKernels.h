#pragma once

namespace Dravon {

class CPixels;
struct FScaleHint;

// The 27 plane kernels of the separable scaler: one per vertical mode (Y),
// horizontal mode (X) and sample type (8: unsigned char, 16: unsigned short,
// F32: float). Copy keeps an axis as it is, Shrink averages areas with hints
// from FCalcAveScaleHints, Grow interpolates with hints from
// FCalcIntScaleHints; the arithmetic is that of the row kernels
// (pixels/ScaleRowKernels.h), and results do not depend on the processor.
//
// The destination gives the width, height and plane count; plane i of it is
// made from plane i of the source, and each view steps by its own row bytes.
// The source's plane pointers point at the sample of the first x hint's
// `first` (its first column in X copy), its first row is the row of the
// first y hint's `first` (its first row in Y copy); its own size is not read.
//
// Where both passes are needed each source row is reduced horizontally once
// per plane, into a row buffer of the sample type (rounded to it), and the
// vertical pass works on those rows: rows shared by two destination rows of
// a vertical shrink count in both without a second reduction, and a vertical
// grow keeps its two source rows in rowA and rowB as it walks down.
//
// Buffers belong to the caller and hold as many samples (acc: doubles) as
// the destination is wide; their contents on entry do not matter. Nothing is
// checked: width, height and planes >= 1, the source has the destination's
// planes, the hints cover the destination and name only source samples, and
// the two views do not share memory.

void Scale_YCopy_XCopy_8(CPixels& dst, CPixels const& src);
void Scale_YCopy_XCopy_16(CPixels& dst, CPixels const& src);
void Scale_YCopy_XCopy_F32(CPixels& dst, CPixels const& src);

void Scale_YCopy_XShrink_8(CPixels& dst, CPixels const& src, FScaleHint const* xHints, double xFactor);
void Scale_YCopy_XShrink_16(CPixels& dst, CPixels const& src, FScaleHint const* xHints, double xFactor);
void Scale_YCopy_XShrink_F32(CPixels& dst, CPixels const& src, FScaleHint const* xHints, double xFactor);

void Scale_YCopy_XGrow_8(CPixels& dst, CPixels const& src, FScaleHint const* xHints);
void Scale_YCopy_XGrow_16(CPixels& dst, CPixels const& src, FScaleHint const* xHints);
void Scale_YCopy_XGrow_F32(CPixels& dst, CPixels const& src, FScaleHint const* xHints);

void Scale_YShrink_XCopy_8(CPixels& dst, CPixels const& src, double* acc, FScaleHint const* yHints, double yFactor);
void Scale_YShrink_XCopy_16(CPixels& dst, CPixels const& src, double* acc, FScaleHint const* yHints, double yFactor);
void Scale_YShrink_XCopy_F32(CPixels& dst, CPixels const& src, double* acc, FScaleHint const* yHints, double yFactor);

void Scale_YShrink_XShrink_8(CPixels& dst, CPixels const& src, unsigned char* row, double* acc, FScaleHint const* xHints, FScaleHint const* yHints, double xFactor, double yFactor);
void Scale_YShrink_XShrink_16(CPixels& dst, CPixels const& src, unsigned short* row, double* acc, FScaleHint const* xHints, FScaleHint const* yHints, double xFactor, double yFactor);
void Scale_YShrink_XShrink_F32(CPixels& dst, CPixels const& src, float* row, double* acc, FScaleHint const* xHints, FScaleHint const* yHints, double xFactor, double yFactor);

void Scale_YShrink_XGrow_8(CPixels& dst, CPixels const& src, unsigned char* row, double* acc, FScaleHint const* xHints, FScaleHint const* yHints, double yFactor);
void Scale_YShrink_XGrow_16(CPixels& dst, CPixels const& src, unsigned short* row, double* acc, FScaleHint const* xHints, FScaleHint const* yHints, double yFactor);
void Scale_YShrink_XGrow_F32(CPixels& dst, CPixels const& src, float* row, double* acc, FScaleHint const* xHints, FScaleHint const* yHints, double yFactor);

void Scale_YGrow_XCopy_8(CPixels& dst, CPixels const& src, FScaleHint const* yHints);
void Scale_YGrow_XCopy_16(CPixels& dst, CPixels const& src, FScaleHint const* yHints);
void Scale_YGrow_XCopy_F32(CPixels& dst, CPixels const& src, FScaleHint const* yHints);

void Scale_YGrow_XShrink_8(CPixels& dst, CPixels const& src, unsigned char* rowA, unsigned char* rowB, FScaleHint const* xHints, FScaleHint const* yHints, double xFactor);
void Scale_YGrow_XShrink_16(CPixels& dst, CPixels const& src, unsigned short* rowA, unsigned short* rowB, FScaleHint const* xHints, FScaleHint const* yHints, double xFactor);
void Scale_YGrow_XShrink_F32(CPixels& dst, CPixels const& src, float* rowA, float* rowB, FScaleHint const* xHints, FScaleHint const* yHints, double xFactor);

void Scale_YGrow_XGrow_8(CPixels& dst, CPixels const& src, unsigned char* rowA, unsigned char* rowB, FScaleHint const* xHints, FScaleHint const* yHints);
void Scale_YGrow_XGrow_16(CPixels& dst, CPixels const& src, unsigned short* rowA, unsigned short* rowB, FScaleHint const* xHints, FScaleHint const* yHints);
void Scale_YGrow_XGrow_F32(CPixels& dst, CPixels const& src, float* rowA, float* rowB, FScaleHint const* xHints, FScaleHint const* yHints);
} // namespace Dravon
