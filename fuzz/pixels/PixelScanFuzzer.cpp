// Pixmaps of any kind, depth, size, plane count and origin, walked and
// changed through arbitrary 32-bit rectangles and plane ranges: sub-pixel
// descriptors, iterator requests and walks, the primitives, the display pixel
// makers, resizes and cell grids. Nothing may touch memory outside a pixmap
// (the sanitizers watch), a descriptor or segment may not leave its pixmap or
// tile, and no tile may stay checked out after any operation.
//
// The virtual heap is small, so that tiles page out to a swap file inside a
// file sandbox that goes when the process ends.
//
// Input: two pixmap descriptions, then operations, each an opcode byte and
// its arguments, until the input runs out.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzCheck.h"
#include "PixelFuzzHeap.h"
#include "core/CException.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixGrid.h"
#include "pixels/CPixIterator.h"
#include "pixels/CPixels.h"
#include "pixels/CVirtualPixmap.h"
#include "pixels/DisplayPixelMakers.h"
#include "pixels/PixelPrimitives.h"

using namespace Dravon;

namespace {

// The right and bottom edges are exclusive, so they may equal those of `outer`. An empty `inner`
// passes wherever it lies: it covers no pixel, so a rectangle clipped away to nothing may have any
// coordinates.
bool Inside(CRectL const& inner, CRectL const& outer)
{
    return inner.IsEmpty() ||
        (inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom);
}

// Nothing orders the edges, so callers also get empty and inverted rectangles, and must leave the
// clipping to the code under test.
CRectL AnyRect(FuzzedDataProvider& input)
{
    // Mostly near the pixmaps, sometimes anywhere in 32 bits.
    if (input.ConsumeBool())
        return {input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>(),
                input.ConsumeIntegral<int>()};
    // Pixmaps have at most 200 pixels a side, so a corner from -40 to 240 falls before, inside or
    // beyond one whose origin is near zero.
    int const left = input.ConsumeIntegralInRange(-40, 240);
    int const top = input.ConsumeIntegralInRange(-40, 240);
    // The extent may be negative: left 100 with a draw of -10 gives right 90, an inverted
    // rectangle. The braces also fix the draws to run left to right, so one input gives the same
    // rectangle everywhere.
    return {left, top, left + input.ConsumeIntegralInRange(-10, 260), top + input.ConsumeIntegralInRange(-10, 260)};
}

// Serves both as a first plane and as a plane count. Pixmaps here have 0 to 4 planes, so the range
// holds negative values and values past the last plane.
int AnyPlane(FuzzedDataProvider& input) { return input.ConsumeIntegralInRange(-2, 5); }

int AnyOrigin(FuzzedDataProvider& input)
{
    // A full-range origin puts the bounds near the ends of 32 bits, where adding a width or height
    // to it can overflow; the small range keeps the pixmap within reach of the near rectangles.
    return input.ConsumeBool() ? input.ConsumeIntegral<int>() : input.ConsumeIntegralInRange(-100, 100);
}

// Returns a usable pixmap for any input, so callers need no null test. Widths, heights and plane
// counts of zero are deliberate cases.
std::unique_ptr<CPixmap> MakePixmap(FuzzedDataProvider& input)
{
    bool const tiled = input.ConsumeBool();
    int const width = input.ConsumeIntegralInRange(0, 200);
    int const height = input.ConsumeIntegralInRange(0, 200);
    int const planes = input.ConsumeIntegralInRange(0, 4);
    std::unique_ptr<CPixmap> pixmap;
    try {
        if (tiled) {
            // Tiled pixmaps take the base-2 logarithm of the bits, so 3 asks for 8 bits and 5 for
            // 32, while memory pixmaps below take the bits themselves. The size class is any byte,
            // so the constructor may refuse it by throwing.
            auto const depth = input.ConsumeIntegralInRange<unsigned char>(0, 6);
            auto const sizeClass = input.ConsumeIntegral<unsigned char>();
            pixmap = std::make_unique<CVirtualPixmap>(depth, width, height, planes, sizeClass, input.ConsumeBool(),
                                                      input.ConsumeBool());
        } else {
            static int const depths[] = {1, 2, 4, 8, 16, 24, 32, 64};
            pixmap = std::make_unique<CMemoryPixmap>(depths[input.ConsumeIntegralInRange(0, 7)], width, height, planes,
                                                     input.ConsumeIntegralInRange(1, 8), 0);
        }
    } catch (CException const&) {
        // A depth or class outside the tables, or tiles that cannot be had.
        return std::make_unique<CMemoryPixmap>(8, 1, 1, 1, 1, 0);
    }
    // Reached only when construction succeeded; the 1 × 1 substitute returns earlier and draws no
    // origin.
    pixmap->SetOriginXY(AnyOrigin(input), AnyOrigin(input));
    return pixmap;
}

void SubPixels(FuzzedDataProvider& input, CPixmap& pixmap)
{
    // Other kinds of pixmap return before any argument is drawn, so the bytes that follow go to
    // the next operation.
    auto* basic = dynamic_cast<CBasicPixmap*>(&pixmap);
    if (!basic)
        return;
    CPixels pixels;
    basic->MakeSubPixels(pixels, AnyRect(input), AnyPlane(input), AnyPlane(input));
    CRectL bounds;
    pixels.GetBounds(bounds);
    // The request may lie anywhere, so the descriptor is held to the pixmap and not to the
    // request: smaller or empty is fine, larger is not.
    Check(Inside(bounds, pixmap.Bounds()));
    Check(pixels.GetPlaneCount() <= pixmap.GetPlanes());
}

// Fills each piece through the descriptor the iterator aims, so a piece
// outside its tile's memory is seen at once.
void FillSegment(CPixIterator& iterator, CPixmap& pixmap)
{
    static std::uint32_t const values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CPixels& pixels = iterator.CalcPixels(0, 0, 0, 0);
    switch (pixmap.GetPixBits()) {
    case 8:
        FillPix_8(pixels, values);
        break;
    case 16:
        FillPix_16(pixels, values);
        break;
    case 32:
        FillPix_32(pixels, values);
        break;
    default:
        return;
    }
    // Depths without a fill above return early, so a change is reported only after samples were
    // written.
    iterator.Changed();
}

// One of the eight step orders is picked for the whole walk. The iterator is local, so it is
// destroyed on return or on a throw, before the caller checks that no tile is held.
void Walk(FuzzedDataProvider& input, CPixmap& pixmap)
{
    using Next = bool (CPixIterator::*)(bool);
    static Next const orders[] = {&CPixIterator::Next_LRTB, &CPixIterator::Next_LRBT, &CPixIterator::Next_RLTB,
                                  &CPixIterator::Next_RLBT, &CPixIterator::Next_TBLR, &CPixIterator::Next_TBRL,
                                  &CPixIterator::Next_BTLR, &CPixIterator::Next_BTRL};
    CPixIterator iterator(pixmap, AnyPlane(input), AnyPlane(input));
    if (input.ConsumeBool())
        iterator.SetRequest(AnyRect(input));
    else
        iterator.SetRequest(input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>(),
                            input.ConsumeIntegral<int>());
    // Taken once, after the request is set; each segment of the walk must then lie inside this
    // clipped rectangle, not merely inside the pixmap.
    CRectL const request = iterator.ReqBounds();
    Check(Inside(request, pixmap.Bounds()));
    Next const next = orders[input.ConsumeIntegralInRange(0, 7)];
    iterator.SetPosition(input.ConsumeIntegralInRange(-2, 10), input.ConsumeIntegralInRange(-2, 10), false);
    bool const write = input.ConsumeBool();
    // The limit of 64 steps bounds the time an input can take. It may end the walk with the
    // iterator still on a tile, which its destructor must then let go.
    for (int steps = 0; steps < 64 && (iterator.*next)(input.ConsumeBool()); ++steps) {
        CRectL const segment = iterator.SegBounds();
        Check(!segment.IsEmpty() && Inside(segment, request));
        // One tile holds the whole segment.
        Check(pixmap.XPixToTile(segment.left) == pixmap.XPixToTile(segment.right - 1));
        // The last row is `bottom - 1` because the edge is exclusive. With origin 0 and tiles 64
        // high, a segment from 64 to 128 ends in row 127, still tile 1, while row 128 would begin
        // tile 2.
        Check(pixmap.YPixToTile(segment.top) == pixmap.YPixToTile(segment.bottom - 1));
        if (write)
            FillSegment(iterator, pixmap);
        CPixels separate;
        iterator.MakePixels(separate, input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>(),
                            input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>());
    }
}

// `a` and `b` may be the same pixmap, since the caller picks each on its own.
void Primitive(FuzzedDataProvider& input, CPixmap& a, CPixmap& b)
{
    static std::uint32_t const values[4] = {0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00};
    CRectL const aRect = AnyRect(input);
    CRectL const bRect = AnyRect(input);
    int const aFirst = AnyPlane(input), aCount = AnyPlane(input), bFirst = AnyPlane(input), bCount = AnyPlane(input);
    switch (input.ConsumeIntegralInRange(0, 8)) {
    case 0:
        CopyPixels(a, b, aRect, bRect, aFirst, aCount, bFirst, bCount);
        break;
    case 1:
        SwapPixels(a, b, aRect, bRect, aFirst, aCount, bFirst, bCount);
        break;
    case 2:
        FillPlanes(a, aRect, values, aFirst, aCount);
        break;
    case 3:
        InvertPixels(a, aRect, aFirst, aCount);
        break;
    case 4:
        MakeARGBDisplayPixels(a, b, aRect, bRect);
        break;
    case 5:
        MakeRGBDisplayPixels(a, b, aRect, bRect);
        break;
    case 6:
        SwapRGBDisplayPixels(a, aRect);
        break;
    case 7:
        a.Clear();
        break;
    // Copies within one pixmap whatever the caller picked, so source and destination may overlap.
    default:
        CopyPixels(a, a, aRect, bRect, aFirst, aCount, bFirst, bCount);
        break;
    }
}

void Grid(FuzzedDataProvider& input)
{
    CPixGrid grid;
    if (input.ConsumeBool())
        grid = CPixGrid(AnyRect(input), AnyRect(input));
    else
        grid = CPixGrid(AnyRect(input), AnyRect(input), input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>());
    CRectL const bounds = grid.Bounds();
    CRectL const rect = AnyRect(input);
    int column = 0, row = 0, columns = 0, rows = 0;
    // A hit must name at least one cell, all in the grid: column 3 with 2 columns ends at cell 4,
    // so the grid needs 5 or more. The aligned rectangle must then run exactly from the first
    // cell's top left to the last cell's bottom right.
    if (grid.CellArea(rect, column, row, columns, rows)) {
        Check(column >= 0 && row >= 0 && columns >= 1 && rows >= 1);
        Check(column + columns <= grid.GetColumns() && row + rows <= grid.GetRows());
        CRectL const aligned = grid.AlignedRect(rect);
        Check(Inside(aligned, bounds) && !aligned.IsEmpty());
        Check(aligned.left == grid.CellRect(column, row).left && aligned.top == grid.CellRect(column, row).top);
        CRectL const last = grid.CellRect(column + columns - 1, row + rows - 1);
        Check(aligned.right == last.right && aligned.bottom == last.bottom);
    } else {
        // Column and row start at 0, so finding -1 proves that a miss writes them.
        Check(column == -1 && row == -1 && columns == 0 && rows == 0);
        Check(grid.AlignedRect(rect).IsEmpty());
    }
}

void Resize(FuzzedDataProvider& input, CPixmap& pixmap)
{
    if (!dynamic_cast<CVirtualPixmap*>(&pixmap))
        return;
    try {
        // A refused size is an accepted outcome, but the pixmap stays in use, so it must still be
        // fit for later operations.
        pixmap.SetDimensions(input.ConsumeIntegralInRange(0, 200), input.ConsumeIntegralInRange(0, 200));
    } catch (CException const&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // A heap of 256 KiB.
    pixels_fuzz::SetUpSandboxHeap(256 * 1024);
    FuzzedDataProvider input(data, size);
    std::unique_ptr<CPixmap> const first = MakePixmap(input);
    std::unique_ptr<CPixmap> const second = MakePixmap(input);
    for (int operations = 0; operations < 16 && input.remaining_bytes() > 0; ++operations) {
        CPixmap& a = input.ConsumeBool() ? *first : *second;
        CPixmap& b = input.ConsumeBool() ? *first : *second;
        // The handler sits outside the switch, so the operation's locals are gone before the
        // checks below, which run after a failure as well.
        try {
            switch (input.ConsumeIntegralInRange(0, 4)) {
            case 0:
                SubPixels(input, a);
                break;
            case 1:
                Walk(input, a);
                break;
            case 2:
                Primitive(input, a, b);
                break;
            case 3:
                Grid(input);
                break;
            default:
                Resize(input, a);
                break;
            }
        } catch (CException const&) {
            // Tiles that cannot be had: the operation stops, cleanly.
        }
        // Both pixmaps are checked after each operation, even one that used neither, so a tile
        // left held is caught at the step that left it.
        Check(pixels_fuzz::NothingHeld(*first));
        Check(pixels_fuzz::NothingHeld(*second));
    }
    return 0;
}
