#include "gfx/Compositing.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat::gfx::pixels {
namespace {

// A byte times a byte over 255, to the nearest: (t + 128) * 257 >> 16 with
// t the product. Premultiply's (t + 127) / 255 is the same number.
inline std::uint32_t Multiply(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t const t = a * b + 0x80;
    return (t + (t >> 8)) >> 8;
}

// The kernel for one kind of source. In memory the target is A, R, G, B on
// this (little-endian) machine, and so is every source once native words are
// turned.
template <bool Native, bool Premultiply>
void Over(std::uint8_t const* source, std::uint8_t* target, std::size_t count)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    __m128i const zero = _mm_setzero_si128();
    __m128i const half = _mm_set1_epi16(0x80);
    __m128i const divide = _mm_set1_epi16(0x0101);
    __m128i const full = _mm_set1_epi16(0xFF);
    __m128i const colour = _mm_set_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
    __m128i const opaque = _mm_set_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    // Each pixel's alpha (its first component) in all four of its lanes.
    auto alphaOf = [](__m128i v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0x00), 0x00); };
    auto times = [&](__m128i v, __m128i by) {
        return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(v, by), half), divide);
    };
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<__m128i const*>(source + 4 * i));
        if constexpr (Native) {
            s = _mm_or_si128(_mm_slli_epi16(s, 8), _mm_srli_epi16(s, 8));
            s = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xB1), 0xB1);
        }
        __m128i sLow = _mm_unpacklo_epi8(s, zero), sHigh = _mm_unpackhi_epi8(s, zero);
        if constexpr (Premultiply) {
            sLow = times(sLow, _mm_or_si128(_mm_and_si128(alphaOf(sLow), colour), opaque));
            sHigh = times(sHigh, _mm_or_si128(_mm_and_si128(alphaOf(sHigh), colour), opaque));
            s = _mm_packus_epi16(sLow, sHigh);
        }
        __m128i const d = _mm_loadu_si128(reinterpret_cast<__m128i const*>(target + 4 * i));
        __m128i const low = times(_mm_unpacklo_epi8(d, zero), _mm_xor_si128(alphaOf(sLow), full));
        __m128i const high = times(_mm_unpackhi_epi8(d, zero), _mm_xor_si128(alphaOf(sHigh), full));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + 4 * i), _mm_adds_epu8(_mm_packus_epi16(low, high), s));
    }
#endif
    for (; i < count; ++i) {
        std::uint8_t const* p = source + 4 * i;
        std::uint8_t s[4] = { p[0], p[1], p[2], p[3] };
        if constexpr (Native)
            s[0] = p[3], s[1] = p[2], s[2] = p[1], s[3] = p[0];
        if constexpr (Premultiply) {
            for (int c = 1; c < 4; ++c)
                s[c] = static_cast<std::uint8_t>(Multiply(s[c], s[0]));
        }
        std::uint8_t* const d = target + 4 * i;
        for (int c = 0; c < 4; ++c) {
            std::uint32_t const sum = s[c] + Multiply(d[c], 255u - s[0]);
            d[c] = static_cast<std::uint8_t>(sum > 255 ? 255 : sum);
        }
    }
}

} // namespace

bool OverOntoReversedTakes(PixelFormat format)
{
    return std::endian::native == std::endian::little
        && (format == PixelFormat::BGRA32Pre || format == PixelFormat::ARGB32Pre || format == PixelFormat::ARGB32);
}

void OverOntoReversed(PixelFormat format, std::uint8_t const* source, std::uint8_t* target, std::size_t count)
{
    // On this little-endian machine native words are B, G, R, A in memory.
    if (format == PixelFormat::BGRA32Pre)
        Over<true, false>(source, target, count);
    else if (format == PixelFormat::ARGB32Pre)
        Over<false, false>(source, target, count);
    else
        Over<false, true>(source, target, count);
}

} // namespace plat::gfx::pixels
