#include "pixels/DisplayPixelMakers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__SSE2__)
#include <immintrin.h>
// Large pieces are written 32 pixels at a time with AVX2 where the processor
// has it; the choice is made at run time.
#define DRAVON_WIDE_STREAM 1
#define DRAVON_AVX2 __attribute__((target("avx2")))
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
// constant. Each gives one pixel's byte, sixteen at a time for the wide
// path and thirty-two for the streaming path.
struct Plane {
    Byte const* row;
    Byte At(int x) const { return row[x]; }
#if defined(__SSE2__)
    __m128i Block(int x) const { return _mm_loadu_si128(reinterpret_cast<__m128i const*>(row + x)); }
#endif
#if defined(DRAVON_WIDE_STREAM)
    DRAVON_AVX2 __m256i Wide(int x) const { return _mm256_loadu_si256(reinterpret_cast<__m256i const*>(row + x)); }
#endif
};

struct Constant {
    Byte value;
    Byte At(int) const { return value; }
#if defined(__SSE2__)
    __m128i Block(int) const { return _mm_set1_epi8(static_cast<char>(value)); }
#endif
#if defined(DRAVON_WIDE_STREAM)
    DRAVON_AVX2 __m256i Wide(int) const { return _mm256_set1_epi8(static_cast<char>(value)); }
#endif
};

// A destination piece at least this large is written past the caches: it
// cannot stay in them anyway, and stores that bypass them spare reading
// each line in before it is overwritten.
constexpr unsigned long kStreamBytes = 1ul << 22;
constexpr int kWide = 32; // pixels a step of the streaming path

bool CanStream()
{
#if defined(DRAVON_WIDE_STREAM)
    static bool const avx2 = __builtin_cpu_supports("avx2");
    return avx2;
#else
    return false;
#endif
}

void StorePixel(Byte* d, int x, Byte a, Byte r, Byte g, Byte b)
{
    d[4 * x + 0] = a;
    d[4 * x + 1] = r;
    d[4 * x + 2] = g;
    d[4 * x + 3] = b;
}

#if defined(DRAVON_WIDE_STREAM)
// Pixels from x on, 32 at a time, to d + 4x on a cache line, past the
// caches; answers where it stopped. The unpacking works within each 128-bit
// half, so the halves are put back in order before the stores.
template <class A, class R, class G, class B> DRAVON_AVX2 int StreamWide(Byte* d, int x, int width, A a, R r, G g, B b)
{
    for (; x + kWide <= width; x += kWide) {
        __m256i const ar0 = _mm256_unpacklo_epi8(a.Wide(x), r.Wide(x));
        __m256i const ar1 = _mm256_unpackhi_epi8(a.Wide(x), r.Wide(x));
        __m256i const gb0 = _mm256_unpacklo_epi8(g.Wide(x), b.Wide(x));
        __m256i const gb1 = _mm256_unpackhi_epi8(g.Wide(x), b.Wide(x));
        __m256i const p0 = _mm256_unpacklo_epi16(ar0, gb0); // pixels 0-3 | 16-19
        __m256i const p1 = _mm256_unpackhi_epi16(ar0, gb0); // 4-7 | 20-23
        __m256i const p2 = _mm256_unpacklo_epi16(ar1, gb1); // 8-11 | 24-27
        __m256i const p3 = _mm256_unpackhi_epi16(ar1, gb1); // 12-15 | 28-31
        auto* const at = reinterpret_cast<__m256i*>(d + 4 * x);
        _mm256_stream_si256(at + 0, _mm256_permute2x128_si256(p0, p1, 0x20));
        _mm256_stream_si256(at + 1, _mm256_permute2x128_si256(p2, p3, 0x20));
        _mm256_stream_si256(at + 2, _mm256_permute2x128_si256(p0, p1, 0x31));
        _mm256_stream_si256(at + 3, _mm256_permute2x128_si256(p2, p3, 0x31));
    }
    return x;
}
#endif

