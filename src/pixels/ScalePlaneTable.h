#pragma once

#include <type_traits>

namespace Dravon {

class CPixels;
struct FScaleHint;

// The nine plane kernels of one sample type, as built for one instruction
// set. Every build gives the same results; the newer ones are faster.
template <class T>
struct CScalePlaneKernelsOf {
    void (*yCopyXCopy)(CPixels& dst, CPixels const& src);
    void (*yCopyXShrink)(CPixels& dst, CPixels const& src, FScaleHint const* xHints, double xFactor);
    void (*yCopyXGrow)(CPixels& dst, CPixels const& src, FScaleHint const* xHints);
    void (*yShrinkXCopy)(CPixels& dst, CPixels const& src, double* acc, FScaleHint const* yHints, double yFactor);
    void (*yShrinkXShrink)(CPixels& dst, CPixels const& src, T* row, double* acc, FScaleHint const* xHints,
                           FScaleHint const* yHints, double xFactor, double yFactor);
    void (*yShrinkXGrow)(CPixels& dst, CPixels const& src, T* row, double* acc, FScaleHint const* xHints,
                         FScaleHint const* yHints, double yFactor);
    void (*yGrowXCopy)(CPixels& dst, CPixels const& src, FScaleHint const* yHints);
    void (*yGrowXShrink)(CPixels& dst, CPixels const& src, T* rowA, T* rowB, FScaleHint const* xHints,
                         FScaleHint const* yHints, double xFactor);
    void (*yGrowXGrow)(CPixels& dst, CPixels const& src, T* rowA, T* rowB, FScaleHint const* xHints,
                       FScaleHint const* yHints);
};

struct CScalePlaneKernels {
    CScalePlaneKernelsOf<unsigned char> u8;
    CScalePlaneKernelsOf<unsigned short> u16;
    CScalePlaneKernelsOf<float> f32;

    // The kernels of sample type T.
    template <class T>
    CScalePlaneKernelsOf<T> const& Of() const
    {
        if constexpr (std::is_same_v<T, unsigned char>)
            return u8;
        else if constexpr (std::is_same_v<T, unsigned short>)
            return u16;
        else
            return f32;
    }
};

// The build for any processor of the architecture.
CScalePlaneKernels const& PortableScalePlaneKernels();
// The builds for x86-64 processors with AVX2, and with AVX-512 (F, BW, DQ,
// VL); null where the library has no such build or the processor lacks the
// instructions.
CScalePlaneKernels const* Avx2ScalePlaneKernels();
CScalePlaneKernels const* Avx512ScalePlaneKernels();
// The fastest build this processor runs, chosen on first use; the public
// kernels call through it.
CScalePlaneKernels const& ScalePlaneKernels();

} // namespace Dravon
