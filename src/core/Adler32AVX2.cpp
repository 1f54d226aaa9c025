// The Adler-32 routine with 256-bit vectors. Only this file's functions are
// compiled for AVX2 (a target attribute, not a file-wide flag), so no AVX2
// instruction leaks into code the other processors run.
//
// Over a step of m bytes b[0..m-1] the sums move as
//
//   s2 += m·s1 + Σ (m - j)·b[j]        s1 += Σ b[j]
//
// The weighted sum of a 32-byte vector is a multiply-add of its bytes by the
// weights 32..1 (in blocks, by weights centred on 0 plus a multiple of its
// byte sum); its byte sum is a sum of absolute differences against zero.
// Within a chunk the running s1 stays spread over the lanes of one vector,
// and the m·s1 terms are gathered by adding that vector to another once per
// step; both are summed across lanes and reduced modulo 65521 only at the
// end of each chunk (at most 5552 bytes, so no lane can overflow).
//
// Steps:  [head: masked, up to the next 32-byte boundary]
//         [blocks of four aligned vectors, 128 bytes each] ...
//         [the rest: the buffer's last 128 bytes, masked to the bytes not
//          yet counted]
// A buffer under 128 bytes ends instead with whole vectors and the last 32
// bytes masked. Every load lies inside the buffer: masks drop the bytes that
// are not the step's.

#include "core/Adler32.h"

#if defined(__x86_64__)

#include <immintrin.h>

