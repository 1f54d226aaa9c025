#include "pixels/DisplayPixelMakers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "pixels/CPixScanner.h"
#include "pixels/CPixels.h"
#include "pixels/CPixmap.h"
#include "pixels/ScanFrames.h"

namespace Dravon {
namespace {

using Byte = unsigned char;

constexpr int kBlock = 16; // pixels a step of the wide path

// What goes into one byte of every display pixel: a source row or a
// constant. Each gives one pixel's byte, and sixteen at a time for the wide
// path.
struct Row {
    Byte const* row;
    Byte At(int x) const { return row[x]; }
#if defined(__SSE2__)
    __m128i Block(int x) const { return _mm_loadu_si128(reinterpret_cast<__m128i const*>(row + x)); }
#endif
};

struct Constant {
    Byte value;
    Byte At(int) const { return value; }
#if defined(__SSE2__)
    __m128i Block(int) const { return _mm_set1_epi8(static_cast<char>(value)); }
#endif
};

// Writes `width` display pixels a, r, g, b from the four channels.
//
// The wide path interleaves sixteen pixels with two rounds of unpacking:
//   bytes  a0 r0 a1 r1 ...    g0 b0 g1 b1 ...   (a with r, g with b)
//   words  a0 r0 g0 b0 a1 r1 g1 b1 ...          (ar with gb)
template <class A, class R, class G, class B> void InterleaveRow(Byte* d, int width, A a, R r, G g, B b)
{
    int x = 0;
    for (; x + kBlock <= width; x += kBlock) {
#if defined(__SSE2__)
        __m128i const ar0 = _mm_unpacklo_epi8(a.Block(x), r.Block(x));
        __m128i const ar1 = _mm_unpackhi_epi8(a.Block(x), r.Block(x));
        __m128i const gb0 = _mm_unpacklo_epi8(g.Block(x), b.Block(x));
        __m128i const gb1 = _mm_unpackhi_epi8(g.Block(x), b.Block(x));
        auto* const out = reinterpret_cast<__m128i*>(d + 4 * x);
        _mm_storeu_si128(out + 0, _mm_unpacklo_epi16(ar0, gb0));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(ar0, gb0));
        _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(ar1, gb1));
        _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(ar1, gb1));
#else
        for (int i = x; i < x + kBlock; ++i) {
            d[4 * i + 0] = a.At(i);
            d[4 * i + 1] = r.At(i);
            d[4 * i + 2] = g.At(i);
            d[4 * i + 3] = b.At(i);
        }
#endif
    }
    for (; x < width; ++x) {
        d[4 * x + 0] = a.At(x);
        d[4 * x + 1] = r.At(x);
        d[4 * x + 2] = g.At(x);
        d[4 * x + 3] = b.At(x);
    }
}

// Reverses the four bytes of each of `width` pixels in place; the wide path
// swaps the bytes of each 16-bit word, then the words of each pixel.
void ReverseRow(Byte* d, int width)
{
    int x = 0;
#if defined(__SSE2__)
    for (; x + kBlock <= width; x += kBlock) {
        auto* const at = reinterpret_cast<__m128i*>(d + 4 * x);
        for (int i = 0; i < 4; ++i) {
            __m128i v = _mm_loadu_si128(at + i);
            v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
            v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
            v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
            _mm_storeu_si128(at + i, v);
        }
    }
#endif
    for (; x < width; ++x) {
        Byte* const p = d + 4 * x;
        std::swap(p[0], p[3]);
        std::swap(p[1], p[2]);
    }
}

// Calls make(destination row, width, source rows) for every row, when the
// destination has a plane and an area and the source the planes read.
template <int Planes, class Make> void ForRows(CPixels& dst, CPixels const& src, Make make)
{
    int const width = dst.GetWidth();
    if (dst.GetPlaneCount() < 1 || width < 1 || dst.GetHeight() < 1 || src.GetPlaneCount() < Planes ||
        !dst.GetPtr(0))
        return;
    Byte const* rows[Planes];
    for (int p = 0; p < Planes; ++p) {
        rows[p] = src.GetPtr(p);
        if (!rows[p])
            return;
    }
    Byte* d = dst.GetPtr(0);
    for (int y = 0; y < dst.GetHeight(); ++y, d += dst.GetRowBytes()) {
        make(d, width, rows);
        for (int p = 0; p < Planes; ++p)
            rows[p] += src.GetRowBytes();
    }
}

using Operation = CPixScanner::Operation;

// The display pixmap (32 bits, plane 0) from the source's first `planes`
// planes, when the depths are right and both rectangles meet their pixmaps
// in one size.
void ScanDisplay(CPixmap& dst, CPixmap const& src, CRectL const& dstRect, CRectL const& srcRect, int planes,
                 Operation operation)
{
    if (dst.GetPixBits() != 32 || src.GetPixBits() != 8)
        return;
    CPixScanner scanner(dst, const_cast<CPixmap&>(src), dstRect, srcRect, 0, 1, 0, planes);
    if (scanner.GetIteratorCount() == 2)
        scanner.Scan(operation, nullptr);
}

} // namespace

void MakeARGBDisplayPix_ARGB(CPixels& dst, CPixels const& src)
{
    ForRows<4>(dst, src, [](Byte* d, int width, Byte const* const* s) {
        InterleaveRow(d, width, Row{s[3]}, Row{s[0]}, Row{s[1]}, Row{s[2]});
    });
}

