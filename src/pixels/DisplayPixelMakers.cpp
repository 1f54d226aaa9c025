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
#include "pixels/PixelInterleave.h"
#include "pixels/ScanFrames.h"

namespace Dravon {
namespace {

using Byte = unsigned char;

constexpr int kBlock = 16; // pixels a step of the byte swap's wide path

// The bytes a maker puts where the source has no plane for them.
constexpr Byte kOpaque = 255;
constexpr Byte kNone = 0;

// Byte k of every display pixel: a source row, or a constant (step 0).
struct Channels {
    Byte const* rows[4];
    int steps[4];
};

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

// Calls make(destination, pixels, source rows, stream) for every run of
// rows (pixels/PixelInterleave.h), when the destination has a plane and an
// area and the source the planes read; `stream` is set for a destination
// large enough to write past the caches, whose stores are fenced after the
// last run.
template <int Planes, class Make> void ForRows(CPixels& dst, CPixels const& src, Make make)
{
    int const width = dst.GetWidth();
    if (dst.GetPlaneCount() < 1 || width < 1 || dst.GetHeight() < 1 || src.GetPlaneCount() < Planes || !dst.GetPtr(0))
        return;
    for (int p = 0; p < Planes; ++p)
        if (!src.GetPtr(p))
            return;
    bool const gapless = dst.GetRowBytes() == 4L * width && src.GetRowBytes() == width;
    bool const stream = 4L * width * dst.GetHeight() >= kInterleaveStreamBytes;
    ForInterleaveRuns(width, dst.GetHeight(), gapless, [&](long y, long pixels) {
        Byte const* rows[Planes];
        for (int p = 0; p < Planes; ++p)
            rows[p] = src.GetPtr(p) + y * src.GetRowBytes();
        make(dst.GetPtr(0) + y * dst.GetRowBytes(), static_cast<int>(pixels), rows, stream);
    });
    if (stream)
        InterleaveKernels().fence();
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

// The makers differ in the channels of A, R, G and B they take from the
// source rows `s`.
template <int Planes, class Choose> void Make(CPixels& dst, CPixels const& src, Choose choose)
{
    CInterleaveKernels const& kernels = InterleaveKernels();
    ForRows<Planes>(dst, src, [&kernels, choose](Byte* d, int width, Byte const* const* s, bool stream) {
        Channels const channels = choose(s);
        kernels.interleave4(d, channels.rows, channels.steps, width, stream);
    });
}

} // namespace

void MakeARGBDisplayPix_ARGB(CPixels& dst, CPixels const& src)
{
    Make<4>(dst, src, [](Byte const* const* s) { return Channels {{s[3], s[0], s[1], s[2]}, {1, 1, 1, 1}}; });
}

void MakeARGBDisplayPix_RGB(CPixels& dst, CPixels const& src)
{
    Make<3>(dst, src, [](Byte const* const* s) { return Channels {{&kOpaque, s[0], s[1], s[2]}, {0, 1, 1, 1}}; });
}

void MakeARGBDisplayPix_AGray(CPixels& dst, CPixels const& src)
{
    Make<2>(dst, src, [](Byte const* const* s) { return Channels {{s[1], s[0], s[0], s[0]}, {1, 1, 1, 1}}; });
}

void MakeARGBDisplayPix_Gray(CPixels& dst, CPixels const& src)
{
    Make<1>(dst, src, [](Byte const* const* s) { return Channels {{&kOpaque, s[0], s[0], s[0]}, {0, 1, 1, 1}}; });
}

void MakeRGBDisplayPix_RGB(CPixels& dst, CPixels const& src)
{
    Make<3>(dst, src, [](Byte const* const* s) { return Channels {{&kNone, s[0], s[1], s[2]}, {0, 1, 1, 1}}; });
}

void MakeRGBDisplayPix_Gray(CPixels& dst, CPixels const& src)
{
    Make<1>(dst, src, [](Byte const* const* s) { return Channels {{&kNone, s[0], s[0], s[0]}, {0, 1, 1, 1}}; });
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
    static Operation const operations[] = {MakeARGBDisplayScan_Gray, MakeARGBDisplayScan_AGray, MakeARGBDisplayScan_RGB,
                                           MakeARGBDisplayScan_ARGB};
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

void MakeRGBDisplayPixels(CPixmap& dst, CPixmap const& src)
{
    MakeRGBDisplayPixels(dst, src, dst.Bounds(), src.Bounds());
}

void SwapRGBDisplayPixels(CPixmap& pixmap, CRectL const& rect)
{
    if (pixmap.GetPixBits() != 32)
        return;
    CPixScanner scanner(pixmap, rect, 0, -1);
    scanner.Scan(SwapRGBDisplayScan, nullptr);
}

void SwapRGBDisplayPixels(CPixmap& pixmap) { SwapRGBDisplayPixels(pixmap, pixmap.Bounds()); }

} // namespace Dravon
