/*
 * Chooses at run time the table of kernel builds that suits the processor and sends each public
 * plane kernel through it. A wrapper selects its sample type by the table's member and its pair of
 * axis modes by the function pointer within, then passes its arguments on unchanged and unchecked.
 * The choice is made once and kept in a function-local static, so later calls cost little more
 * than an indirect call.
 */
#include "pixels/ScalePlaneKernels.h"

#include "pixels/ScalePlaneTable.h"

namespace Dravon {

// The x86-64 builds, in sources compiled for their instruction sets; this
// one is compiled for any processor, so it may ask which it has.
#if defined(DRAVON_SCALE_X86_BUILDS)
CScalePlaneKernels const& Avx2BuildOfScalePlaneKernels();   // ScalePlanesAvx2.cpp
CScalePlaneKernels const& Avx512BuildOfScalePlaneKernels(); // ScalePlanesAvx512.cpp
#endif

CScalePlaneKernels const* Avx2ScalePlaneKernels()
{
#if defined(DRAVON_SCALE_X86_BUILDS)
    // The processor data must be filled in before it is queried; this matters when a kernel is
    // called during static initialisation, and repeating it does no harm.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return &Avx2BuildOfScalePlaneKernels();
#endif
    return nullptr;
}

CScalePlaneKernels const* Avx512ScalePlaneKernels()
{
#if defined(DRAVON_SCALE_X86_BUILDS)
    __builtin_cpu_init();
    // One missing feature rules the build out, since its code mixes them: byte shuffles of 512
    // bits need BW, masked 256-bit stores need VL. A processor with F alone falls back to AVX2.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl"))
        return &Avx512BuildOfScalePlaneKernels();
#endif
    return nullptr;
}

CScalePlaneKernels const& ScalePlaneKernels()
{
    // The lambda declares no return type, so it returns a copy of the chosen table; binding that
    // to the static reference keeps it alive. The table's address therefore differs from the one
    // the build's own function gives. Initialisation runs once even if several threads arrive
    // together.
    static CScalePlaneKernels const& kernels = [] {
        // The order matters: a processor that passes this test normally has AVX2 too, and would
        // never get here if that were asked first.
        if (CScalePlaneKernels const* const avx512 = Avx512ScalePlaneKernels())
            return *avx512;
        if (CScalePlaneKernels const* const avx2 = Avx2ScalePlaneKernels())
            return *avx2;
        return PortableScalePlaneKernels();
    }();
    return kernels;
}

void Scale_YCopy_XCopy_8(CPixels& dst, CPixels const& src)
{
    ScalePlaneKernels().u8.yCopyXCopy(dst, src);
}

// Rows are copied as width times sample size, 200 bytes for 100 columns, while the step between
// rows is each view's own row bytes.
void Scale_YCopy_XCopy_16(CPixels& dst, CPixels const& src)
{
    ScalePlaneKernels().u16.yCopyXCopy(dst, src);
}

void Scale_YCopy_XCopy_F32(CPixels& dst, CPixels const& src)
{
    ScalePlaneKernels().f32.yCopyXCopy(dst, src);
}

// The weighted sum of the covered samples is multiplied by xFactor, then 0.5 is added and the
// result truncated: 10, 20, 30 and 41 with weights 1 and factor 0.25 give 25.25, stored as 25.
void Scale_YCopy_XShrink_8(CPixels& dst, CPixels const& src, FScaleHint const* xHints, double xFactor)
{
    ScalePlaneKernels().u8.yCopyXShrink(dst, src, xHints, xFactor);
}

void Scale_YCopy_XShrink_16(CPixels& dst, CPixels const& src, FScaleHint const* xHints, double xFactor)
{
    ScalePlaneKernels().u16.yCopyXShrink(dst, src, xHints, xFactor);
}

// Sums are kept in double and rounded to float at the end, without the added 0.5 of the integer
// types.
void Scale_YCopy_XShrink_F32(CPixels& dst, CPixels const& src, FScaleHint const* xHints, double xFactor)
{
    ScalePlaneKernels().f32.yCopyXShrink(dst, src, xHints, xFactor);
}

// Needs no factor, as the two weights of a hint already make the blend: 10 and 20 with weights
// 0.75 and 0.25 give 12.5, stored as 13. A hint whose `first` equals its `last` takes that sample
// alone.
void Scale_YCopy_XGrow_8(CPixels& dst, CPixels const& src, FScaleHint const* xHints)
{
    ScalePlaneKernels().u8.yCopyXGrow(dst, src, xHints);
}

void Scale_YCopy_XGrow_16(CPixels& dst, CPixels const& src, FScaleHint const* xHints)
{
    ScalePlaneKernels().u16.yCopyXGrow(dst, src, xHints);
}

void Scale_YCopy_XGrow_F32(CPixels& dst, CPixels const& src, FScaleHint const* xHints)
{
    ScalePlaneKernels().f32.yCopyXGrow(dst, src, xHints);
}

// acc gathers one sum per column and is started afresh for each destination row. No row buffer is
// needed, because source rows are added directly.
void Scale_YShrink_XCopy_8(CPixels& dst, CPixels const& src, double* acc, FScaleHint const* yHints, double yFactor)
{
    ScalePlaneKernels().u8.yShrinkXCopy(dst, src, acc, yHints, yFactor);
}

void Scale_YShrink_XCopy_16(CPixels& dst, CPixels const& src, double* acc, FScaleHint const* yHints, double yFactor)
{
    ScalePlaneKernels().u16.yShrinkXCopy(dst, src, acc, yHints, yFactor);
}

void Scale_YShrink_XCopy_F32(CPixels& dst, CPixels const& src, double* acc, FScaleHint const* yHints, double yFactor)
{
    ScalePlaneKernels().f32.yShrinkXCopy(dst, src, acc, yHints, yFactor);
}

// Reduces each source row into `row`, then adds it to acc. Narrow stripes may keep both in vector
// registers instead, so the buffers hold nothing a caller can rely on afterwards.
void Scale_YShrink_XShrink_8(CPixels& dst, CPixels const& src, unsigned char* row, double* acc, FScaleHint const* xHints, FScaleHint const* yHints, double xFactor, double yFactor)
{
    ScalePlaneKernels().u8.yShrinkXShrink(dst, src, row, acc, xHints, yHints, xFactor, yFactor);
}

void Scale_YShrink_XShrink_16(CPixels& dst, CPixels const& src, unsigned short* row, double* acc, FScaleHint const* xHints, FScaleHint const* yHints, double xFactor, double yFactor)
{
    ScalePlaneKernels().u16.yShrinkXShrink(dst, src, row, acc, xHints, yHints, xFactor, yFactor);
}

void Scale_YShrink_XShrink_F32(CPixels& dst, CPixels const& src, float* row, double* acc, FScaleHint const* xHints, FScaleHint const* yHints, double xFactor, double yFactor)
{
    ScalePlaneKernels().f32.yShrinkXShrink(dst, src, row, acc, xHints, yHints, xFactor, yFactor);
}

void Scale_YShrink_XGrow_8(CPixels& dst, CPixels const& src, unsigned char* row, double* acc, FScaleHint const* xHints, FScaleHint const* yHints, double yFactor)
{
    ScalePlaneKernels().u8.yShrinkXGrow(dst, src, row, acc, xHints, yHints, yFactor);
}

void Scale_YShrink_XGrow_16(CPixels& dst, CPixels const& src, unsigned short* row, double* acc, FScaleHint const* xHints, FScaleHint const* yHints, double yFactor)
{
    ScalePlaneKernels().u16.yShrinkXGrow(dst, src, row, acc, xHints, yHints, yFactor);
}

void Scale_YShrink_XGrow_F32(CPixels& dst, CPixels const& src, float* row, double* acc, FScaleHint const* xHints, FScaleHint const* yHints, double yFactor)
{
    ScalePlaneKernels().f32.yShrinkXGrow(dst, src, row, acc, xHints, yHints, yFactor);
}

// Blends source rows where they lie, so it takes no buffers.
void Scale_YGrow_XCopy_8(CPixels& dst, CPixels const& src, FScaleHint const* yHints)
{
    ScalePlaneKernels().u8.yGrowXCopy(dst, src, yHints);
}

void Scale_YGrow_XCopy_16(CPixels& dst, CPixels const& src, FScaleHint const* yHints)
{
    ScalePlaneKernels().u16.yGrowXCopy(dst, src, yHints);
}

void Scale_YGrow_XCopy_F32(CPixels& dst, CPixels const& src, FScaleHint const* yHints)
{
    ScalePlaneKernels().f32.yGrowXCopy(dst, src, yHints);
}

// rowA and rowB must be distinct, or reducing the second row would overwrite the first. Going from
// source rows 5 and 6 to rows 6 and 7, row 6 stays in its buffer and 7 replaces 5.
void Scale_YGrow_XShrink_8(CPixels& dst, CPixels const& src, unsigned char* rowA, unsigned char* rowB, FScaleHint const* xHints, FScaleHint const* yHints, double xFactor)
{
    ScalePlaneKernels().u8.yGrowXShrink(dst, src, rowA, rowB, xHints, yHints, xFactor);
}

void Scale_YGrow_XShrink_16(CPixels& dst, CPixels const& src, unsigned short* rowA, unsigned short* rowB, FScaleHint const* xHints, FScaleHint const* yHints, double xFactor)
{
    ScalePlaneKernels().u16.yGrowXShrink(dst, src, rowA, rowB, xHints, yHints, xFactor);
}

void Scale_YGrow_XShrink_F32(CPixels& dst, CPixels const& src, float* rowA, float* rowB, FScaleHint const* xHints, FScaleHint const* yHints, double xFactor)
{
    ScalePlaneKernels().f32.yGrowXShrink(dst, src, rowA, rowB, xHints, yHints, xFactor);
}

// The horizontal result is rounded to 8 bits before the vertical blend: 10 and 11 at equal weights
// enter it as 11, not 10.5.
void Scale_YGrow_XGrow_8(CPixels& dst, CPixels const& src, unsigned char* rowA, unsigned char* rowB, FScaleHint const* xHints, FScaleHint const* yHints)
{
    ScalePlaneKernels().u8.yGrowXGrow(dst, src, rowA, rowB, xHints, yHints);
}

void Scale_YGrow_XGrow_16(CPixels& dst, CPixels const& src, unsigned short* rowA, unsigned short* rowB, FScaleHint const* xHints, FScaleHint const* yHints)
{
    ScalePlaneKernels().u16.yGrowXGrow(dst, src, rowA, rowB, xHints, yHints);
}

// Here the row buffers are float, so the same 10.5 reaches the vertical blend with its fraction.
void Scale_YGrow_XGrow_F32(CPixels& dst, CPixels const& src, float* rowA, float* rowB, FScaleHint const* xHints, FScaleHint const* yHints)
{
    ScalePlaneKernels().f32.yGrowXGrow(dst, src, rowA, rowB, xHints, yHints);
}

} // namespace Dravon
