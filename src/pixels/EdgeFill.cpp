/*
 * Writes the band between an inner and an outer rectangle in each plane that has memory, either
 * with one constant per plane or by replicating the inner rectangle's edge samples. The sized
 * entry points only choose a sample type for the templates Fill and Repeat, and EdgeFillPixels
 * picks an entry point at run time. Both templates take their geometry from a Band, which clips
 * the inner rectangle, then address rows with RowOf and write pieces with FillRun. No state is
 * kept between calls.
 */
#include "pixels/EdgeFill.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/CRectL.h"
#include "pixels/CPixels.h"
#include "pixels/SampleAccess.h"

namespace Dravon {
namespace {

using Byte = unsigned char;

// `count` is in samples, not bytes, and `at` points to the first sample's first byte.
template <class T> void FillRun(Byte* at, long count, T value)
{
    // An absent side piece arrives here with count 0. A negative count would turn into a huge size
    // in the memset below.
    if (count <= 0)
        return;
    if constexpr (sizeof(T) == 1) {
        std::memset(at, value, static_cast<std::size_t>(count));
    } else {
        for (long i = 0; i < count; ++i)
            StoreSample<T>(at + i * static_cast<long>(sizeof(T)), value);
    }
}

// The band's geometry relative to the outer rectangle's top-left, in 64
// bits so that rectangles anywhere in the 32-bit range neither overflow nor
// wrap. The inner rectangle is clipped to the outer one first.
struct Band {
    long outerWidth = 0;
    long outerRows = 0;
    long left = 0;       // columns left of the inner rectangle
    long innerWidth = 0;
    long above = 0;      // rows above the inner rectangle
    long innerRows = 0;
    bool outerEmpty = true;
    bool innerEmpty = true;

    Band(CRectL const& outer, CRectL const& inner)
    {
        // Widening one operand first makes the subtraction 64-bit: edges at -2000000000 and
        // 2000000000 give 4000000000, which an int cannot hold.
        outerWidth = static_cast<long>(outer.right) - outer.left;
        outerRows = static_cast<long>(outer.bottom) - outer.top;
        outerEmpty = outerWidth <= 0 || outerRows <= 0;
        long const innerLeft = std::max(inner.left, outer.left);
        long const innerTop = std::max(inner.top, outer.top);
        long const innerRight = std::min(inner.right, outer.right);
        long const innerBottom = std::min(inner.bottom, outer.bottom);
        // An empty outer rectangle makes the inner one empty too, so testing innerEmpty alone
        // covers both cases. The offsets and inner sizes then stay 0.
        innerEmpty = outerEmpty || innerRight <= innerLeft || innerBottom <= innerTop;
        if (innerEmpty)
            return;
        left = innerLeft - outer.left;
        above = innerTop - outer.top;
        innerWidth = innerRight - innerLeft;
        innerRows = innerBottom - innerTop;
    }

