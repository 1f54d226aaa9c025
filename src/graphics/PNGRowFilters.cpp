#include "graphics/PNGRowFilters.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Each filter predicts a byte from its neighbours (a left, b above, c upper
// left, one pixel apart) and the row stores the difference; decoding adds the
// prediction back:
//
//   Sub      x += a
//   Up       x += b
//   Average  x += (a + b) / 2
//   Paeth    x += whichever of a, b, c is nearest to a + b - c
//
// Up has no dependency along the row and vectorises as it is. The others
// depend on the pixel just decoded: Sub becomes a prefix sum over 16 bytes at
// a time (log steps of shifted adds, then the last pixel of the previous
// block added to all), Average and Paeth decode a pixel at a time with all its
// channels in one register. Rows of other pixel sizes take the plain loops.

namespace Dravon {

namespace {

using Byte = unsigned char;

void UnfilterUp(Byte* row, Byte const* above, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        row[i] = static_cast<Byte>(row[i] + above[i]);
}

void UnfilterSubFrom(Byte* row, std::size_t from, std::size_t length, unsigned int bpp)
{
    for (std::size_t i = from; i < length; ++i)
        row[i] = static_cast<Byte>(row[i] + (i >= bpp ? row[i - bpp] : 0));
}

void UnfilterAverageFrom(Byte* row, Byte const* above, std::size_t from, std::size_t length, unsigned int bpp)
{
    for (std::size_t i = from; i < length; ++i) {
        unsigned int const left = i >= bpp ? row[i - bpp] : 0;
        row[i] = static_cast<Byte>(row[i] + ((left + above[i]) >> 1));
    }
}

// The nearest of a, b, c to a + b - c; ties go to a, then b.
inline int PaethPredictor(int a, int b, int c)
{
    int const pa = std::abs(b - c);
    int const pb = std::abs(a - c);
    int const pc = std::abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

void UnfilterPaethFrom(Byte* row, Byte const* above, std::size_t from, std::size_t length, unsigned int bpp)
{
    for (std::size_t i = from; i < length; ++i) {
        int const a = i >= bpp ? row[i - bpp] : 0;
        int const c = i >= bpp ? above[i - bpp] : 0;
        row[i] = static_cast<Byte>(row[i] + PaethPredictor(a, above[i], c));
    }
}

#if defined(__SSE2__)

// One pixel of N bytes in the low bytes of a register, and back.
template <unsigned int N>
__m128i LoadPixel(Byte const* p)
{
    std::uint32_t v = 0;
    std::memcpy(&v, p, N);
    return _mm_cvtsi32_si128(static_cast<int>(v));
}

template <unsigned int N>
void StorePixel(Byte* p, __m128i v)
{
    auto const bits = static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
    std::memcpy(p, &bits, N);
}

// Each pixel of the block plus all the pixels before it in the block. For
// three-byte pixels only the first twelve bytes are meaningful.
template <unsigned int N>
__m128i PrefixSum(__m128i x)
{
    if constexpr (N == 1)
        x = _mm_add_epi8(x, _mm_slli_si128(x, 1));
    if constexpr (N <= 2)
        x = _mm_add_epi8(x, _mm_slli_si128(x, 2));
    if constexpr (N == 3) {
        x = _mm_add_epi8(x, _mm_slli_si128(x, 3));
        x = _mm_add_epi8(x, _mm_slli_si128(x, 6));
    } else {
        x = _mm_add_epi8(x, _mm_slli_si128(x, 4));
        x = _mm_add_epi8(x, _mm_slli_si128(x, 8));
    }
    return x;
}

// The block's last pixel repeated over the block.
template <unsigned int N>
__m128i BroadcastLastPixel(__m128i x)
{
    if constexpr (N == 1) {
        __m128i c = _mm_srli_si128(x, 15);
        c = _mm_unpacklo_epi8(c, c);
        c = _mm_unpacklo_epi16(c, c);
        return _mm_shuffle_epi32(c, 0);
    } else if constexpr (N == 2) {
        return _mm_shuffle_epi32(_mm_shufflehi_epi16(x, 0xFF), 0xFF);
    } else if constexpr (N == 3) {
        __m128i c = _mm_and_si128(_mm_srli_si128(x, 9), _mm_setr_epi32(0xFFFFFF, 0, 0, 0));
        c = _mm_or_si128(c, _mm_slli_si128(c, 3));
        return _mm_or_si128(c, _mm_slli_si128(c, 6));
    } else {
        return _mm_shuffle_epi32(x, 0xFF);
    }
}

template <unsigned int N>
void UnfilterSub(Byte* row, std::size_t length)
{
    // Three-byte pixels advance by the four whole pixels of a block and
    // write its last four bytes back unchanged.
    constexpr std::size_t kAdvance = N == 3 ? 12 : 16;
    __m128i const keep = _mm_setr_epi32(-1, -1, -1, N == 3 ? 0 : -1);
    __m128i carry = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= length; i += kAdvance) {
        __m128i const raw = _mm_loadu_si128(reinterpret_cast<__m128i const*>(row + i));
        __m128i x = _mm_add_epi8(PrefixSum<N>(raw), carry);
        x = _mm_or_si128(_mm_and_si128(x, keep), _mm_andnot_si128(keep, raw));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), x);
        carry = BroadcastLastPixel<N>(x);
    }
    UnfilterSubFrom(row, i, length, N);
}

