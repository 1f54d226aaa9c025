#include "pixels/DisplayPreparation.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/CRectL.h"
#include "pixels/CBlendTable.h"
#include "pixels/CDisplayPixmap.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixels.h"
#include "pixels/PixelInterleave.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define DRAVON_DISPLAY_SIMD 1
#else
#define DRAVON_DISPLAY_SIMD 0
#endif

namespace Dravon {
namespace {

using Byte = unsigned char;

// The operations that only move bytes (interleaving planes into display
// pixels, with or without keeping byte 0) hand each row, or each run of rows
// without gaps, to the interleaving kernels (pixels/PixelInterleave.h),
// which pick their vectors by the processor. The others write a row in two
// parts that give the same bytes: blocks of 16 pixels with 16-byte vectors
// (SSE2, which every x86-64 has), then the pixels left over one at a time.
// Without SSE2 the scalar part does the row.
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
// destination pixel, and writes a run of pixels (Run, through the
// interleaving kernels) or pixel x (Pixel) and pixels x to x + 15 (Block) of
// a row.
struct Gray {
    static constexpr int kPlanes = 1;
    static constexpr int kPixelBytes = 1;
    static constexpr bool kStream = false;

    void Pixel(Row const& r, int x) const { r.dst[x] = static_cast<Byte>(~r.src[0][x]); }
#if DRAVON_DISPLAY_SIMD
    void Block(Row const& r, int x) const { Store(r, r.dst + x, _mm_xor_si128(Load(r.src[0] + x), Ones())); }
#endif
};

// The constant byte 0 of an opaque display pixel, a channel of step 0.
constexpr Byte kOpaque = 255;
constexpr int kConstantFirst[4] = {0, 1, 1, 1};
constexpr int kAllRows[4] = {1, 1, 1, 1};

// Display pixels 255, g, g, g.
struct GrayToRGBNoAlpha {
    static constexpr int kPlanes = 1;
    static constexpr int kPixelBytes = 4;
    static constexpr bool kStream = true;

    void Run(Row const& r, int width, CInterleaveKernels const& kernels) const
    {
        Byte const* const from[4] = {&kOpaque, r.src[0], r.src[0], r.src[0]};
        kernels.interleave4(r.dst, from, kConstantFirst, width, r.stream);
    }
};

// Display pixels a, g, g, g.
struct GrayAlpha {
    static constexpr int kPlanes = 2;
    static constexpr int kPixelBytes = 4;
    static constexpr bool kStream = true;

    void Run(Row const& r, int width, CInterleaveKernels const& kernels) const
    {
        Byte const* const from[4] = {r.src[1], r.src[0], r.src[0], r.src[0]};
        kernels.interleave4(r.dst, from, kAllRows, width, r.stream);
    }
};

// Grey into bytes 1 to 3, byte 0 kept: the colour half of the grey-alpha
// form with a mask, which says how many planes it reads. Keeping byte 0
// reads the display, which therefore stays in the caches.
struct GrayKeepingFirst {
    static constexpr int kPixelBytes = 4;
    static constexpr bool kStream = false;

    void Run(Row const& r, int width, CInterleaveKernels const& kernels) const
    {
        kernels.keepFirst(r.dst, r.src[0], r.src[0], r.src[0], width);
    }
};

// Red, green and blue into bytes 1 to 3, byte 0 kept.
struct RGB {
    static constexpr int kPlanes = 3;
    static constexpr int kPixelBytes = 4;
    static constexpr bool kStream = false;

    void Run(Row const& r, int width, CInterleaveKernels const& kernels) const
    {
        kernels.keepFirst(r.dst, r.src[0], r.src[1], r.src[2], width);
    }
};

// Display pixels a, r, g, b.
struct RGBAlphaNoBlend {
    static constexpr int kPlanes = 4;
    static constexpr int kPixelBytes = 4;
    static constexpr bool kStream = true;

    void Run(Row const& r, int width, CInterleaveKernels const& kernels) const
    {
        Byte const* const from[4] = {r.src[3], r.src[0], r.src[1], r.src[2]};
        kernels.interleave4(r.dst, from, kAllRows, width, r.stream);
    }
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

    void Run(Row const& r, int width, CInterleaveKernels const& kernels) const
    {
        Colour::Run(r, width, kernels);
        std::memcpy(r.mask, r.src[kAlpha], static_cast<std::size_t>(width));
    }
};

using GrayAlphaMask = WithMask<GrayKeepingFirst, 1>;
using RGBAlphaMask = WithMask<RGB, 3>;

// In place: the display's own colour scaled by the matte.
struct Mat {
    static constexpr int kPlanes = 1;
    static constexpr int kPixelBytes = 4;
    static constexpr bool kStream = true;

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

// Streaming stores. The operations that write every byte of the display
// (no byte kept) send large displays past the caches: a cache line fetched
// only to be overwritten costs bandwidth the source rows need, and a
// display that large would leave the caches before it is drawn anyway. The
// operations that keep byte 0 read the display first and gain nothing.

Byte const* BlendTable() { return CBlendTable::Get(true)->Data(); }

// Whether the operation hands its rows to the interleaving kernels.
template <class Op>
constexpr bool kInterleaves = requires(Op const& op, Row const& r, CInterleaveKernels const& k) { op.Run(r, 1, k); };

template <class Op> void PrepareRow(Op const& op, Row const& row, int width, CInterleaveKernels const& kernels)
{
    if constexpr (kInterleaves<Op>) {
        op.Run(row, width, kernels);
    } else {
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

// Runs the operation over the common size of the views, row by row, or in
// runs of whole rows where every view's rows follow one another without a
// gap.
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
    CInterleaveKernels const& kernels = InterleaveKernels();
    bool const stream = DRAVON_DISPLAY_SIMD && Op::kStream &&
        static_cast<long>(width) * height * Op::kPixelBytes >= kInterleaveStreamBytes;
    bool const gapless = kInterleaves<Op> && dst.GetRowBytes() == static_cast<long>(width) * Op::kPixelBytes &&
        src.GetRowBytes() == width && (!mask || mask->GetRowBytes() == width);
    ForInterleaveRuns(width, height, gapless, [&](long y, long pixels) {
        Row row {};
        for (int k = 0; k < Op::kPlanes; ++k)
            row.src[k] = src.GetPtr(k) + y * src.GetRowBytes();
        row.dst = dst.GetPtr(0) + y * dst.GetRowBytes();
        if (mask)
            row.mask = mask->GetPtr(0) + y * mask->GetRowBytes();
        row.stream = stream;
        PrepareRow(op, row, static_cast<int>(pixels), kernels);
    });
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
