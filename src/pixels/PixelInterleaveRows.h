#pragma once

// The interleaving kernels as templates over the instruction set; included
// by one source per build, and kept apart in each by the unnamed namespace
// (pixels/ScaleRowOps.h says why). Without AVX2 a row goes a pixel at a
// time. With it, a step takes one vector of samples from each of the four
// rows and writes four vectors of pixels: 32 bytes a vector with AVX2, 64
// with AVX-512. The last pixels of a row, fewer than a step, go through one
// more step that neither reads nor writes past the row's end: with masked
// loads and stores (AVX-512), or on copies in a buffer (AVX2). Every step
// gives the bytes the per-pixel loop gives.
//
// A step unpacks the rows twice, then puts the 16-byte lanes in order:
//
//   elements  a0 b0 a1 b1 ...   c0 d0 c1 d1 ...     (a with b, c with d)
//   pairs     a0 b0 c0 d0 a1 b1 c1 d1 ...           (ab with cd)
//
// within each lane, so the lanes of the four results hold pixels 0-3 of
// every 16 (for bytes), 4-7, 8-11 and 12-15; the last move gathers lane i
// of each into result i.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__AVX2__)
#include <immintrin.h>
#endif

#include "pixels/PixelInterleave.h"

namespace Dravon {
namespace {

using Byte = unsigned char;

// The portable forms, one pixel x at a time: four samples of E bytes, sample
// k from sample x of row k (its first sample where the row's step is 0).
template <int E>
void PixelOf(Byte* dst, Byte const* const* from, int const* steps, long x)
{
    for (int k = 0; k < 4; ++k)
        std::memcpy(dst + 4 * E * x + E * k, from[k] + E * x * steps[k], E);
}

inline void PixelKeepingFirst(Byte* dst, Byte const* r, Byte const* g, Byte const* b, long x)
{
    dst[4 * x + 1] = r[x];
    dst[4 * x + 2] = g[x];
    dst[4 * x + 3] = b[x];
}

#if defined(__AVX2__)

#if defined(__AVX512BW__)
#define DRAVON_VECTOR(operation) _mm512_##operation
using Vector = __m512i;
constexpr int kVectorBytes = 64;

inline Vector Load(Byte const* p) { return _mm512_loadu_si512(p); }
inline void Put(Byte* p, Vector v) { _mm512_storeu_si512(p, v); }
inline void Stream(Byte* p, Vector v) { _mm512_stream_si512(reinterpret_cast<__m512i*>(p), v); }
// Every element of E bytes the sample at p.
template <int E>
Vector Splat(Byte const* p)
{
    if constexpr (E == 1)
        return _mm512_set1_epi8(static_cast<char>(*p));
    std::uint16_t sample;
    std::memcpy(&sample, p, 2);
    return _mm512_set1_epi16(static_cast<short>(sample));
}

// Lane i of p[0..3] into out[i]: a transpose of 4 x 4 lanes.
inline void GatherLanes(Vector const (&p)[4], Vector (&out)[4])
{
    Vector const p01Low = _mm512_shuffle_i32x4(p[0], p[1], 0x44);  // p0.0 p0.1 p1.0 p1.1
    Vector const p01High = _mm512_shuffle_i32x4(p[0], p[1], 0xEE); // p0.2 p0.3 p1.2 p1.3
    Vector const p23Low = _mm512_shuffle_i32x4(p[2], p[3], 0x44);
    Vector const p23High = _mm512_shuffle_i32x4(p[2], p[3], 0xEE);
    out[0] = _mm512_shuffle_i32x4(p01Low, p23Low, 0x88); // p0.0 p1.0 p2.0 p3.0
    out[1] = _mm512_shuffle_i32x4(p01Low, p23Low, 0xDD);
    out[2] = _mm512_shuffle_i32x4(p01High, p23High, 0x88);
    out[3] = _mm512_shuffle_i32x4(p01High, p23High, 0xDD);
}

#else
#define DRAVON_VECTOR(operation) _mm256_##operation
using Vector = __m256i;
constexpr int kVectorBytes = 32;

inline Vector Load(Byte const* p) { return _mm256_loadu_si256(reinterpret_cast<__m256i const*>(p)); }
inline void Put(Byte* p, Vector v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
inline void Stream(Byte* p, Vector v) { _mm256_stream_si256(reinterpret_cast<__m256i*>(p), v); }
template <int E>
Vector Splat(Byte const* p)
{
    if constexpr (E == 1)
        return _mm256_set1_epi8(static_cast<char>(*p));
    std::uint16_t sample;
    std::memcpy(&sample, p, 2);
    return _mm256_set1_epi16(static_cast<short>(sample));
}

inline void GatherLanes(Vector const (&p)[4], Vector (&out)[4])
{
    out[0] = _mm256_permute2x128_si256(p[0], p[1], 0x20); // p0.0 p1.0
    out[1] = _mm256_permute2x128_si256(p[2], p[3], 0x20);
    out[2] = _mm256_permute2x128_si256(p[0], p[1], 0x31); // p0.1 p1.1
    out[3] = _mm256_permute2x128_si256(p[2], p[3], 0x31);
}

inline Vector KeepFirstBytes(Vector kept, Vector made)
{
    return _mm256_blendv_epi8(made, kept, _mm256_set1_epi32(0xFF));
}
#endif

// Elements of 1, 2 or 4 bytes of a and b, alternating, from the low or high
// half of each 16-byte lane.
template <int kElementBytes>
Vector UnpackLow(Vector a, Vector b)
{
    if constexpr (kElementBytes == 1)
        return DRAVON_VECTOR(unpacklo_epi8)(a, b);
    else if constexpr (kElementBytes == 2)
        return DRAVON_VECTOR(unpacklo_epi16)(a, b);
    else
        return DRAVON_VECTOR(unpacklo_epi32)(a, b);
}

template <int kElementBytes>
Vector UnpackHigh(Vector a, Vector b)
{
    if constexpr (kElementBytes == 1)
        return DRAVON_VECTOR(unpackhi_epi8)(a, b);
    else if constexpr (kElementBytes == 2)
        return DRAVON_VECTOR(unpackhi_epi16)(a, b);
    else
        return DRAVON_VECTOR(unpackhi_epi32)(a, b);
}
#undef DRAVON_VECTOR

// Four vectors of elements of E bytes as four vectors of pixels, element k
// of each pixel from v[k].
template <int E>
void Interleave(Vector const (&v)[4], Vector (&out)[4])
{
    Vector const ab0 = UnpackLow<E>(v[0], v[1]);
    Vector const ab1 = UnpackHigh<E>(v[0], v[1]);
    Vector const cd0 = UnpackLow<E>(v[2], v[3]);
    Vector const cd1 = UnpackHigh<E>(v[2], v[3]);
    Vector const pairs[4] = {UnpackLow<2 * E>(ab0, cd0), UnpackHigh<2 * E>(ab0, cd0), UnpackLow<2 * E>(ab1, cd1),
                             UnpackHigh<2 * E>(ab1, cd1)};
    GatherLanes(pairs, out);
}

// How far ahead of a step its rows are asked for: far enough for data that
// comes from memory, where the processor's own prefetcher, stopping at every
// page boundary, leaves the four rows waiting; a prefetch never faults, so
// it may name bytes past a row's end.
constexpr long kPrefetchAhead = 2048;

// The address `bytes` past p, formed as a number: it may lie past the row,
// where no pointer may point.
inline char const* Past(void const* p, long bytes)
{
    return reinterpret_cast<char const*>(reinterpret_cast<std::uintptr_t>(p) + static_cast<std::uintptr_t>(bytes));
}

inline void PrefetchAhead(Byte const* row) { _mm_prefetch(Past(row, kPrefetchAhead), _MM_HINT_T0); }

// Writes the four vectors of pixels to `at`, past the caches with Stream
// (`at` then on a cache line).
template <bool kStream>
void StorePixels(Byte* at, Vector const (&out)[4])
{
    for (int i = 0; i < 4; ++i) {
        if constexpr (kStream)
            Stream(at + i * kVectorBytes, out[i]);
        else
            Put(at + i * kVectorBytes, out[i]);
    }
}

// The rows of one step: a vector of samples of E bytes from each, or of the
// constant.
template <int E>
struct Channels {
    Byte const* const* from;
    int const* steps;
    Vector constants[4];

    Channels(Byte const* const* rows, int const* rowSteps) : from(rows), steps(rowSteps)
    {
        for (int k = 0; k < 4; ++k)
            constants[k] = Splat<E>(rows[k]);
    }

    // The vectors of the step from sample x on.
    void At(long x, Vector (&v)[4]) const
    {
        for (int k = 0; k < 4; ++k)
            v[k] = steps[k] ? Load(from[k] + E * x) : constants[k];
    }

    void Prefetch(long x) const
    {
        for (int k = 0; k < 4; ++k)
            if (steps[k])
                PrefetchAhead(from[k] + E * x);
    }
};

#if defined(__AVX512BW__)
// The first `count` bytes of a vector (count from 0 to 64).
inline __mmask64 FirstBytes(long count) { return count >= 64 ? ~__mmask64 {0} : (__mmask64 {1} << count) - 1; }

// Bytes 1 to 3 of every four of the first `count` bytes (all 64 by default)
// from `made` to `at`; byte 0 of each four is not written. The store merges
// the bytes where the line lies, so nothing waits on reading the pixels
// first.
inline void PutKeepingFirst(Byte* at, Vector made, long count = kVectorBytes)
{
    _mm512_mask_storeu_epi8(at, FirstBytes(count) & 0xEEEEEEEEEEEEEEEEull, made);
}

// Loads and stores of the first `count` bytes only: the bytes past them are
// neither read nor written, so a row's end needs no other path.
inline Vector LoadFirst(Byte const* p, long count) { return _mm512_maskz_loadu_epi8(FirstBytes(count), p); }

inline void PutFirst(Byte* p, long count, Vector const (&out)[4])
{
    for (int i = 0; i < 4; ++i) {
        long const left = std::clamp<long>(count - i * kVectorBytes, 0, kVectorBytes);
        _mm512_mask_storeu_epi8(p + i * kVectorBytes, FirstBytes(left), out[i]);
    }
}
#else
// Runs the row's last `count` pixels (fewer than a step) through one step
// on copies: each row's samples into a buffer of a step's size, and the
// pixels out of one, which first holds what the destination holds.
// `step(rows, out)` makes pixels from rows as the full steps do.
template <int kSampleBytes, class Step>
void TailThroughBuffer(Byte* dst, Byte const* const* from, int const* steps, long count, Step step)
{
    constexpr int kPixelBytes = 4 * kSampleBytes;
    alignas(64) Byte rows[4][kVectorBytes] = {};
    alignas(64) Byte pixels[4 * kVectorBytes] = {};
    Byte const* copies[4];
    for (int k = 0; k < 4; ++k) {
        std::memcpy(rows[k], from[k], static_cast<std::size_t>(steps[k] ? count * kSampleBytes : kSampleBytes));
        copies[k] = rows[k];
    }
    std::memcpy(pixels, dst, static_cast<std::size_t>(count * kPixelBytes));
    step(copies, pixels);
    std::memcpy(dst, pixels, static_cast<std::size_t>(count * kPixelBytes));
}
#endif

// Pixels from x on, a step at a time, to the row's end; answers where the
// whole steps stopped (the tail is left).
template <bool kStream, int E, class Step>
long Steps(long x, long width, Step step)
{
    constexpr long kPixels = kVectorBytes / E;
    for (; x + kPixels <= width; x += kPixels)
        step.template operator()<kStream>(x);
    return x;
}

// Whether a streaming row can reach a cache line by whole pixels of
// `pixelBytes`, and the pixels before it does.
inline long StreamHead(Byte const* dst, long width, int pixelBytes, bool stream, bool& streaming)
{
    auto const address = reinterpret_cast<std::uintptr_t>(dst);
    streaming = stream && address % static_cast<unsigned>(pixelBytes) == 0;
    if (!streaming)
        return 0;
    return std::min<long>(width, static_cast<long>((-address & 63) / static_cast<unsigned>(pixelBytes)));
}
#endif // __AVX2__

// Pixels of four samples of E bytes.
template <int E>
void InterleaveRow(Byte* dst, Byte const* const* from, int const* steps, int width, bool stream)
{
    long x = 0;
#if defined(__AVX2__)
    bool streaming = false;
    for (long const head = StreamHead(dst, width, 4 * E, stream, streaming); x < head; ++x)
        PixelOf<E>(dst, from, steps, x);
    Channels<E> const channels(from, steps);
    auto step = [&]<bool kStream>(long at) {
        Vector v[4], out[4];
        channels.Prefetch(at);
        channels.At(at, v);
        Interleave<E>(v, out);
        StorePixels<kStream>(dst + 4 * E * at, out);
    };
    x = streaming ? Steps<true, E>(x, width, step) : Steps<false, E>(x, width, step);
    if (x < width) {
        long const count = width - x;
#if defined(__AVX512BW__)
        Vector v[4], pixels[4];
        for (int k = 0; k < 4; ++k)
            v[k] = steps[k] ? LoadFirst(from[k] + E * x, E * count) : channels.constants[k];
        Interleave<E>(v, pixels);
        PutFirst(dst + 4 * E * x, 4 * E * count, pixels);
#else
        Byte const* rows[4];
        for (int k = 0; k < 4; ++k)
            rows[k] = from[k] + E * x * steps[k];
        TailThroughBuffer<E>(dst + 4 * E * x, rows, steps, count, [&](Byte const* const* copies, Byte* out) {
            Vector v[4], pixels[4];
            Channels<E>(copies, steps).At(0, v);
            Interleave<E>(v, pixels);
            StorePixels<false>(out, pixels);
        });
#endif
        x = width;
    }
#else
    (void)stream;
#endif
    for (; x < width; ++x)
        PixelOf<E>(dst, from, steps, x);
}

void Interleave4Row(Byte* dst, Byte const* const* from, int const* steps, int width, bool stream)
{
    InterleaveRow<1>(dst, from, steps, width, stream);
}

void Interleave4x16Row(Byte* dst, Byte const* const* from, int width, bool stream)
{
    static constexpr int kAllRows[4] = {1, 1, 1, 1};
    InterleaveRow<2>(dst, from, kAllRows, width, stream);
}

void KeepFirstRow(Byte* dst, Byte const* r, Byte const* g, Byte const* b, int width)
{
    long x = 0;
#if defined(__AVX2__)
    auto keep = [](Byte* at, Byte const* const* rows, long offset) {
        // The display, whose lines must be in the cache before part of
        // each is written (or read, without AVX-512), is asked for as many
        // pixels ahead as the rows, for writing.
        for (int k = 0; k < 3; ++k)
            PrefetchAhead(rows[k] + offset);
        for (int i = 0; i < 4; ++i)
            __builtin_prefetch(Past(at, 4 * kPrefetchAhead + i * kVectorBytes), 1, 3);
        Vector const red = Load(rows[0] + offset);
        Vector const v[4] = {red, red, Load(rows[1] + offset), Load(rows[2] + offset)};
        Vector out[4];
        Interleave<1>(v, out);
        for (int i = 0; i < 4; ++i) {
#if defined(__AVX512BW__)
            PutKeepingFirst(at + i * kVectorBytes, out[i]);
#else
            Put(at + i * kVectorBytes, KeepFirstBytes(Load(at + i * kVectorBytes), out[i]));
#endif
        }
    };
    Byte const* const rows[3] = {r, g, b};
    for (; x + kVectorBytes <= width; x += kVectorBytes)
        keep(dst + 4 * x, rows, x);
    if (x < width) {
        long const count = width - x;
#if defined(__AVX512BW__)
        Vector const red = LoadFirst(r + x, count);
        Vector const v[4] = {red, red, LoadFirst(g + x, count), LoadFirst(b + x, count)};
        Vector out[4];
        Interleave<1>(v, out);
        Byte* const at = dst + 4 * x;
        for (int i = 0; i < 4; ++i)
            PutKeepingFirst(at + i * kVectorBytes, out[i], std::clamp<long>(4 * count - i * kVectorBytes, 0, kVectorBytes));
#else
        Byte const* const from[4] = {r + x, r + x, g + x, b + x};
        int const steps[4] = {1, 1, 1, 1};
        TailThroughBuffer<1>(dst + 4 * x, from, steps, count,
                             [&](Byte const* const* copies, Byte* out) { keep(out, copies + 1, 0); });
#endif
        x = width;
    }
#endif
    for (; x < width; ++x)
        PixelKeepingFirst(dst, r, g, b, x);
}

void FenceStreamedStores()
{
#if defined(__AVX2__)
    _mm_sfence();
#endif
}

// The table of this build.
constexpr CInterleaveKernels kInterleaveKernels = {Interleave4Row, KeepFirstRow, Interleave4x16Row,
                                                   FenceStreamedStores};

} // namespace
} // namespace Dravon