// Writes `width` display pixels a, r, g, b from the four channels.
//
// The wide path interleaves sixteen pixels with two rounds of unpacking:
//   bytes  a0 r0 a1 r1 ...    g0 b0 g1 b1 ...   (a with r, g with b)
//   words  a0 r0 g0 b0 a1 r1 g1 b1 ...          (ar with gb)
// Streaming (only where CanStream), single pixels come first up to a cache
// line, then 32 pixels (two lines) a step: a line is written either wholly
// past the caches or wholly through them, since mixing the two in one line
// costs more than either. The row must start on 4 bytes.
template <bool Stream, class A, class R, class G, class B> void InterleaveRow(Byte* d, int width, A a, R r, G g, B b)
{
    int x = 0;
#if defined(DRAVON_WIDE_STREAM)
    if constexpr (Stream) {
        for (; x < width && (reinterpret_cast<std::uintptr_t>(d + 4 * x) & 63) != 0; ++x)
            StorePixel(d, x, a.At(x), r.At(x), g.At(x), b.At(x));
        x = StreamWide(d, x, width, a, r, g, b);
    }
#endif
#if defined(__SSE2__)
    for (; x + kBlock <= width; x += kBlock) {
        __m128i const ar0 = _mm_unpacklo_epi8(a.Block(x), r.Block(x));
        __m128i const ar1 = _mm_unpackhi_epi8(a.Block(x), r.Block(x));
        __m128i const gb0 = _mm_unpacklo_epi8(g.Block(x), b.Block(x));
        __m128i const gb1 = _mm_unpackhi_epi8(g.Block(x), b.Block(x));
        __m128i const out[4] = {_mm_unpacklo_epi16(ar0, gb0), _mm_unpackhi_epi16(ar0, gb0),
                                _mm_unpacklo_epi16(ar1, gb1), _mm_unpackhi_epi16(ar1, gb1)};
        auto* const at = reinterpret_cast<__m128i*>(d + 4 * x);
        for (int i = 0; i < 4; ++i)
            _mm_storeu_si128(at + i, out[i]);
    }
#else
    for (; x + kBlock <= width; x += kBlock)
        for (int i = x; i < x + kBlock; ++i)
            StorePixel(d, i, a.At(i), r.At(i), g.At(i), b.At(i));
#endif
    for (; x < width; ++x)
        StorePixel(d, x, a.At(x), r.At(x), g.At(x), b.At(x));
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

// Calls make(streaming, destination row, width, source rows) for every row,
// when the destination has a plane and an area and the source the planes
// read; `streaming` is std::true_type for a large destination whose rows
// start on 4 bytes, which is written past the caches.
template <int Planes, class Make> void ForRows(CPixels& dst, CPixels const& src, Make make)
{
    int const width = dst.GetWidth();
    if (dst.GetPlaneCount() < 1 || width < 1 || dst.GetHeight() < 1 || src.GetPlaneCount() < Planes || !dst.GetPtr(0))
        return;
    Byte const* rows[Planes];
    for (int p = 0; p < Planes; ++p) {
        rows[p] = src.GetPtr(p);
        if (!rows[p])
            return;
    }
    Byte* d = dst.GetPtr(0);
    bool const stream = 4ul * width * static_cast<unsigned long>(dst.GetHeight()) >= kStreamBytes &&
        (reinterpret_cast<std::uintptr_t>(d) & 3) == 0 && (dst.GetRowBytes() & 3) == 0 && CanStream();
    for (int y = 0; y < dst.GetHeight(); ++y, d += dst.GetRowBytes()) {
        if (stream)
            make(std::true_type(), d, width, rows);
        else
            make(std::false_type(), d, width, rows);
        for (int p = 0; p < Planes; ++p)
            rows[p] += src.GetRowBytes();
    }
#if defined(DRAVON_WIDE_STREAM)
    // Streamed stores are ordered before whatever reads the pixels next.
    if (stream)
        _mm_sfence();
#endif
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
template <int Planes, class Channels> void Make(CPixels& dst, CPixels const& src, Channels channels)
{
    ForRows<Planes>(dst, src, [channels](auto streaming, Byte* d, int width, Byte const* const* s) {
        auto const [a, r, g, b] = channels(s);
        InterleaveRow<decltype(streaming)::value>(d, width, a, r, g, b);
    });
}

} // namespace

void MakeARGBDisplayPix_ARGB(CPixels& dst, CPixels const& src)
{
    Make<4>(dst, src,
            [](Byte const* const* s) { return std::tuple(Plane{s[3]}, Plane{s[0]}, Plane{s[1]}, Plane{s[2]}); });
}

void MakeARGBDisplayPix_RGB(CPixels& dst, CPixels const& src)
{
    Make<3>(dst, src,
            [](Byte const* const* s) { return std::tuple(Constant{255}, Plane{s[0]}, Plane{s[1]}, Plane{s[2]}); });
}

void MakeARGBDisplayPix_AGray(CPixels& dst, CPixels const& src)
{
    Make<2>(dst, src,
            [](Byte const* const* s) { return std::tuple(Plane{s[1]}, Plane{s[0]}, Plane{s[0]}, Plane{s[0]}); });
}

void MakeARGBDisplayPix_Gray(CPixels& dst, CPixels const& src)
{
    Make<1>(dst, src,
            [](Byte const* const* s) { return std::tuple(Constant{255}, Plane{s[0]}, Plane{s[0]}, Plane{s[0]}); });
}

void MakeRGBDisplayPix_RGB(CPixels& dst, CPixels const& src)
{
    Make<3>(dst, src,
            [](Byte const* const* s) { return std::tuple(Constant{0}, Plane{s[0]}, Plane{s[1]}, Plane{s[2]}); });
}

void MakeRGBDisplayPix_Gray(CPixels& dst, CPixels const& src)
{
    Make<1>(dst, src,
            [](Byte const* const* s) { return std::tuple(Constant{0}, Plane{s[0]}, Plane{s[0]}, Plane{s[0]}); });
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
