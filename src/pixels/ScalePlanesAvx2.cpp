// Compiled with AVX2 enabled, on x86-64 only; reached only on processors
// that have it (ScalePlaneKernels.cpp checks).
#include "pixels/ScalePlanes.h"

#if !defined(__AVX2__)
#error "this source must be compiled with AVX2 enabled"
#endif

namespace Dravon {

CScalePlaneKernels const& Avx2BuildOfScalePlaneKernels() { return kScalePlaneKernels; }

} // namespace Dravon
