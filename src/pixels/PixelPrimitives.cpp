/*
 * Copies, swaps, fills and inverts planar samples, each operation a template over the sample type
 * with thin wrappers for 8, 16 and 32 bits. A pixmap-level call goes through ScanPair or ScanOne,
 * which sets up a CPixScanner over the rectangles and plane ranges, picks the scan operation for
 * the depth and has the scanner run it. That operation passes descriptors to the suffixed
 * functions, and so to the templates. No state is kept between calls: fill values travel as the
 * scan's context pointer. The pixmap-level functions return nothing, so a depth without an
 * operation goes by silently.
 */
#include "pixels/PixelPrimitives.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pixels/CPixScanner.h"
#include "pixels/CPixels.h"
#include "pixels/CPixmap.h"
#include "pixels/RowPrefetch.h"
#include "pixels/SampleAccess.h"
#include "pixels/ScanFrames.h"

namespace Dravon {
namespace {

using Byte = unsigned char;

bool HasArea(CPixels const& pix) { return pix.GetPlaneCount() >= 1 && pix.GetWidth() >= 1 && pix.GetHeight() >= 1; }

// Calls row(plane, row pointers...) for every row of every plane present in
// all the views, from the last plane and the bottom row back.
template <class Row, class... Views> void BackwardRows(CPixels const& first, Row row, Views const&... others)
{
    // Views with different plane counts meet at the smaller one: 4 planes against 3 walks planes
    // 2, 1, 0.
    int const planes = std::min({first.GetPlaneCount(), others.GetPlaneCount()...});
    for (int p = planes; p-- > 0;) {
        // A plane that is null in one view is skipped in all of them, and the walk goes on with
        // the next. With no other views the fold is false, so only the first view's pointer
        // counts.
        if (!first.GetPtr(p) || (!others.GetPtr(p) || ...))
            continue;
        // The height comes from the first view alone, so the others must have at least as many
        // rows. The row number is widened before the multiplication, which keeps the offset of a
        // far row from overflowing an int.
        for (int y = first.GetHeight(); y-- > 0;)
            row(p, first.GetPtr(p) + static_cast<std::ptrdiff_t>(y) * first.GetRowBytes(),
                (others.GetPtr(p) + static_cast<std::ptrdiff_t>(y) * others.GetRowBytes())...);
    }
}

// Rows that follow one another without a gap in both views (a whole tile
// of one tiled pixmap into a tile of another) are copied as one run, unless
// the two runs overlap, where the rows go one at a time as anywhere else.
// Short rows pages apart (a window's piece of a tiled pixmap) are asked for
// some rows ahead of the copy.
template <class T> void CopyPix(CPixels& dst, CPixels const& src)
{
    if (!HasArea(dst))
        return;
    // Only the samples' bytes are copied, not the row bytes, so whatever lies between the end of
    // one row and the start of the next stays as it was.
    std::size_t const length = static_cast<std::size_t>(dst.GetWidth()) * sizeof(T);
    int const planes = std::min(dst.GetPlaneCount(), src.GetPlaneCount());
    // With 64 samples of 2 bytes a row is 128 bytes long, and both views must step by exactly 128
    // for the plane to count as one run.
    bool const runs =
        static_cast<std::size_t>(dst.GetRowBytes()) == length && static_cast<std::size_t>(src.GetRowBytes()) == length;
    std::size_t const run = length * static_cast<std::size_t>(dst.GetHeight());
    RowPrefetch prefetch;
    prefetch.Plan(0, static_cast<long>(length));
    long const ahead = static_cast<long>(prefetch.RowsAhead()) * src.GetRowBytes();
    for (int p = 0; p < planes; ++p) {
        Byte* d = dst.GetPtr(p);
        Byte const* s = src.GetPtr(p);
        if (!d || !s)
            continue;
        // The addresses are compared as numbers, since ordering pointers into unrelated blocks has
        // no specified result in C++. Runs that only touch count as apart: with a run of 4096, a
        // destination at 8192 and a source at 12288 still go through memcpy.
        auto const da = reinterpret_cast<std::uintptr_t>(d), sa = reinterpret_cast<std::uintptr_t>(s);
        if (runs && (da + run <= sa || sa + run <= da)) {
            std::memcpy(d, s, run);
            continue;
        }
        prefetch.PrefetchStart(s, src.GetRowBytes());
        for (int y = 0; y < dst.GetHeight(); ++y, d += dst.GetRowBytes(), s += src.GetRowBytes()) {
            prefetch.Prefetch(s + ahead);
            // The move copes with a source and destination that share bytes of the same row.
            // Between rows the order does that work: when a picture moves up by one row, row 1 is
            // read into row 0 before row 2 is written over it.
            std::memmove(d, s, length);
        }
    }
}

// Swaps sample by sample through one held value, so no row buffer is needed. Given the same view
// twice, it leaves the samples unchanged.
template <class T> void SwapPix(CPixels& a, CPixels& b)
{
    if (!HasArea(a))
        return;
    int const width = a.GetWidth();
    BackwardRows(
        a,
        [width](int, Byte* x, Byte* y) {
            for (int i = width; i-- > 0;) {
                T const held = LoadSample<T>(x + i * sizeof(T));
                StoreSample<T>(x + i * sizeof(T), LoadSample<T>(y + i * sizeof(T)));
                StoreSample<T>(y + i * sizeof(T), held);
            }
        },
        b);
}

template <class T> void FillPix(CPixels& pix, void const* values)
{
    if (!HasArea(pix))
        return;
    int const width = pix.GetWidth();
    auto const* const samples = static_cast<Byte const*>(values);
    BackwardRows(pix, [width, samples](int p, Byte* row) {
        // The value is indexed by plane number, so a skipped null plane still uses up its entry.
        // For 16-bit samples plane 2 reads bytes 4 and 5 of the array.
        T const value = samples ? LoadSample<T>(samples + p * sizeof(T)) : T(0);
        if constexpr (sizeof(T) == 1) {
            std::memset(row, value, static_cast<std::size_t>(width));
        } else {
            for (int i = width; i-- > 0;)
                StoreSample<T>(row + i * sizeof(T), value);
        }
    });
}

template <class T> void InvertPix(CPixels& pix)
{
    if (!HasArea(pix))
        return;
    int const width = pix.GetWidth();
    BackwardRows(pix, [width](int, Byte* row) {
        // The complement of a narrow sample is computed as an int, so the cast must cut it back:
        // 0x00FF becomes 0xFFFFFF00 and is stored as 0xFF00.
        for (int i = width; i-- > 0;)
            StoreSample<T>(row + i * sizeof(T), static_cast<T>(~LoadSample<T>(row + i * sizeof(T))));
    });
}

using Operation = CPixScanner::Operation;

// The operation for the depth; null for a depth without one.
Operation ForDepth(int bits, Operation op8, Operation op16, Operation op32)
{
    switch (bits) {
    case 8:
        return op8;
    case 16:
        return op16;
    case 32:
        return op32;
    default:
        return nullptr;
    }
}

// A two-pixmap scan, run only when both pixmaps have the depth and the
// scanner took both.
void ScanPair(CPixmap& a, CPixmap& b, CRectL const& aRect, CRectL const& bRect, int aFirst, int aCount, int bFirst,
              int bCount, Operation op8, Operation op16, Operation op32)
{
    CPixScanner scanner(a, b, aRect, bRect, aFirst, aCount, bFirst, bCount);
    Operation const operation = ForDepth(a.GetPixBits(), op8, op16, op32);
    // The depths must agree because the operation reads both pixmaps with one sample size, chosen
    // from the first. It also needs iterators 0 and 1, hence the count of 2.
    if (operation && b.GetPixBits() == a.GetPixBits() && scanner.GetIteratorCount() == 2)
        scanner.Scan(operation, nullptr);
}

// The context reaches the operation unchanged: the value array for a fill, null for an inversion.
void ScanOne(CPixmap& pixmap, CRectL const& rect, int first, int count, void* context, Operation op8, Operation op16,
             Operation op32)
{
    CPixScanner scanner(pixmap, rect, first, count);
    if (Operation const operation = ForDepth(pixmap.GetPixBits(), op8, op16, op32))
        scanner.Scan(operation, context);
}

} // namespace

void CopyPix_8(CPixels& dst, CPixels const& src) { CopyPix<std::uint8_t>(dst, src); }
void CopyPix_16(CPixels& dst, CPixels const& src) { CopyPix<std::uint16_t>(dst, src); }
void CopyPix_32(CPixels& dst, CPixels const& src) { CopyPix<std::uint32_t>(dst, src); }
void SwapPix_8(CPixels& a, CPixels& b) { SwapPix<std::uint8_t>(a, b); }
void SwapPix_16(CPixels& a, CPixels& b) { SwapPix<std::uint16_t>(a, b); }
void SwapPix_32(CPixels& a, CPixels& b) { SwapPix<std::uint32_t>(a, b); }
void FillPix_8(CPixels& pix, void const* values) { FillPix<std::uint8_t>(pix, values); }
void FillPix_16(CPixels& pix, void const* values) { FillPix<std::uint16_t>(pix, values); }
void FillPix_32(CPixels& pix, void const* values) { FillPix<std::uint32_t>(pix, values); }
void InvertPix_8(CPixels& pix) { InvertPix<std::uint8_t>(pix); }
void InvertPix_16(CPixels& pix) { InvertPix<std::uint16_t>(pix); }
void InvertPix_32(CPixels& pix) { InvertPix<std::uint32_t>(pix); }

// Writes the complement of one view into another. Each byte is read just before its counterpart is
// written, so passing the same view as both inverts it in place.
void InvertPix_8(CPixels& dst, CPixels const& src)
{
    if (!HasArea(dst))
        return;
    int const width = dst.GetWidth();
    BackwardRows(
        dst,
        [width](int, Byte* d, Byte const* s) {
            for (int i = width; i-- > 0;)
                d[i] = static_cast<Byte>(~s[i]);
        },
        src);
}

bool CopyPixelsScan_8(CPixScanner const& scanner, void*)
{
    return ScanFirstTwo(scanner, false, [](CPixels& d, CPixels& s) { CopyPix_8(d, s); });
}

bool CopyPixelsScan_16(CPixScanner const& scanner, void*)
{
    return ScanFirstTwo(scanner, false, [](CPixels& d, CPixels& s) { CopyPix_16(d, s); });
}

bool CopyPixelsScan_32(CPixScanner const& scanner, void*)
{
    return ScanFirstTwo(scanner, false, [](CPixels& d, CPixels& s) { CopyPix_32(d, s); });
}

// The flag is true for swaps, which write both pixmaps, and false for the copies above, which
// write only the first.
bool SwapPixelsScan_8(CPixScanner const& scanner, void*)
{
    return ScanFirstTwo(scanner, true, [](CPixels& a, CPixels& b) { SwapPix_8(a, b); });
}

bool SwapPixelsScan_16(CPixScanner const& scanner, void*)
{
    return ScanFirstTwo(scanner, true, [](CPixels& a, CPixels& b) { SwapPix_16(a, b); });
}

bool SwapPixelsScan_32(CPixScanner const& scanner, void*)
{
    return ScanFirstTwo(scanner, true, [](CPixels& a, CPixels& b) { SwapPix_32(a, b); });
}

// A null context is valid here: it arrives as a null value array, and the planes are filled with
// 0.
bool FillPlanesScan_8(CPixScanner const& scanner, void* context)
{
    return ScanFirst(scanner, [context](CPixels& pix) { FillPix_8(pix, context); });
}

bool FillPlanesScan_16(CPixScanner const& scanner, void* context)
{
    return ScanFirst(scanner, [context](CPixels& pix) { FillPix_16(pix, context); });
}

bool FillPlanesScan_32(CPixScanner const& scanner, void* context)
{
    return ScanFirst(scanner, [context](CPixels& pix) { FillPix_32(pix, context); });
}

bool InvertPixelsScan_8(CPixScanner const& scanner, void*)
{
    return ScanFirst(scanner, [](CPixels& pix) { InvertPix_8(pix); });
}

bool InvertPixelsScan_16(CPixScanner const& scanner, void*)
{
    return ScanFirst(scanner, [](CPixels& pix) { InvertPix_16(pix); });
}

bool InvertPixelsScan_32(CPixScanner const& scanner, void*)
{
    return ScanFirst(scanner, [](CPixels& pix) { InvertPix_32(pix); });
}

// The scanner takes pixmaps it may write; the source is only read.
void CopyPixels(CPixmap& dst, CPixmap const& src, CRectL const& dstRect, CRectL const& srcRect, int dstFirstPlane,
                int dstPlaneCount, int srcFirstPlane, int srcPlaneCount)
{
    ScanPair(dst, const_cast<CPixmap&>(src), dstRect, srcRect, dstFirstPlane, dstPlaneCount, srcFirstPlane,
             srcPlaneCount, CopyPixelsScan_8, CopyPixelsScan_16, CopyPixelsScan_32);
}

void CopyPixels(CPixmap& dst, CPixmap const& src, int dstFirstPlane, int dstPlaneCount, int srcFirstPlane,
                int srcPlaneCount)
{
    // Both whole bounds are passed, so pixmaps of different sizes give rectangles of different
    // sizes and nothing is copied.
    CopyPixels(dst, src, dst.Bounds(), src.Bounds(), dstFirstPlane, dstPlaneCount, srcFirstPlane, srcPlaneCount);
}

void SwapPixels(CPixmap& a, CPixmap& b, CRectL const& aRect, CRectL const& bRect, int aFirstPlane, int aPlaneCount,
                int bFirstPlane, int bPlaneCount)
{
    ScanPair(a, b, aRect, bRect, aFirstPlane, aPlaneCount, bFirstPlane, bPlaneCount, SwapPixelsScan_8,
             SwapPixelsScan_16, SwapPixelsScan_32);
}

void SwapPixels(CPixmap& a, CPixmap& b) { SwapPixels(a, b, a.Bounds(), b.Bounds(), 0, -1, 0, -1); }

void FillPlanes(CPixmap& pixmap, CRectL const& rect, void const* values, int firstPlane, int planeCount)
{
    // The const is dropped only to fit the scan's untyped context; FillPix takes the pointer back
    // as const and just reads from it.
    ScanOne(pixmap, rect, firstPlane, planeCount, const_cast<void*>(values), FillPlanesScan_8, FillPlanesScan_16,
            FillPlanesScan_32);
}

void FillPlanes(CPixmap& pixmap, void const* values, int firstPlane, int planeCount)
{
    FillPlanes(pixmap, pixmap.Bounds(), values, firstPlane, planeCount);
}

void InvertPixels(CPixmap& pixmap, CRectL const& rect, int firstPlane, int planeCount)
{
    ScanOne(pixmap, rect, firstPlane, planeCount, nullptr, InvertPixelsScan_8, InvertPixelsScan_16,
            InvertPixelsScan_32);
}

void InvertPixels(CPixmap& pixmap) { InvertPixels(pixmap, pixmap.Bounds(), 0, -1); }

} // namespace Dravon
