// Compiled with AVX2 enabled, on x86-64 only; reached only on processors
// that have it (PixelInterleave.cpp checks).
#include "pixels/PixelInterleaveRows.h"

#if !defined(__AVX2__)
#error "this source must be compiled with AVX2 enabled"
#endif

namespace Dravon {

CInterleaveKernels const& Avx2BuildOfInterleaveKernels() { return kInterleaveKernels; }

} // namespace Dravon
