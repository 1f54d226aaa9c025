#include "pixels/ColourConversion.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "pixels/PlaneRows.h"

namespace Dravon {
namespace {

using Byte = unsigned char;

#if defined(__SSE2__)
// RGB to HSV of 16 pixels in vector registers. All 16 are loaded before
// anything is stored, so the output may be the input.
//
// The divisions run in single precision, four lanes at a time, and are
// exact. Every numerator n is below 2^16 in size and every divisor m a
// whole number from 1 to 255, so a quotient q = n / m that is not a whole
// number lies at least 1 / m from the nearest whole number, and
// 1 / m > 2^-16 |q|. The correctly rounded quotient is off by at most
// 2^-24 |q|, so it never reaches that whole number, and truncating it gives
// the integer quotient, toward zero as in C++.
class HSVFromRGB16 {
public:
    static void Convert(Byte const* r, Byte const* g, Byte const* b, Byte* h, Byte* s, Byte* v)
    {
        __m128i const red = _mm_loadu_si128(reinterpret_cast<__m128i const*>(r));
        __m128i const green = _mm_loadu_si128(reinterpret_cast<__m128i const*>(g));
        __m128i const blue = _mm_loadu_si128(reinterpret_cast<__m128i const*>(b));
        __m128i const max = _mm_max_epu8(_mm_max_epu8(red, green), blue);
        __m128i const min = _mm_min_epu8(_mm_min_epu8(red, green), blue);
        __m128i const range = _mm_sub_epi8(max, min);

        // The hue's sector by the tests in their order: red, then green,
        // then blue; its numerator x - y and its offset.
        __m128i const isRed = _mm_cmpeq_epi8(red, max);
        __m128i const isGreen = _mm_andnot_si128(isRed, _mm_cmpeq_epi8(green, max));
        __m128i const x = Select(isRed, green, Select(isGreen, blue, red));
        __m128i const y = Select(isRed, blue, Select(isGreen, red, green));
        __m128i const offset = _mm_or_si128(_mm_and_si128(isGreen, _mm_set1_epi8(85)),
                                            _mm_andnot_si128(_mm_or_si128(isRed, isGreen), _mm_set1_epi8(-86)));

        // A grey (range 0) has numerator 0, and black (max 0) a saturation
        // numerator of 0: dividing those by 1 gives the required 0.
        __m128i const zero = _mm_setzero_si128();
        __m128i const one = _mm_set1_epi8(1);
        __m128i const hueDivisor = _mm_max_epu8(range, one);
        __m128i const saturationDivisor = _mm_max_epu8(max, one);

        __m128i hue[2];
        __m128i saturation[2];
        for (int half = 0; half < 2; ++half) {
            __m128i const x16 = Widen(x, half);
            __m128i const y16 = Widen(y, half);
            // 43 (x - y): -10965 to 10965.
            __m128i const hueNumerator = _mm_mullo_epi16(_mm_sub_epi16(x16, y16), _mm_set1_epi16(43));
            // (max >> 1) + 255 range: up to 65152, unsigned.
            __m128i const max16 = Widen(max, half);
            __m128i const saturationNumerator =
                _mm_add_epi16(_mm_srli_epi16(max16, 1), _mm_mullo_epi16(Widen(range, half), _mm_set1_epi16(255)));
            __m128i const hueDivisor16 = Widen(hueDivisor, half);
            __m128i const saturationDivisor16 = Widen(saturationDivisor, half);
            hue[half] = _mm_packs_epi32(
                Quotient(_mm_srai_epi32(_mm_unpacklo_epi16(hueNumerator, hueNumerator), 16),
                         _mm_unpacklo_epi16(hueDivisor16, zero)),
                Quotient(_mm_srai_epi32(_mm_unpackhi_epi16(hueNumerator, hueNumerator), 16),
                         _mm_unpackhi_epi16(hueDivisor16, zero)));
            saturation[half] =
                _mm_packs_epi32(Quotient(_mm_unpacklo_epi16(saturationNumerator, zero),
                                         _mm_unpacklo_epi16(saturationDivisor16, zero)),
                                Quotient(_mm_unpackhi_epi16(saturationNumerator, zero),
                                         _mm_unpackhi_epi16(saturationDivisor16, zero)));
        }
        // The hue quotients (-43 to 43) fit signed bytes; adding the offset
        // byte-wise keeps the sum modulo 256.
        __m128i const hueBytes = _mm_add_epi8(_mm_packs_epi16(hue[0], hue[1]), offset);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(h), hueBytes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(s), _mm_packus_epi16(saturation[0], saturation[1]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(v), max);
    }

private:
    static __m128i Select(__m128i mask, __m128i a, __m128i b)
    {
        return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
    }

    // Bytes 0-7 (half 0) or 8-15 (half 1) as 16-bit lanes.
    static __m128i Widen(__m128i bytes, int half)
    {
        return half == 0 ? _mm_unpacklo_epi8(bytes, _mm_setzero_si128()) : _mm_unpackhi_epi8(bytes, _mm_setzero_si128());
    }

    static __m128i Quotient(__m128i numerator, __m128i divisor)
    {
        return _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(numerator), _mm_cvtepi32_ps(divisor)));
    }
};
#endif