template <unsigned int N>
void UnfilterAverage(Byte* row, Byte const* above, std::size_t length)
{
    __m128i const one = _mm_set1_epi8(1);
    __m128i a = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + N <= length; i += N) {
        __m128i const b = LoadPixel<N>(above + i);
        // avg_epu8 rounds up; the filter wants the floor.
        __m128i const mean = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
        a = _mm_add_epi8(LoadPixel<N>(row + i), mean);
        StorePixel<N>(row + i, a);
    }
    UnfilterAverageFrom(row, above, i, length, N);
}

inline __m128i Abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

template <unsigned int N>
void UnfilterPaeth(Byte* row, Byte const* above, std::size_t length)
{
    __m128i const zero = _mm_setzero_si128();
    __m128i a = zero; // left, 16 bits a sample
    __m128i c = zero; // upper left
    std::size_t i = 0;
    for (; i + N <= length; i += N) {
        __m128i const b = _mm_unpacklo_epi8(LoadPixel<N>(above + i), zero);
        __m128i const bc = _mm_sub_epi16(b, c);
        __m128i const ac = _mm_sub_epi16(a, c);
        __m128i const pa = Abs16(bc);
        __m128i const pb = Abs16(ac);
        __m128i const pc = Abs16(_mm_add_epi16(ac, bc));
        __m128i const notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
        __m128i const takeC = _mm_cmpgt_epi16(pb, pc);
        __m128i const bOrC = _mm_or_si128(_mm_and_si128(takeC, c), _mm_andnot_si128(takeC, b));
        __m128i const predictor = _mm_or_si128(_mm_and_si128(notA, bOrC), _mm_andnot_si128(notA, a));
        __m128i const x = _mm_add_epi8(LoadPixel<N>(row + i), _mm_packus_epi16(predictor, predictor));
        StorePixel<N>(row + i, x);
        a = _mm_unpacklo_epi8(x, zero);
        c = b;
    }
    UnfilterPaethFrom(row, above, i, length, N);
}

template <unsigned int N>
bool UnfilterVector(unsigned int filter, Byte* row, Byte const* above, std::size_t length)
{
    switch (filter) {
    case kPNGFilterSub:
        UnfilterSub<N>(row, length);
        return true;
    case kPNGFilterAverage:
        if constexpr (N == 1)
            return false; // one channel: no lanes to share the work
        UnfilterAverage<N>(row, above, length);
        return true;
    case kPNGFilterPaeth:
        if constexpr (N == 1)
            return false;
        UnfilterPaeth<N>(row, above, length);
        return true;
    default:
        return false;
    }
}

// The vector form for the pixel sizes of 8-bit images; false for the others.
bool UnfilterVector(unsigned int filter, Byte* row, Byte const* above, std::size_t length, unsigned int bpp)
{
    switch (bpp) {
    case 1:
        return UnfilterVector<1>(filter, row, above, length);
    case 2:
        return UnfilterVector<2>(filter, row, above, length);
    case 3:
        return UnfilterVector<3>(filter, row, above, length);
    case 4:
        return UnfilterVector<4>(filter, row, above, length);
    default:
        return false;
    }
}

#else

bool UnfilterVector(unsigned int, Byte*, Byte const*, std::size_t, unsigned int) { return false; }

#endif

} // namespace

void UnfilterPNGRow(unsigned int filter, unsigned char* row, unsigned char const* above, std::size_t length,
                    unsigned int bpp)
{
    if (filter == kPNGFilterUp) {
        UnfilterUp(row, above, length);
        return;
    }
    if (UnfilterVector(filter, row, above, length, bpp))
        return;
    switch (filter) {
    case kPNGFilterSub:
        UnfilterSubFrom(row, 0, length, bpp);
        break;
    case kPNGFilterAverage:
        UnfilterAverageFrom(row, above, 0, length, bpp);
        break;
    case kPNGFilterPaeth:
        UnfilterPaethFrom(row, above, 0, length, bpp);
        break;
    default:
        break; // None, and types the format does not know: as it is
    }
}

} // namespace Dravon