namespace Dravon {
namespace {

constexpr std::uint32_t kBase = 65521;
// 42 blocks of 128 bytes, with a head (under 32 bytes) before them and a
// rest (under 128 bytes) after them, stay within 5552 bytes.
constexpr std::size_t kBlocksPerChunk = 42;

// The weights 32 down to 1, then zeros: loaded from offset 32 - h, the
// weights h..1 for the first h bytes and 0 beyond.
alignas(64) constexpr unsigned char kWeights[64] = {
    32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17,
    16, 15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1,
};

// The centred weights 16 down to -15 (Block).
alignas(32) constexpr signed char kCentred[32] = {
    16, 15, 14, 13, 12, 11, 10, 9,  8,   7,   6,   5,   4,   3,   2,   1,
    0,  -1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12, -13, -14, -15,
};

// 128 zeros, then 128 bytes of ones (MaskFrom).
alignas(64) constexpr auto kMasks = [] {
    struct {
        unsigned char bytes[256];
    } masks{};
    for (int i = 128; i < 256; ++i)
        masks.bytes[i] = 0xFF;
    return masks;
}();

#define DRAVON_AVX2 __attribute__((target("avx2"), always_inline)) inline

DRAVON_AVX2 __m256i Load(void const* p) { return _mm256_loadu_si256(static_cast<__m256i const*>(p)); }
DRAVON_AVX2 __m256i LoadAligned(void const* p) { return _mm256_load_si256(static_cast<__m256i const*>(p)); }

// Ones on the bytes of a vector at index `from` and after, for `from` in
// -96..128.
DRAVON_AVX2 __m256i MaskFrom(int from) { return Load(kMasks.bytes + 128 - from); }

// The byte sums of a vector, in the low halves of its four 64-bit lanes.
DRAVON_AVX2 __m256i ByteSums(__m256i bytes) { return _mm256_sad_epu8(bytes, _mm256_setzero_si256()); }

// Σ weight[j]·b[j] over the vector, spread over eight 32-bit lanes.
DRAVON_AVX2 __m256i Weighted(__m256i bytes, __m256i weights)
{
    return _mm256_madd_epi16(_mm256_maddubs_epi16(bytes, weights), _mm256_set1_epi16(1));
}

// One chunk's sums, all lanes counted from zero at the chunk's start.
struct Chunk {
    __m256i s1{};       // Σ b (in the low halves of the 64-bit lanes)
    __m256i s2{};       // the weighted sums and m·s1 terms
    __m256i s1Blocks{}; // Σ s1 before each block (times 128)
    __m256i offsets{};  // Σ 3·a + 2·b + c of each block's vector sums (times 32)
    std::size_t bytes = 0;
};

// A step of m bytes, already masked, whose weights give its bytes m..1.
DRAVON_AVX2 void Partial(Chunk& chunk, __m256i bytes, __m256i weights, unsigned m)
{
    chunk.s2 = _mm256_add_epi32(chunk.s2, _mm256_mullo_epi32(chunk.s1, _mm256_set1_epi32(static_cast<int>(m))));
    chunk.s2 = _mm256_add_epi32(chunk.s2, Weighted(bytes, weights));
    chunk.s1 = _mm256_add_epi32(chunk.s1, ByteSums(bytes));
    chunk.bytes += m;
}

// A block of four vectors a, b, c, d, 128 bytes, without its m·s1 term.
// Byte j of vector v weighs 128 - 32·v - j: the centred weight 16 - j
// (kCentred) plus 112 - 32·v, and Σ (112 - 32·v)·sum(v) = 16·Σ sum(v) +
// 32·(3·a + 2·b + c). The first part the caller adds from the growth of s1;
// the second is gathered in `offsets`. Centred weights keep each product
// small: the four products of a 16-bit lane stay within ±31620 (4 · 255 ·
// (16 + 15)), so they are summed in 16 bits and widened once.
DRAVON_AVX2 void Block(Chunk& chunk, __m256i a, __m256i b, __m256i c, __m256i d, __m256i centred)
{
    __m256i const sumA = ByteSums(a);
    __m256i const sumAB = _mm256_add_epi32(sumA, ByteSums(b));
    __m256i const sumABC = _mm256_add_epi32(sumAB, ByteSums(c));
    chunk.offsets = _mm256_add_epi32(chunk.offsets, _mm256_add_epi32(_mm256_add_epi32(sumA, sumAB), sumABC));
    chunk.s1 = _mm256_add_epi32(chunk.s1, _mm256_add_epi32(sumABC, ByteSums(d)));
    __m256i const ab = _mm256_add_epi16(_mm256_maddubs_epi16(a, centred), _mm256_maddubs_epi16(b, centred));
    __m256i const cd = _mm256_add_epi16(_mm256_maddubs_epi16(c, centred), _mm256_maddubs_epi16(d, centred));
    chunk.s2 = _mm256_add_epi32(chunk.s2, _mm256_madd_epi16(_mm256_add_epi16(ab, cd), _mm256_set1_epi16(1)));
}

// 16 times the byte sums gathered since `before`.
DRAVON_AVX2 void AddSixteenSums(Chunk& chunk, __m256i before)
{
    chunk.s2 = _mm256_add_epi32(chunk.s2, _mm256_slli_epi32(_mm256_sub_epi32(chunk.s1, before), 4));
}

// How far ahead of the block the blocks loop asks for the bytes it reads
// next. The processor's own prefetcher stops at every page boundary; data
// that comes from memory rather than a cache arrives half again as fast
// when the loop asks for it two kilobytes early, and data in the caches
// loses nothing by it. A prefetch never faults, so it may name bytes past
// the buffer's end.
constexpr std::size_t kPrefetchAhead = 2048;

DRAVON_AVX2 void Blocks(Chunk& chunk, unsigned char const* p, std::size_t blocks)
{
    __m256i const centred = Load(kCentred);
    // Working on a copy keeps the sums in registers through the loop.
    Chunk sums = chunk;
    // Two blocks per pass keep more of them in flight.
#pragma GCC unroll 2
    for (std::size_t i = 0; i < blocks; ++i, p += 128) {
        // The address formed as a number: it may lie past the buffer.
        auto const ahead = reinterpret_cast<std::uintptr_t>(p) + kPrefetchAhead;
        _mm_prefetch(reinterpret_cast<char const*>(ahead), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<char const*>(ahead + 64), _MM_HINT_T0);
        sums.s1Blocks = _mm256_add_epi32(sums.s1Blocks, sums.s1);
        Block(sums, LoadAligned(p), LoadAligned(p + 32), LoadAligned(p + 64), LoadAligned(p + 96), centred);
    }
    AddSixteenSums(sums, chunk.s1);
    sums.bytes += 128 * blocks;
    chunk = sums;
}

// Folds a chunk into the running sums, reduced.
DRAVON_AVX2 void Finish(Chunk const& chunk, std::uint32_t& s1, std::uint32_t& s2)
{
    __m256i const weighted = _mm256_add_epi32(
        chunk.s2, _mm256_add_epi32(_mm256_slli_epi32(chunk.s1Blocks, 7), _mm256_slli_epi32(chunk.offsets, 5)));
    // One sum across lanes for both: s1 in the low halves of the 64-bit
    // lanes, the weighted lanes' pair sums in the high halves.
    __m256i const both = _mm256_blend_epi32(
        chunk.s1, _mm256_add_epi32(weighted, _mm256_slli_epi64(weighted, 32)), 0xAA);
    __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(both), _mm256_extracti128_si256(both, 1));
    sum = _mm_add_epi32(sum, _mm_unpackhi_epi64(sum, sum));
    auto const sums = static_cast<std::uint64_t>(_mm_cvtsi128_si64(sum));
    std::uint64_t const high = std::uint64_t(s2) + std::uint64_t(chunk.bytes) * s1 + (sums >> 32);
    s1 = static_cast<std::uint32_t>((s1 + (sums & 0xFFFFFFFF)) % kBase);
    s2 = static_cast<std::uint32_t>(high % kBase);
}

} // namespace

