// Compiled with AVX-512 (F and BW) enabled, on x86-64 only; reached only on
// processors that have it (PixelInterleave.cpp checks).
#include "pixels/PixelInterleaveRows.h"

#if !defined(__AVX512BW__)
#error "this source must be compiled with AVX-512 enabled"
#endif

namespace Dravon {

CInterleaveKernels const& Avx512BuildOfInterleaveKernels() { return kInterleaveKernels; }

} // namespace Dravon
