#include "pixels/PixelInterleave.h"

#include "pixels/PixelInterleaveRows.h"

#if defined(DRAVON_INTERLEAVE_X86_BUILDS)
#include "core/CpuInfo.h"
#endif

namespace Dravon {

// The x86-64 builds, in sources compiled for their instruction sets; this
// one is compiled for any processor, so it may ask which it has.
#if defined(DRAVON_INTERLEAVE_X86_BUILDS)
CInterleaveKernels const& Avx2BuildOfInterleaveKernels();   // PixelInterleaveAvx2.cpp
CInterleaveKernels const& Avx512BuildOfInterleaveKernels(); // PixelInterleaveAvx512.cpp
#endif

CInterleaveKernels const& PortableInterleaveKernels() { return kInterleaveKernels; }

CInterleaveKernels const* Avx2InterleaveKernels()
{
#if defined(DRAVON_INTERLEAVE_X86_BUILDS)
    if (pelvox::cpuinfo::IsEnabledX86_AVX2())
        return &Avx2BuildOfInterleaveKernels();
#endif
    return nullptr;
}

CInterleaveKernels const* Avx512InterleaveKernels()
{
#if defined(DRAVON_INTERLEAVE_X86_BUILDS)
    if (pelvox::cpuinfo::IsEnabledX86_AVX2() && pelvox::cpuinfo::IsEnabledX86_AVX512F() &&
        pelvox::cpuinfo::IsEnabledX86_AVX512BW())
        return &Avx512BuildOfInterleaveKernels();
#endif
    return nullptr;
}

CInterleaveKernels const& InterleaveKernels()
{
    static CInterleaveKernels const& kernels = [] {
        if (CInterleaveKernels const* const avx512 = Avx512InterleaveKernels())
            return *avx512;
        if (CInterleaveKernels const* const avx2 = Avx2InterleaveKernels())
            return *avx2;
        return PortableInterleaveKernels();
    }();
    return kernels;
}

} // namespace Dravon