// Calls `row` with the three destination and three source rows and the
// width, row after row.
template <class Row> void ForRows3(CPixels& dst, CPixels const& src, Row row)
{
    if (!HasArea(dst) || !HasPlanes(dst, 3) || !HasPlanes(src, 3))
        return;
    PlaneRows<> const d[3] = {Plane(dst, 0), Plane(dst, 1), Plane(dst, 2)};
    PlaneRows<> const s[3] = {Plane(src, 0), Plane(src, 1), Plane(src, 2)};
    for (int y = 0; y < dst.GetHeight(); ++y)
        row(d[0].At(y), d[1].At(y), d[2].At(y), s[0].At(y), s[1].At(y), s[2].At(y), dst.GetWidth());
}

// A row pixel by pixel through a single-pixel conversion, from `x` on.
template <class Pixel>
void PixelByPixel(Pixel pixel, Byte* d0, Byte* d1, Byte* d2, Byte const* s0, Byte const* s1, Byte const* s2, int x,
                  int width)
{
    for (; x < width; ++x) {
        Byte a = s0[x];
        Byte b = s1[x];
        Byte c = s2[x];
        pixel(a, b, c);
        d0[x] = a;
        d1[x] = b;
        d2[x] = c;
    }
}

void RGBToHSVRow(Byte* h, Byte* s, Byte* v, Byte const* r, Byte const* g, Byte const* b, int width)
{
    int x = 0;
#if defined(__SSE2__)
    for (; x + 16 <= width; x += 16)
        HSVFromRGB16::Convert(r + x, g + x, b + x, h + x, s + x, v + x);
#endif
    PixelByPixel(static_cast<void (*)(Byte&, Byte&, Byte&)>(RGBToHSV_8), h, s, v, r, g, b, x, width);
}

void HSVToRGBRow(Byte* r, Byte* g, Byte* b, Byte const* h, Byte const* s, Byte const* v, int width)
{
    PixelByPixel(static_cast<void (*)(Byte&, Byte&, Byte&)>(HSVToRGB_8), r, g, b, h, s, v, 0, width);
}

} // namespace

void RGBToHSV_8(unsigned char& red, unsigned char& green, unsigned char& blue)
{
    int const r = red;
    int const g = green;
    int const b = blue;
    int const max = std::max({r, g, b});
    int const min = std::min({r, g, b});
    if (max == 0) {
        red = green = blue = 0;
        return;
    }
    int const range = max - min;
    int hue = 0;
    if (range != 0) {
        if (r == max)
            hue = (g - b) * 43 / range;
        else if (g == max)
            hue = (b - r) * 43 / range + 85;
        else
            hue = (r - g) * 43 / range + 170;
    }
    red = static_cast<Byte>(hue); // modulo 256: the red sector's -43 to -1 become 213 to 255
    green = static_cast<Byte>(((max >> 1) + range * 255) / max);
    blue = static_cast<Byte>(max);
}

void HSVToRGB_8(unsigned char& hue, unsigned char& saturation, unsigned char& value)
{
    unsigned int const h = hue;
    unsigned int const s = saturation;
    unsigned int const v = value;
    if (s == 0) {
        hue = saturation = value;
        return;
    }
    unsigned int const f = (h % 43) * 6;
    // The largest product, 65535 * 65280, still fits 32 bits.
    auto const p = static_cast<Byte>(((255 - s) * v) >> 8);
    auto const q = static_cast<Byte>(((65535 - f * s) * (v << 8)) >> 24);
    auto const t = static_cast<Byte>(((65535 - (255 - f) * s) * (v << 8)) >> 24);
    Byte const v8 = value;
    switch (h / 43) { // 0 to 5 for any 8-bit hue
    case 0: hue = v8, saturation = t, value = p; break;
    case 1: hue = q, saturation = v8, value = p; break;
    case 2: hue = p, saturation = v8, value = t; break;
    case 3: hue = p, saturation = q, value = v8; break;
    case 4: hue = t, saturation = p, value = v8; break;
    default: hue = v8, saturation = p, value = q; break;
    }
}

void RGBToHSV_8(CPixels& pix) { RGBToHSV_8(pix, pix); }

void RGBToHSV_8(CPixels& dst, CPixels const& src) { ForRows3(dst, src, RGBToHSVRow); }

void HSVToRGB_8(CPixels& pix) { HSVToRGB_8(pix, pix); }

void HSVToRGB_8(CPixels& dst, CPixels const& src) { ForRows3(dst, src, HSVToRGBRow); }

// A plain loop of byte maxima, which the compiler runs 16 or 32 bytes at a
// time.
void RGBToV_8(CPixels& dst, CPixels const& src)
{
    if (!HasArea(dst) || !dst.GetPtr(0) || !HasPlanes(src, 3))
        return;
    PlaneRows<> const d = Plane(dst, 0);
    PlaneRows<> const s[3] = {Plane(src, 0), Plane(src, 1), Plane(src, 2)};
    int const width = dst.GetWidth();
    for (int y = 0; y < dst.GetHeight(); ++y) {
        Byte* const out = d.At(y);
        Byte const* const r = s[0].At(y);
        Byte const* const g = s[1].At(y);
        Byte const* const b = s[2].At(y);
        for (int x = 0; x < width; ++x)
            out[x] = std::max(std::max(r[x], g[x]), b[x]);
    }
}

} // namespace Dravon
