#pragma once

#include <algorithm>
#include <climits>

namespace Dravon {

// Row kernels that interleave planar samples into pixels: the common work of
// the display pixel makers, display preparation and a filter's output to
// its host. As built for one instruction set:
//
//   interleave4     pixel x of dst, four bytes, takes byte k from channel
//                   k: byte x of the row from[k], or, where steps[k] is 0,
//                   the row's first byte for every pixel (a constant);
//   keepFirst       bytes 1, 2 and 3 of pixel x, four bytes, from byte x of
//                   r, g and b; byte 0 keeps what it held;
//   interleave4x16  pixel x of dst, four 16-bit samples (eight bytes), takes
//                   sample k from sample x of the row from[k].
//
//     r: r0 r1 r2 ...   g: g0 g1 ...   b: ...   a: ...
//     dst: a0 r0 g0 b0 | a1 r1 g1 b1 | a2 r2 g2 b2 | ...    (from = a, r, g, b)
//
// Rows need no alignment, and width may be any count from 1. With `stream`
// the kernel writes whole cache lines past the caches where it can (a
// destination too large to stay in them spares reading each line in before
// overwriting it); the bytes are the same either way. Such stores are not
// ordered with later ones: after the last row of a job that streamed, call
// `fence` once, before anything else may read the pixels. (Fencing every row
// would make each wait for the memory behind it.)
//
// Every build gives the same bytes; the portable one writes a pixel at a
// time and is the reference the others are tested against.
struct CInterleaveKernels {
    void (*interleave4)(unsigned char* dst, unsigned char const* const* from, int const* steps, int width,
                        bool stream);
    void (*keepFirst)(unsigned char* dst, unsigned char const* r, unsigned char const* g, unsigned char const* b,
                      int width);
    void (*interleave4x16)(unsigned char* dst, unsigned char const* const* from, int width, bool stream);
    void (*fence)();
};

// The build for any processor of the architecture.
CInterleaveKernels const& PortableInterleaveKernels();
// The builds for x86-64 processors with AVX2, and with AVX-512 (F and BW);
// null where the library has no such build or the processor (or the
// system) does not run it.
CInterleaveKernels const* Avx2InterleaveKernels();
CInterleaveKernels const* Avx512InterleaveKernels();
// The fastest build this processor runs, chosen on first use.
CInterleaveKernels const& InterleaveKernels();

// Destinations of at least this many bytes are worth streaming: they cannot
// stay in the level-2 cache anyway.
constexpr long kInterleaveStreamBytes = 4L << 20;

// Calls run(row, pixels) for the runs of a job of `height` rows of `width`
// pixels: one a row, or, where every view's rows follow one another without
// a gap (`gapless`), runs of as many whole rows as keep a count of bytes
// within an int. A run writes whole cache lines where a row alone would end
// in part of one that the next row starts.
template <class Run>
void ForInterleaveRuns(long width, long height, bool gapless, Run run)
{
    long const rows = gapless ? std::max(1L, (INT_MAX / 8) / width) : 1;
    for (long y = 0; y < height; y += rows)
        run(y, std::min(rows, height - y) * width);
}

} // namespace Dravon