void MakeARGBDisplayPix_RGB(CPixels& dst, CPixels const& src)
{
    ForRows<3>(dst, src, [](Byte* d, int width, Byte const* const* s) {
        InterleaveRow(d, width, Constant{255}, Row{s[0]}, Row{s[1]}, Row{s[2]});
    });
}

void MakeARGBDisplayPix_AGray(CPixels& dst, CPixels const& src)
{
    ForRows<2>(dst, src, [](Byte* d, int width, Byte const* const* s) {
        InterleaveRow(d, width, Row{s[1]}, Row{s[0]}, Row{s[0]}, Row{s[0]});
    });
}

void MakeARGBDisplayPix_Gray(CPixels& dst, CPixels const& src)
{
    ForRows<1>(dst, src, [](Byte* d, int width, Byte const* const* s) {
        InterleaveRow(d, width, Constant{255}, Row{s[0]}, Row{s[0]}, Row{s[0]});
    });
}

void MakeRGBDisplayPix_RGB(CPixels& dst, CPixels const& src)
{
    ForRows<3>(dst, src, [](Byte* d, int width, Byte const* const* s) {
        InterleaveRow(d, width, Constant{0}, Row{s[0]}, Row{s[1]}, Row{s[2]});
    });
}

void MakeRGBDisplayPix_Gray(CPixels& dst, CPixels const& src)
{
    ForRows<1>(dst, src, [](Byte* d, int width, Byte const* const* s) {
        InterleaveRow(d, width, Constant{0}, Row{s[0]}, Row{s[0]}, Row{s[0]});
    });
}

void SwapRGBDisplayPix(CPixels& pix)
{
    if (pix.GetWidth() < 1 || pix.GetHeight() < 1)
        return;
    for (int p = 0; p < pix.GetPlaneCount(); ++p) {
        Byte* row = pix.GetPtr(p);
        if (!row)
            continue;
        for (int y = 0; y < pix.GetHeight(); ++y, row += pix.GetRowBytes())
            ReverseRow(row, pix.GetWidth());
    }
}

bool MakeARGBDisplayScan_Gray(CPixScanner const& scanner, void*)
{
    return ScanFirstTwo(scanner, false, [](CPixels& d, CPixels& s) { MakeARGBDisplayPix_Gray(d, s); });
}

bool MakeARGBDisplayScan_AGray(CPixScanner const& scanner, void*)
{
    return ScanFirstTwo(scanner, false, [](CPixels& d, CPixels& s) { MakeARGBDisplayPix_AGray(d, s); });
}

bool MakeARGBDisplayScan_RGB(CPixScanner const& scanner, void*)
{
    return ScanFirstTwo(scanner, false, [](CPixels& d, CPixels& s) { MakeARGBDisplayPix_RGB(d, s); });
}

bool MakeARGBDisplayScan_ARGB(CPixScanner const& scanner, void*)
{
    return ScanFirstTwo(scanner, false, [](CPixels& d, CPixels& s) { MakeARGBDisplayPix_ARGB(d, s); });
}

bool MakeRGBDisplayScan_Gray(CPixScanner const& scanner, void*)
{
    return ScanFirstTwo(scanner, false, [](CPixels& d, CPixels& s) { MakeRGBDisplayPix_Gray(d, s); });
}

bool MakeRGBDisplayScan_RGB(CPixScanner const& scanner, void*)
{
    return ScanFirstTwo(scanner, false, [](CPixels& d, CPixels& s) { MakeRGBDisplayPix_RGB(d, s); });
}

bool SwapRGBDisplayScan(CPixScanner const& scanner, void*)
{
    return ScanFirst(scanner, [](CPixels& pix) { SwapRGBDisplayPix(pix); });
}

void MakeARGBDisplayPixels(CPixmap& dst, CPixmap const& src, CRectL const& dstRect, CRectL const& srcRect)
{
    static Operation const operations[] = {MakeARGBDisplayScan_Gray, MakeARGBDisplayScan_AGray,
                                           MakeARGBDisplayScan_RGB, MakeARGBDisplayScan_ARGB};
    int const planes = std::clamp(src.GetPlanes(), 1, 4);
    ScanDisplay(dst, src, dstRect, srcRect, planes, operations[planes - 1]);
}

void MakeARGBDisplayPixels(CPixmap& dst, CPixmap const& src)
{
    MakeARGBDisplayPixels(dst, src, dst.Bounds(), src.Bounds());
}

void MakeRGBDisplayPixels(CPixmap& dst, CPixmap const& src, CRectL const& dstRect, CRectL const& srcRect)
{
    bool const colour = src.GetPlanes() >= 3;
    ScanDisplay(dst, src, dstRect, srcRect, colour ? 3 : 1, colour ? MakeRGBDisplayScan_RGB : MakeRGBDisplayScan_Gray);
}

void MakeRGBDisplayPixels(CPixmap& dst, CPixmap const& src) { MakeRGBDisplayPixels(dst, src, dst.Bounds(), src.Bounds()); }

void SwapRGBDisplayPixels(CPixmap& pixmap, CRectL const& rect)
{
    if (pixmap.GetPixBits() != 32)
        return;
    CPixScanner scanner(pixmap, rect, 0, -1);
    scanner.Scan(SwapRGBDisplayScan, nullptr);
}

void SwapRGBDisplayPixels(CPixmap& pixmap) { SwapRGBDisplayPixels(pixmap, pixmap.Bounds()); }

} // namespace Dravon
