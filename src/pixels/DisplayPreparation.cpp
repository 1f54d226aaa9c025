#include "pixels/DisplayPreparation.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/CRectL.h"
#include "pixels/CBlendTable.h"
#include "pixels/CDisplayPixmap.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define DRAVON_DISPLAY_SIMD 1
#else
#define DRAVON_DISPLAY_SIMD 0
#endif

namespace Dravon {
namespace {

using Byte = unsigned char;

// Each operation writes a row in two parts that give the same bytes: blocks
// of 16 pixels with 16-byte vectors (SSE2, which every x86-64 has), then the
// pixels left over one at a time. Without SSE2 the scalar part does the row.
//
//   source planes   r: r0 r1 ... r15   g: g0 ... g15   b: ...   a: ...
//                        \   unpack bytes, then 16-bit pairs   /
//   display         a0 r0 g0 b0 | a1 r1 g1 b1 | ... | a15 r15 g15 b15
//
// A blend-table product T[a, c] = (a * c + 127) / 255 is computed in 16-bit
// lanes as (t + (t >> 8)) >> 8 with t = a * c + 128, which equals the table
// entry for every a and c; the scalar part reads the table itself.

// The start of one row of each view, and whether its blocks store past the
// caches.
struct Row {
    Byte const* src[4];
    Byte* dst;
    Byte* mask;
    bool stream;
};

#if DRAVON_DISPLAY_SIMD
using Vector = __m128i;

Vector Load(Byte const* p) { return _mm_loadu_si128(reinterpret_cast<Vector const*>(p)); }
// A store that streams past the caches where the row asks for it and the
// address allows it.
void Store(Row const& r, Byte* p, Vector v)
{
    if (r.stream && (reinterpret_cast<std::uintptr_t>(p) & 15) == 0)
        _mm_stream_si128(reinterpret_cast<Vector*>(p), v);
    else
        _mm_storeu_si128(reinterpret_cast<Vector*>(p), v);
}

// Sixteen pixels of bytes (b0, b1, b2, b3) from four vectors of sixteen
// samples, as four vectors of four pixels.
struct Pixels16 {
    Vector v[4];
};

Pixels16 Interleave(Vector b0, Vector b1, Vector b2, Vector b3)
{
    Vector const lo01 = _mm_unpacklo_epi8(b0, b1);
    Vector const hi01 = _mm_unpackhi_epi8(b0, b1);
    Vector const lo23 = _mm_unpacklo_epi8(b2, b3);
    Vector const hi23 = _mm_unpackhi_epi8(b2, b3);
    return {{_mm_unpacklo_epi16(lo01, lo23), _mm_unpackhi_epi16(lo01, lo23), _mm_unpacklo_epi16(hi01, hi23),
             _mm_unpackhi_epi16(hi01, hi23)}};
}

// Byte 0 of every pixel (the low byte of a little-endian word).
Vector FirstBytes() { return _mm_set1_epi32(0xFF); }

// Byte 0 of each pixel from `first`, bytes 1 to 3 from `rest`.
Vector MergeFirst(Vector first, Vector rest)
{
    Vector const mask = FirstBytes();
    return _mm_or_si128(_mm_and_si128(first, mask), _mm_andnot_si128(mask, rest));
}

void StorePixels(Row const& r, Byte* d, Pixels16 const& pixels)
{
    for (int k = 0; k < 4; ++k)
        Store(r, d + 16 * k, pixels.v[k]);
}

// Writes bytes 1 to 3 of each pixel and keeps byte 0.
void StoreKeepingFirst(Row const& r, Byte* d, Pixels16 const& pixels)
{
    for (int k = 0; k < 4; ++k)
        Store(r, d + 16 * k, MergeFirst(Load(d + 16 * k), pixels.v[k]));
}

// T[level, c] of every byte.
Vector Scale(Vector samples, Vector levels)
{
    Vector const zero = _mm_setzero_si128();
    Vector const round = _mm_set1_epi16(128);
    auto half = [&](Vector s, Vector l) {
        Vector const t = _mm_add_epi16(_mm_mullo_epi16(s, l), round);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    Vector const lo = half(_mm_unpacklo_epi8(samples, zero), _mm_unpacklo_epi8(levels, zero));
    Vector const hi = half(_mm_unpackhi_epi8(samples, zero), _mm_unpackhi_epi8(levels, zero));
    return _mm_packus_epi16(lo, hi);
}

// Each pixel's bytes 1 to 3 scaled by its level, byte 0 the level.
Pixels16 Premultiply(Pixels16 const& pixels, Pixels16 const& levels)
{
    Pixels16 out;
    for (int k = 0; k < 4; ++k)
        out.v[k] = MergeFirst(levels.v[k], Scale(pixels.v[k], levels.v[k]));
    return out;
}

Vector Ones() { return _mm_set1_epi8(static_cast<char>(0xFF)); }
#endif

// The operations. Each names the source planes it reads and the bytes of a
// destination pixel, and writes pixel x (Pixel) or pixels x to x + 15
// (Block) of a row.
struct Gray {
    static constexpr int kPlanes = 1;
    static constexpr int kPixelBytes = 1;
    static constexpr bool kStream = false;

    void Pixel(Row const& r, int x) const { r.dst[x] = static_cast<Byte>(~r.src[0][x]); }
#if DRAVON_DISPLAY_SIMD
    void Block(Row const& r, int x) const { Store(r, r.dst + x, _mm_xor_si128(Load(r.src[0] + x), Ones())); }
#endif
};

struct GrayToRGBNoAlpha {
    static constexpr int kPlanes = 1;
    static constexpr int kPixelBytes = 4;
    static constexpr bool kStream = false;

    void Pixel(Row const& r, int x) const
    {
        Byte* const d = r.dst + 4 * x;
        Byte const g = r.src[0][x];
        d[0] = 255, d[1] = g, d[2] = g, d[3] = g;
    }
#if DRAVON_DISPLAY_SIMD
    void Block(Row const& r, int x) const
    {
        Vector const g = Load(r.src[0] + x);
        StorePixels(r, r.dst + 4 * x, Interleave(Ones(), g, g, g));
    }
#endif
};

struct GrayAlpha {
    static constexpr int kPlanes = 2;
    static constexpr int kPixelBytes = 4;
    static constexpr bool kStream = false;

    void Pixel(Row const& r, int x) const
    {
        Byte* const d = r.dst + 4 * x;
        Byte const g = r.src[0][x];
        d[0] = r.src[1][x], d[1] = g, d[2] = g, d[3] = g;
    }
#if DRAVON_DISPLAY_SIMD
    void Block(Row const& r, int x) const
    {
        Vector const g = Load(r.src[0] + x);
        StorePixels(r, r.dst + 4 * x, Interleave(Load(r.src[1] + x), g, g, g));
    }
#endif
};

// Grey into bytes 1 to 3, byte 0 kept: the colour half of the grey-alpha
// form with a mask, which says how many planes it reads.
struct GrayKeepingFirst {
    static constexpr int kPixelBytes = 4;
    static constexpr bool kStream = false;

    void Pixel(Row const& r, int x) const
    {
        Byte* const d = r.dst + 4 * x;
        Byte const g = r.src[0][x];
        d[1] = g, d[2] = g, d[3] = g;
    }
#if DRAVON_DISPLAY_SIMD
    void Block(Row const& r, int x) const
    {
        Vector const g = Load(r.src[0] + x);
        StoreKeepingFirst(r, r.dst + 4 * x, Interleave(g, g, g, g));
    }
#endif
};

struct RGB {
    static constexpr int kPlanes = 3;
    static constexpr int kPixelBytes = 4;
    static constexpr bool kStream = false;

    void Pixel(Row const& r, int x) const
    {
        Byte* const d = r.dst + 4 * x;
        d[1] = r.src[0][x], d[2] = r.src[1][x], d[3] = r.src[2][x];
    }
#if DRAVON_DISPLAY_SIMD
    void Block(Row const& r, int x) const
    {
        Vector const red = Load(r.src[0] + x);
        StoreKeepingFirst(r, r.dst + 4 * x, Interleave(red, red, Load(r.src[1] + x), Load(r.src[2] + x)));
    }
#endif
};

struct RGBAlphaNoBlend {
    static constexpr int kPlanes = 4;
    static constexpr int kPixelBytes = 4;
    static constexpr bool kStream = true;

    void Pixel(Row const& r, int x) const
    {
        Byte* const d = r.dst + 4 * x;
        d[0] = r.src[3][x], d[1] = r.src[0][x], d[2] = r.src[1][x], d[3] = r.src[2][x];
    }
#if DRAVON_DISPLAY_SIMD
    void Block(Row const& r, int x) const
    {
        StorePixels(r, r.dst + 4 * x, Interleave(Load(r.src[3] + x), Load(r.src[0] + x), Load(r.src[1] + x),
                                              Load(r.src[2] + x)));
    }
#endif
};

struct RGBAlpha {
    static constexpr int kPlanes = 4;
    static constexpr int kPixelBytes = 4;
    static constexpr bool kStream = true;

    Byte const* table;

    void Pixel(Row const& r, int x) const
    {
        Byte* const d = r.dst + 4 * x;
        Byte const a = r.src[3][x];
        Byte const* const level = table + (a << 8);
        d[0] = a, d[1] = level[r.src[0][x]], d[2] = level[r.src[1][x]], d[3] = level[r.src[2][x]];
    }
#if DRAVON_DISPLAY_SIMD
    void Block(Row const& r, int x) const
    {
        Vector const a = Load(r.src[3] + x);
        Pixels16 const pixels = Interleave(a, Load(r.src[0] + x), Load(r.src[1] + x), Load(r.src[2] + x));
        StorePixels(r, r.dst + 4 * x, Premultiply(pixels, Interleave(a, a, a, a)));
    }
#endif
};

// A colour operation that also copies source plane kAlpha to the mask.
template <class Colour, int kAlpha> struct WithMask : Colour {
    static constexpr int kPlanes = kAlpha + 1;

    void Pixel(Row const& r, int x) const
    {
        Colour::Pixel(r, x);
        r.mask[x] = r.src[kAlpha][x];
    }
#if DRAVON_DISPLAY_SIMD
    void Block(Row const& r, int x) const
    {
        Colour::Block(r, x);
        Store(r, r.mask + x, Load(r.src[kAlpha] + x));
    }
#endif
};

using GrayAlphaMask = WithMask<GrayKeepingFirst, 1>;
using RGBAlphaMask = WithMask<RGB, 3>;

// In place: the display's own colour scaled by the matte.
struct Mat {
    static constexpr int kPlanes = 1;
    static constexpr int kPixelBytes = 4;
    static constexpr bool kStream = false;

    Byte const* table;

    void Pixel(Row const& r, int x) const
    {
        Byte* const d = r.dst + 4 * x;
        Byte const m = r.src[0][x];
        Byte const* const level = table + (m << 8);
        d[0] = m, d[1] = level[d[1]], d[2] = level[d[2]], d[3] = level[d[3]];
    }
#if DRAVON_DISPLAY_SIMD
    void Block(Row const& r, int x) const
    {
        Byte* const d = r.dst + 4 * x;
        Vector const m = Load(r.src[0] + x);
        Pixels16 pixels;
        for (int k = 0; k < 4; ++k)
            pixels.v[k] = Load(d + 16 * k);
        StorePixels(r, d, Premultiply(pixels, Interleave(m, m, m, m)));
    }
#endif
};

// Streaming stores. The operations that read four planes and write every
// byte of the display (no byte kept, no mask) send large displays past the
// caches: with four streams to read, a cache line fetched only to be
// overwritten costs bandwidth they need, and a display that large would
// leave the caches before it is drawn anyway. Measured on 4096 x 4096
// pixels, the same stores slow the operations that read fewer planes, and
// gain nothing where the display is read first.
constexpr long kStreamingBytes = 8L << 20;

Byte const* BlendTable() { return CBlendTable::Get(true)->Data(); }

template <class Op> void PrepareRow(Op const& op, Row const& row, int width)
{
    int x = 0;
#if DRAVON_DISPLAY_SIMD
    // A streaming row first takes single pixels up to the first 16-byte
    // boundary of the destination, from where whole blocks stream.
    if (row.stream) {
        std::uintptr_t const address = reinterpret_cast<std::uintptr_t>(row.dst);
        if (address % Op::kPixelBytes == 0)
            for (int head = std::min<int>(width, (-address & 15) / Op::kPixelBytes); x < head; ++x)
                op.Pixel(row, x);
    }
    for (; x + 16 <= width; x += 16)
        op.Block(row, x);
#endif
    for (; x < width; ++x)
        op.Pixel(row, x);
}

bool HasPlanes(CPixels const& pixels, int planes, int columnBytes)
{
    if (pixels.GetPlaneCount() < planes || pixels.GetColumnBytes() != columnBytes)
        return false;
    for (int k = 0; k < planes; ++k)
        if (!pixels.GetPtr(k))
            return false;
    return true;
}

// Runs the operation over the common size of the views, row by row.
template <class Op> void Prepare(Op const& op, CPixels& dst, CPixels* mask, CPixels const& src)
{
    if (!HasPlanes(dst, 1, Op::kPixelBytes) || !HasPlanes(src, Op::kPlanes, 1) || (mask && !HasPlanes(*mask, 1, 1)))
        return;
    int width = std::min(dst.GetWidth(), src.GetWidth());
    int height = std::min(dst.GetHeight(), src.GetHeight());
    if (mask) {
        width = std::min(width, mask->GetWidth());
        height = std::min(height, mask->GetHeight());
    }
    if (width < 1 || height < 1)
        return;
    bool const stream =
        DRAVON_DISPLAY_SIMD && Op::kStream && static_cast<long>(width) * height * Op::kPixelBytes >= kStreamingBytes;
    for (int y = 0; y < height; ++y) {
        Row row {};
        for (int k = 0; k < Op::kPlanes; ++k)
            row.src[k] = src.GetPtr(k) + static_cast<std::ptrdiff_t>(y) * src.GetRowBytes();
        row.dst = dst.GetPtr(0) + static_cast<std::ptrdiff_t>(y) * dst.GetRowBytes();
        if (mask)
            row.mask = mask->GetPtr(0) + static_cast<std::ptrdiff_t>(y) * mask->GetRowBytes();
        row.stream = stream;
        PrepareRow(op, row, width);
    }
#if DRAVON_DISPLAY_SIMD
    // Streamed stores reach memory before whatever reads the display next.
    if (stream)
        _mm_sfence();
#endif
}

// The views of the pixmaps over their rectangles, when the depths have a
// kernel.
template <class Op>
void PreparePixmaps(Op const& op, CMemoryPixmap const& src, CDisplayPixmap& dst, CDisplayPixmap* mask,
                    CRectL const& srcRect, CRectL const& dstRect)
{
    if (src.GetPixBits() != 8 || dst.GetPixBits() != 8 * Op::kPixelBytes || (mask && mask->GetPixBits() != 8))
        return;
    CPixels srcView;
    CPixels dstView;
    CPixels maskView;
    src.MakeSubPixels(srcView, srcRect, 0, -1);
    dst.MakeSubPixels(dstView, dstRect, 0, -1);
    if (mask)
        mask->MakeSubPixels(maskView, dstRect, 0, -1);
    Prepare(op, dstView, mask ? &maskView : nullptr, srcView);
}

} // namespace

void PrepareDisplayGray(CMemoryPixmap const& src, CDisplayPixmap& dst, CRectL const& srcRect, CRectL const& dstRect)
{
    PreparePixmaps(Gray {}, src, dst, nullptr, srcRect, dstRect);
}

void PrepareDisplayGrayToRGBNoAlpha(CMemoryPixmap const& src, CDisplayPixmap& dst, CRectL const& srcRect,
                                    CRectL const& dstRect)
{
    PreparePixmaps(GrayToRGBNoAlpha {}, src, dst, nullptr, srcRect, dstRect);
}

void PrepareDisplayGrayAlpha(CMemoryPixmap const& src, CDisplayPixmap& dst, CRectL const& srcRect,
                             CRectL const& dstRect)
{
    PreparePixmaps(GrayAlpha {}, src, dst, nullptr, srcRect, dstRect);
}

void PrepareDisplayGrayAlpha(CMemoryPixmap const& src, CDisplayPixmap& dst, CDisplayPixmap& mask,
                             CRectL const& srcRect, CRectL const& dstRect)
{
    PreparePixmaps(GrayAlphaMask {}, src, dst, &mask, srcRect, dstRect);
}

void PrepareDisplayRGB(CMemoryPixmap const& src, CDisplayPixmap& dst, CRectL const& srcRect, CRectL const& dstRect)
{
    PreparePixmaps(RGB {}, src, dst, nullptr, srcRect, dstRect);
}

void PrepareDisplayRGBAlphaNoBlend(CMemoryPixmap const& src, CDisplayPixmap& dst, CRectL const& srcRect,
                                   CRectL const& dstRect)
{
    PreparePixmaps(RGBAlphaNoBlend {}, src, dst, nullptr, srcRect, dstRect);
}

void PrepareDisplayRGBAlpha(CMemoryPixmap const& src, CDisplayPixmap& dst, CRectL const& srcRect,
                            CRectL const& dstRect)
{
    PreparePixmaps(RGBAlpha {BlendTable()}, src, dst, nullptr, srcRect, dstRect);
}

void PrepareDisplayRGBAlpha(CMemoryPixmap const& src, CDisplayPixmap& dst, CDisplayPixmap& mask,
                            CRectL const& srcRect, CRectL const& dstRect)
{
    PreparePixmaps(RGBAlphaMask {}, src, dst, &mask, srcRect, dstRect);
}

void MatDisplayRGBAlpha(CMemoryPixmap const& src, CDisplayPixmap& dst, CRectL const& srcRect, CRectL const& dstRect)
{
    PreparePixmaps(Mat {BlendTable()}, src, dst, nullptr, srcRect, dstRect);
}

void PrepareDisplayGray(CPixels& dst, CPixels const& src) { Prepare(Gray {}, dst, nullptr, src); }

void PrepareDisplayGrayToRGBNoAlpha(CPixels& dst, CPixels const& src)
{
    Prepare(GrayToRGBNoAlpha {}, dst, nullptr, src);
}

void PrepareDisplayGrayAlpha(CPixels& dst, CPixels const& src) { Prepare(GrayAlpha {}, dst, nullptr, src); }

void PrepareDisplayGrayAlpha(CPixels& dst, CPixels& mask, CPixels const& src)
{
    Prepare(GrayAlphaMask {}, dst, &mask, src);
}

void PrepareDisplayRGB(CPixels& dst, CPixels const& src) { Prepare(RGB {}, dst, nullptr, src); }

void PrepareDisplayRGBAlphaNoBlend(CPixels& dst, CPixels const& src) { Prepare(RGBAlphaNoBlend {}, dst, nullptr, src); }

void PrepareDisplayRGBAlpha(CPixels& dst, CPixels const& src) { Prepare(RGBAlpha {BlendTable()}, dst, nullptr, src); }

void PrepareDisplayRGBAlpha(CPixels& dst, CPixels& mask, CPixels const& src)
{
    Prepare(RGBAlphaMask {}, dst, &mask, src);
}

void MatDisplayRGBAlpha(CPixels& dst, CPixels const& src) { Prepare(Mat {BlendTable()}, dst, nullptr, src); }

} // namespace Dravon
