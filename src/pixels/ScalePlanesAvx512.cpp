// Compiled with AVX-512 (F, BW, DQ, VL) enabled and 512-bit vectors
// preferred, on x86-64 only; reached only on processors that have it
// (ScalePlaneKernels.cpp checks).
#include "pixels/ScalePlanes.h"

#if !defined(__AVX512F__)
#error "this source must be compiled with AVX-512 enabled"
#endif

namespace Dravon {

CScalePlaneKernels const& Avx512BuildOfScalePlaneKernels() { return kScalePlaneKernels; }

} // namespace Dravon
