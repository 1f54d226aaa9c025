// The Adler-32 routine with 256-bit vectors. Only this routine's functions
// are compiled for AVX2 (a target attribute, not a file-wide flag), so no
// AVX2 instruction leaks into code the other processors run.
//
// Over a step of m bytes b[0..m-1] the sums move as
//
//   s2 += m·s1 + Σ (m - j)·b[j]        s1 += Σ b[j]
//
// The weighted sum of a 32-byte vector is one multiply-add of the bytes by
// the weights 32..1; the byte sum is a sum of absolute differences against
// zero. Within a chunk the running s1 stays spread over the lanes of one
// vector, and the m·s1 terms are gathered by adding that vector to a second
// one once per step; both are summed across lanes and reduced modulo 65521
// only at the end of each chunk (at most 5552 bytes, so no lane can
// overflow).
//
// Steps:  [head: masked, up to the next 32-byte boundary]
//         [pairs of aligned vectors, 64 bytes each] ...
//         [one aligned vector] [tail: masked, the last 32 bytes loaded]
// Every load lies inside the buffer: the head is read from the start, the
// tail from 32 bytes before the end, and the bytes that are not theirs are
// masked off.

#include "core/Adler32.h"

#if defined(__x86_64__)

#include <immintrin.h>

namespace Dravon {
namespace {

constexpr std::uint32_t kBase = 65521;
// Pairs per chunk: 85 pairs with a head (under 32 bytes) before them and a
// tail (under 64 bytes) after them stay within 5552 bytes.
constexpr std::size_t kPairsPerChunk = 85;

// Bytes weighted 32 down to 1, then zeros: loaded from offset 32 - h, the
// weights h..1 for the first h bytes and 0 beyond.
alignas(64) constexpr unsigned char kWeights[64] = {
    32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17,
    16, 15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1,
};
// Byte masks: loaded from offset 64 - h, they keep the first h bytes; from
// offset t, the last t bytes.
alignas(64) constexpr unsigned char kMasks[96] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
};

#define DRAVON_AVX2 __attribute__((target("avx2"), always_inline)) inline

DRAVON_AVX2 __m256i Load(unsigned char const* p) { return _mm256_loadu_si256(reinterpret_cast<__m256i const*>(p)); }

DRAVON_AVX2 std::uint32_t SumLanes(__m256i v)
{
    __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(sum));
}

// The byte sums of a vector, in the low halves of its four 64-bit lanes.
DRAVON_AVX2 __m256i ByteSums(__m256i bytes) { return _mm256_sad_epu8(bytes, _mm256_setzero_si256()); }

// Σ weight[j]·b[j] over the vector, spread over eight 32-bit lanes.
DRAVON_AVX2 __m256i Weighted(__m256i bytes, __m256i weights)
{
    return _mm256_madd_epi16(_mm256_maddubs_epi16(bytes, weights), _mm256_set1_epi16(1));
}

// One chunk's sums, all lanes counted from zero at the chunk's start.
struct Chunk {
    __m256i s1{};      // Σ b
    __m256i s2{};      // the weighted sums and m·s1 terms
    __m256i s1Pairs{}; // Σ s1 before each pair (times 64)
    __m256i firsts{};  // Σ of each pair's first vector (times 32)
    std::size_t bytes = 0;
};

// A partial step of m bytes, already masked, whose weights give its bytes
// m..1.
DRAVON_AVX2 void Partial(Chunk& chunk, __m256i bytes, __m256i weights, unsigned m)
{
    chunk.s2 = _mm256_add_epi32(chunk.s2, _mm256_mullo_epi32(chunk.s1, _mm256_set1_epi32(static_cast<int>(m))));
    chunk.s2 = _mm256_add_epi32(chunk.s2, Weighted(bytes, weights));
    chunk.s1 = _mm256_add_epi32(chunk.s1, ByteSums(bytes));
    chunk.bytes += m;
}

// Pairs of aligned vectors. Each pair's weights are 64..33 for the first
// vector and 32..1 for the second: the weights 32..1 for both, plus 32 times
// the first vector's sum. The two products then fit one 16-bit lane
// (2 · 255 · (32 + 31) < 32768) and share one widening.
DRAVON_AVX2 void Pairs(Chunk& chunk, unsigned char const* p, std::size_t pairs)
{
    __m256i const weights = Load(kWeights);
    __m256i const ones = _mm256_set1_epi16(1);
    __m256i s1 = chunk.s1;
    __m256i s2 = chunk.s2;
    __m256i s1Pairs = chunk.s1Pairs;
    __m256i firsts = chunk.firsts;
    for (std::size_t i = 0; i < pairs; ++i, p += 64) {
        __m256i const a = _mm256_load_si256(reinterpret_cast<__m256i const*>(p));
        __m256i const b = _mm256_load_si256(reinterpret_cast<__m256i const*>(p + 32));
        __m256i const sumA = ByteSums(a);
        s1Pairs = _mm256_add_epi32(s1Pairs, s1);
        firsts = _mm256_add_epi32(firsts, sumA);
        s1 = _mm256_add_epi32(s1, _mm256_add_epi32(sumA, ByteSums(b)));
        __m256i const products = _mm256_add_epi16(_mm256_maddubs_epi16(a, weights), _mm256_maddubs_epi16(b, weights));
        s2 = _mm256_add_epi32(s2, _mm256_madd_epi16(products, ones));
    }
    chunk.s1 = s1;
    chunk.s2 = s2;
    chunk.s1Pairs = s1Pairs;
    chunk.firsts = firsts;
    chunk.bytes += 64 * pairs;
}

// Folds a chunk into the running sums, reduced.
DRAVON_AVX2 void Finish(Chunk const& chunk, std::uint32_t& s1, std::uint32_t& s2)
{
    __m256i const weighted = _mm256_add_epi32(
        chunk.s2, _mm256_add_epi32(_mm256_slli_epi32(chunk.s1Pairs, 6), _mm256_slli_epi32(chunk.firsts, 5)));
    std::uint64_t const high = std::uint64_t(s2) + std::uint64_t(chunk.bytes) * s1 + SumLanes(weighted);
    s1 = (s1 + SumLanes(chunk.s1)) % kBase;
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
    Chunk chunk;

    if (unsigned const head = static_cast<unsigned>(-reinterpret_cast<std::uintptr_t>(p) & 31)) {
        __m256i const bytes = _mm256_and_si256(Load(p), Load(kMasks + 64 - head));
        Partial(chunk, bytes, Load(kWeights + 32 - head), head);
        p += head;
    }

    std::size_t pairs = static_cast<std::size_t>(end - p) / 64;
    while (pairs > 0) {
        std::size_t const now = pairs < kPairsPerChunk ? pairs : kPairsPerChunk;
        Pairs(chunk, p, now);
        p += 64 * now;
        pairs -= now;
        if (pairs > 0) {
            Finish(chunk, s1, s2);
            chunk = Chunk();
        }
    }

    __m256i const weights = Load(kWeights);
    if (end - p >= 32) {
        Partial(chunk, _mm256_load_si256(reinterpret_cast<__m256i const*>(p)), weights, 32);
        p += 32;
    }
    if (unsigned const tail = static_cast<unsigned>(end - p)) {
        __m256i const bytes = _mm256_and_si256(Load(end - 32), Load(kMasks + tail));
        Partial(chunk, bytes, weights, tail);
    }
    Finish(chunk, s1, s2);
    return s1 | (s2 << 16);
}

} // namespace Dravon

#endif
