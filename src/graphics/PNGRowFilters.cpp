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
// block added to all). Average and Paeth run byte by byte with the pixel
// just decoded kept in registers; a vector form with a pixel's channels in
// one register waits for the whole prediction at every pixel and measured
// slower. Pixel sizes other than those of 8-bit images take plain loops.
//
// Without a row above (the first row of an image or pass) b and c are 0.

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

// Average and Paeth for rows of N-byte pixels, from byte i (at least N) on;
// gives where it stopped. The pixel just decoded stays in registers, channel by channel: a
// reload of it from the row would wait for its store at every byte.
template <unsigned int N, class Predict>
std::size_t UnfilterPixels(Byte* row, Byte const* above, std::size_t i, std::size_t length, Predict predict)
{
    int a[N];
    int c[N];
    for (unsigned int k = 0; k < N; ++k) {
        a[k] = row[i - N + k];
        c[k] = above[i - N + k];
    }
    for (; i + N <= length; i += N) {
        for (unsigned int k = 0; k < N; ++k) {
            int const b = above[i + k];
            a[k] = static_cast<Byte>(row[i + k] + predict(a[k], b, c[k]));
            c[k] = b;
            row[i + k] = static_cast<Byte>(a[k]);
        }
    }
    return i;
}

// Runs the register form for the pixel sizes given (`registers` up to 4)
// and finishes the row (other pixel sizes, a partial last pixel) byte by
// byte.
template <class Predict>
void UnfilterWithLeft(Byte* row, Byte const* above, std::size_t length, unsigned int bpp, unsigned int registers,
                      Predict predict)
{
    std::size_t i = 0;
    for (; i < bpp && i < length; ++i)
        row[i] = static_cast<Byte>(row[i] + predict(0, above[i], 0));
    switch (i == length || bpp > registers ? 0 : bpp) {
    case 1:
        i = UnfilterPixels<1>(row, above, i, length, predict);
        break;
    case 2:
        i = UnfilterPixels<2>(row, above, i, length, predict);
        break;
    case 3:
        i = UnfilterPixels<3>(row, above, i, length, predict);
        break;
    case 4:
        i = UnfilterPixels<4>(row, above, i, length, predict);
        break;
    default:
        break;
    }
    for (; i < length; ++i)
        row[i] = static_cast<Byte>(row[i] + predict(row[i - bpp], above[i], above[i - bpp]));
}

int AveragePredictor(int a, int b, int) { return (a + b) >> 1; }

// The nearest of a, b, c to p = a + b - c, ties going to a, then b; with
// |p - a| = |b - c|, |p - b| = |a - c| and |p - c| = |a - c + b - c|.
//
// Branches, not selects: in the smooth pictures icons are, the choice mostly
// repeats from byte to byte, so the branches are predicted and the next byte
// need not wait for the comparisons. Only one-byte pixels take the register
// form: unrolled over the channels of wider pixels the compiler turns the
// branches into selects, which measured twice as slow.
int PaethPredictor(int a, int b, int c)
{
    int const bc = b - c;
    int const ac = a - c;
    int pa = std::abs(bc);
    int const pb = std::abs(ac);
    int const pc = std::abs(ac + bc);
    if (pb < pa) {
        pa = pb;
        a = b;
    }
    if (pc < pa)
        a = c;
    return a;
}

#if defined(__SSE2__)

// The low N bytes of a register.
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
    // store only those twelve bytes: a store reaching into the next block's
    // load would stall that load.
    constexpr std::size_t kAdvance = N == 3 ? 12 : 16;
    __m128i carry = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= length; i += kAdvance) {
        __m128i const x =
            _mm_add_epi8(PrefixSum<N>(_mm_loadu_si128(reinterpret_cast<__m128i const*>(row + i))), carry);
        if constexpr (N == 3) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(row + i), x);
            StorePixel<4>(row + i + 8, _mm_srli_si128(x, 8));
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), x);
        }
        carry = BroadcastLastPixel<N>(x);
    }
    UnfilterSubFrom(row, i, length, N);
}

// The vector form of Sub for the pixel sizes of 8-bit images; false for the
// other filters and sizes.
bool UnfilterVector(unsigned int filter, Byte* row, std::size_t length, unsigned int bpp)
{
    if (filter != kPNGFilterSub)
        return false;
    switch (bpp) {
    case 1:
        UnfilterSub<1>(row, length);
        return true;
    case 2:
        UnfilterSub<2>(row, length);
        return true;
    case 3:
        UnfilterSub<3>(row, length);
        return true;
    case 4:
        UnfilterSub<4>(row, length);
        return true;
    default:
        return false;
    }
}

#else

bool UnfilterVector(unsigned int, Byte*, std::size_t, unsigned int) { return false; }

#endif

} // namespace

void UnfilterPNGRow(unsigned int filter, unsigned char* row, unsigned char const* above, std::size_t length,
                    unsigned int bpp)
{
    switch (filter) {
    case kPNGFilterSub:
        if (!UnfilterVector(filter, row, length, bpp))
            UnfilterSubFrom(row, 0, length, bpp);
        break;
    case kPNGFilterUp:
        if (above)
            UnfilterUp(row, above, length);
        break;
    case kPNGFilterAverage:
        if (above) {
            UnfilterWithLeft(row, above, length, bpp, 4, AveragePredictor);
        } else {
            for (std::size_t i = bpp; i < length; ++i)
                row[i] = static_cast<Byte>(row[i] + (row[i - bpp] >> 1));
        }
        break;
    case kPNGFilterPaeth:
        // With b and c 0 the nearest to a is a: Sub.
        if (above)
            UnfilterWithLeft(row, above, length, bpp, 1, PaethPredictor);
        else
            UnfilterPNGRow(kPNGFilterSub, row, nullptr, length, bpp);
        break;
    default:
        break; // None, and types the format does not know: as it is
    }
}

} // namespace Dravon