__attribute__((target("avx2"))) std::uint32_t Adler32AVX2(std::uint32_t adler, void const* buffer, std::size_t length)
{
    if (!buffer)
        return 1;
    if (length == 0)
        return adler;
    // The masked head and tail need 32 bytes to load from.
    if (length < 64)
        return Adler32Scalar(adler, buffer, length);

    auto const* p = static_cast<unsigned char const*>(buffer);
    unsigned char const* const end = p + length;
    std::uint32_t s1 = (adler & 0xFFFF) % kBase;
    std::uint32_t s2 = (adler >> 16) % kBase;
    __m256i const weights = Load(kWeights);
    Chunk chunk;

    // The head comes first in its chunk: no s1 before it.
    if (unsigned const head = static_cast<unsigned>(-reinterpret_cast<std::uintptr_t>(p) & 31)) {
        __m256i const bytes = _mm256_andnot_si256(MaskFrom(static_cast<int>(head)), Load(p));
        chunk.s2 = Weighted(bytes, Load(kWeights + 32 - head));
        chunk.s1 = ByteSums(bytes);
        chunk.bytes = head;
        p += head;
    }

    std::size_t blocks = static_cast<std::size_t>(end - p) / 128;
    while (blocks > 0) {
        std::size_t const now = blocks < kBlocksPerChunk ? blocks : kBlocksPerChunk;
        Blocks(chunk, p, now);
        p += 128 * now;
        blocks -= now;
        if (blocks > 0) {
            Finish(chunk, s1, s2);
            chunk = Chunk();
        }
    }

    if (int const rest = static_cast<int>(end - p); rest > 0 && length >= 128) {
        // The last 128 bytes, of which the last `rest` are new: each keeps
        // its weight from the block's end, and s1 counts `rest` times.
        unsigned char const* const last = end - 128;
        __m256i const before = chunk.s1;
        chunk.s2 = _mm256_add_epi32(chunk.s2, _mm256_mullo_epi32(before, _mm256_set1_epi32(rest)));
        Block(chunk, _mm256_and_si256(Load(last), MaskFrom(128 - rest)),
              _mm256_and_si256(Load(last + 32), MaskFrom(96 - rest)),
              _mm256_and_si256(Load(last + 64), MaskFrom(64 - rest)),
              _mm256_and_si256(Load(last + 96), MaskFrom(32 - rest)), Load(kCentred));
        AddSixteenSums(chunk, before);
        chunk.bytes += static_cast<std::size_t>(rest);
    } else if (rest > 0) {
        for (; end - p >= 32; p += 32)
            Partial(chunk, LoadAligned(p), weights, 32);
        if (int const tail = static_cast<int>(end - p))
            Partial(chunk, _mm256_and_si256(Load(end - 32), MaskFrom(32 - tail)), weights, static_cast<unsigned>(tail));
    }
    Finish(chunk, s1, s2);
    return s1 | (s2 << 16);
}

__attribute__((target("avx2"))) std::uint32_t Adler32AVX2Dispatch(std::uint32_t adler, void const* buffer,
                                                                std::size_t length)
{
    // Below 64 bytes the vectors' set-up costs more than it saves.
    return length < 64 ? Adler32Scalar(adler, buffer, length) : Adler32AVX2(adler, buffer, length);
}

} // namespace Dravon

#endif