    // Columns right of the inner rectangle: outer columns 0 to 10 and inner 3 to 7 give left 3,
    // innerWidth 4 and 10 - 3 - 4 = 3. Clipping keeps it from going negative.
    long Right() const { return outerWidth - left - innerWidth; }
    long Below() const { return outerRows - above - innerRows; }
};

// Row y of plane p, relative to the outer rectangle's top.
Byte* RowOf(CPixels const& pixels, int plane, long y)
{
    return pixels.GetPtr(plane) + static_cast<std::ptrdiff_t>(y) * pixels.GetRowBytes();
}

// Writes each plane in up to three passes: full rows above, side pieces beside the inner rows,
// full rows below. The inner samples are never touched.
template <class T> void Fill(CPixels& pixels, CRectL const& outer, CRectL const& inner, T const* values)
{
    Band const band(outer, inner);
    if (band.outerEmpty)
        return;
    long constexpr size = sizeof(T);
    for (int p = pixels.GetPlaneCount(); p-- > 0;) {
        // A plane without memory is skipped, but the others keep their own index into `values`.
        if (!pixels.GetPtr(p))
            continue;
        T const value = values ? LoadSample<T>(reinterpret_cast<Byte const*>(values + p)) : T(0);
        // With nothing to spare, whole rows are filled. This needs its own branch because
        // innerRows is 0 here and the passes below are meant for a clipped inner rectangle.
        if (band.innerEmpty) {
            for (long y = 0; y < band.outerRows; ++y)
                FillRun<T>(RowOf(pixels, p, y), band.outerWidth, value);
            continue;
        }
        for (long y = 0; y < band.above; ++y)
            FillRun<T>(RowOf(pixels, p, y), band.outerWidth, value);
        // When the inner rectangle spans the full width, its rows have no side pieces and need no
        // visit.
        if (band.left > 0 || band.Right() > 0) {
            for (long y = band.above; y < band.above + band.innerRows; ++y) {
                Byte* const row = RowOf(pixels, p, y);
                FillRun<T>(row, band.left, value);
                // Offsets count samples and are scaled to bytes here: left 3 and innerWidth 4 with
                // 2-byte samples start the right piece at byte 14.
                FillRun<T>(row + (band.left + band.innerWidth) * size, band.Right(), value);
            }
        }
        for (long y = band.above + band.innerRows; y < band.outerRows; ++y)
            FillRun<T>(RowOf(pixels, p, y), band.outerWidth, value);
    }
}

// The top and bottom bands copy the inner rectangle's first and last rows
// under its columns; then the side passes run over every outer row, reading
// the bands just written, so each corner takes the nearest inner corner.
template <class T> void Repeat(CPixels& pixels, CRectL const& outer, CRectL const& inner)
{
    Band const band(outer, inner);
    // There is no sample to replicate, and the row and column arithmetic below relies on at least
    // one inner row and column.
    if (band.innerEmpty)
        return;
    long constexpr size = sizeof(T);
    std::size_t const innerBytes = static_cast<std::size_t>(band.innerWidth * size);
    // Index of the last inner row: above 2 and innerRows 5 give 6, so the bottom band starts at
    // row 7.
    long const lastInner = band.above + band.innerRows - 1;
    long const rightStart = band.left + band.innerWidth;
    for (int p = pixels.GetPlaneCount(); p-- > 0;) {
        if (!pixels.GetPtr(p))
            continue;
        Byte const* const first = RowOf(pixels, p, band.above) + band.left * size;
        for (long y = 0; y < band.above; ++y)
            std::memcpy(RowOf(pixels, p, y) + band.left * size, first, innerBytes);
        Byte const* const last = RowOf(pixels, p, lastInner) + band.left * size;
        for (long y = lastInner + 1; y < band.outerRows; ++y)
            std::memcpy(RowOf(pixels, p, y) + band.left * size, last, innerBytes);
        // Without side columns the copied rows already span the full width, so the plane is
        // finished.
        if (band.left <= 0 && band.Right() <= 0)
            continue;
        for (long y = 0; y < band.outerRows; ++y) {
            Byte* const row = RowOf(pixels, p, y);
            // The sample is read before the run is written, and the run stops just short of it, so
            // the inner pixel keeps its value.
            FillRun<T>(row, band.left, LoadSample<T>(row + band.left * size));
            // rightStart - 1 is the last inner column, the nearest source for everything to its
            // right.
            FillRun<T>(row + rightStart * size, band.Right(), LoadSample<T>(row + (rightStart - 1) * size));
        }
    }
}

} // namespace

void EdgeFill_8(CPixels& pixels, CRectL const& outer, CRectL const& inner, unsigned char const* values)
{
    Fill<std::uint8_t>(pixels, outer, inner, values);
}

void EdgeFill_16(CPixels& pixels, CRectL const& outer, CRectL const& inner, unsigned short const* values)
{
    Fill<std::uint16_t>(pixels, outer, inner, values);
}

void EdgeFill_32(CPixels& pixels, CRectL const& outer, CRectL const& inner, unsigned int const* values)
{
    Fill<std::uint32_t>(pixels, outer, inner, values);
}

void EdgeRepeat_8(CPixels& pixels, CRectL const& outer, CRectL const& inner)
{
    Repeat<std::uint8_t>(pixels, outer, inner);
}

void EdgeRepeat_16(CPixels& pixels, CRectL const& outer, CRectL const& inner)
{
    Repeat<std::uint16_t>(pixels, outer, inner);
}

void EdgeRepeat_32(CPixels& pixels, CRectL const& outer, CRectL const& inner)
{
    Repeat<std::uint32_t>(pixels, outer, inner);
}

void EdgeMirror_8(CPixels& pixels, CRectL const& outer, CRectL const& inner) { EdgeRepeat_8(pixels, outer, inner); }

void EdgeMirror_16(CPixels& pixels, CRectL const& outer, CRectL const& inner)
{
    EdgeRepeat_16(pixels, outer, inner);
}

void EdgeMirror_32(CPixels& pixels, CRectL const& outer, CRectL const& inner)
{
    EdgeRepeat_32(pixels, outer, inner);
}

// `values` is cast to the sample type that pixelBits names, so its element size must match the
// depth. The replicating fills ignore it.
void EdgeFillPixels(CPixels& pixels, CRectL const& outer, CRectL const& inner, EEdgeFill fill, int pixelBits,
                    void const* values)
{
    switch (fill) {
    case kEdgeFill:
        if (pixelBits == 8)
            EdgeFill_8(pixels, outer, inner, static_cast<unsigned char const*>(values));
        else if (pixelBits == 16)
            EdgeFill_16(pixels, outer, inner, static_cast<unsigned short const*>(values));
        else if (pixelBits == 32)
            EdgeFill_32(pixels, outer, inner, static_cast<unsigned int const*>(values));
        break;
    case kEdgeRepeat:
    case kEdgeMirror: {
        // An unsupported depth selects a null pointer, which the test below turns into no work.
        void (*const repeat)(CPixels&, CRectL const&, CRectL const&) = fill == kEdgeRepeat
            ? (pixelBits == 8 ? EdgeRepeat_8 : pixelBits == 16 ? EdgeRepeat_16 : pixelBits == 32 ? EdgeRepeat_32 : nullptr)
            : (pixelBits == 8 ? EdgeMirror_8 : pixelBits == 16 ? EdgeMirror_16 : pixelBits == 32 ? EdgeMirror_32 : nullptr);
        if (repeat)
            repeat(pixels, outer, inner);
        break;
    }
    // kEdgeNone and values outside the enumeration leave the pixels unchanged.
    default:
        break;
    }
}

} // namespace Dravon
