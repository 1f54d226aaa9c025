/*
 * Moves over a rectangle of a pixmap one tile's piece at a time, holds that piece's tiles and
 * produces pixel descriptors for parts of it. TakePixmap stores the geometry that SetUpPlanes and
 * SetUpRequest read, so it runs first. The Next methods choose a position in Step; SetPosition
 * then releases the old tiles, works out the segment and acquires the new ones. CalcPixels and
 * MakePixels turn the plane bases into addresses, so a descriptor must be aimed again after each
 * move. ReleaseBlocks finds tiles by the stored pixmap, request, position and plane range, so it
 * must run before any of these change.
 */
#include "pixels/CPixIterator.h"

#include <algorithm>
#include <cassert>
#include <climits>

#include "core/CVirtualBlock.h"
#include "pixels/CBasicPixmap.h"
#include "pixels/CPixGrid.h"
#include "pixels/CVirtualPixmap.h"

namespace Dravon {
namespace {

int Saturated(long value) { return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX)); }

// The ends of `extent` pixels from `start` in 32 bits, kept so close that
// their distance fits an int too.
void Span(long start, long extent, int& low, int& high)
{
    low = Saturated(start);
    high = Saturated(low + std::clamp<long>(extent, INT_MIN, INT_MAX));
}

} // namespace

CPixIterator::CPixIterator() = default;

CPixIterator::CPixIterator(CPixmap& pixmap, int firstPlane, int planeCount)
{
    TakePixmap(pixmap);
    SetUpPlanes(firstPlane, planeCount);
}

CPixIterator::CPixIterator(CPixmap& pixmap, CRectL const& request, int firstPlane, int planeCount)
    : CPixIterator(pixmap, firstPlane, planeCount)
{
    SetUpRequest(request.left, request.top, request.right, request.bottom);
}

CPixIterator::CPixIterator(CPixIterator const& source)
    : mGeometry(source.mGeometry), mPixels(source.mPixels), mRequest(source.mRequest)
{
    // These addresses come from tiles the source holds; the copy holds none until it is
    // positioned, so it must not keep them.
    mPixels.ClearPointers();
    SizeArrays(GetPlaneCount());
}

CPixIterator& CPixIterator::operator=(CPixIterator const& source)
{
    if (this == &source)
        return *this;
    ReleaseBlocks(false, false);
    ClearSegment();
    try {
        mGeometry = source.mGeometry;
        mPixels = source.mPixels;
        mPixels.ClearPointers();
        SizeArrays(GetPlaneCount());
    } catch (...) {
        // The descriptor's range may be the new one while the arrays are
        // not: drop the range first, so nothing walks past the arrays.
        mPixels.SetPlanes(0, 0);
        // The range is already empty here, so the release inside SetVacant walks no entries.
        SetVacant();
        throw;
    }
    mRequest = source.mRequest;
    return *this;
}

CPixIterator::~CPixIterator() { ReleaseBlocks(false, false); }

void CPixIterator::Set(CPixmap& pixmap, CRectL const& request, int firstPlane, int planeCount)
{
    SetPixmap(pixmap, firstPlane, planeCount);
    SetUpRequest(request.left, request.top, request.right, request.bottom);
}

void CPixIterator::SetPixmap(CPixmap& pixmap, int firstPlane, int planeCount)
{
    // Lets the tiles go through the old pixmap before TakePixmap replaces it. The request goes
    // too, so a new one must be set before any segment can be reached.
    SetVacant();
    TakePixmap(pixmap);
    SetUpPlanes(firstPlane, planeCount);
}

void CPixIterator::SetPlanes(int firstPlane, int planeCount)
{
    ReleaseBlocks(false, false);
    ClearSegment();
    SetUpPlanes(firstPlane, planeCount);
}

void CPixIterator::SetRequest(CRectL const& request)
{
    ReleaseBlocks(false, false);
    ClearSegment();
    SetUpRequest(request.left, request.top, request.right, request.bottom);
}

void CPixIterator::SetRequest(int x, int y, int width, int height)
{
    ReleaseBlocks(false, false);
    ClearSegment();
    // Widened before adding: x 2147483600 with width 100 ends at 2147483700 and is then clipped to
    // the pixmap instead of wrapping.
    SetUpRequest(x, y, static_cast<long>(x) + width, static_cast<long>(y) + height);
}

void CPixIterator::SetNULL()
{
    ReleaseBlocks(false, false);
    ClearSegment();
}

void CPixIterator::SetEmpty()
{
    ReleaseBlocks(false, false);
    ClearRequest();
}

void CPixIterator::SetVacant()
{
    SetEmpty();
    SizeArrays(0);
    mPixels.SetPlanes(0, 0);
}

void CPixIterator::SetVoid()
{
    SetVacant();
    // The geometry goes last, because SetVacant needs the tiled pixmap to check its tiles in.
    mGeometry = Geometry();
    mPixels.SetColumnBits(0);
    mPixels.SetRowBytes(0);
}

CRectL CPixIterator::ReqBounds() const
{
    return {mRequest.left, mRequest.top, mRequest.left + mRequest.width, mRequest.top + mRequest.height};
}

void CPixIterator::GetReqBounds(CRectL& bounds) const { bounds = ReqBounds(); }

CRectL CPixIterator::SegBounds() const
{
    return {mSegment.left, mSegment.top, mSegment.left + mSegment.width, mSegment.top + mSegment.height};
}

void CPixIterator::GetSegBounds(CRectL& bounds) const { bounds = SegBounds(); }

bool CPixIterator::AlignsWith(CPixIterator const& other) const { return Cuts().AlignsWith(other.Cuts()); }

bool CPixIterator::AlignsWith(CPixGrid const& grid) const { return Cuts().AlignsWith(grid); }

// A tile line lies where the first segment starts less its offset; a pitch
// reaching past 2^31 - 1 ends there, which cuts the request the same way.
CPixGrid CPixIterator::Cuts() const
{
    // For a request starting at 70, 6 pixels into a 64-wide tile, the line is at 64 and the
    // lattice cell runs from 64 to 128. CPixGrid then finds a first cell of 58, the same as
    // firstWidth.
    int const lineX = mRequest.left - mRequest.firstXOffset;
    int const lineY = mRequest.top - mRequest.firstYOffset;
    return CPixGrid(ReqBounds(),
                    CRectL(lineX, lineY, Saturated(static_cast<long>(lineX) + mGeometry.tileWidth),
                           Saturated(static_cast<long>(lineY) + mGeometry.tileHeight)));
}

bool CPixIterator::SetPosition(int column, int row, bool touch)
{
    column = std::clamp(column, -1, std::max(mRequest.across, 0));
    row = std::clamp(row, -1, std::max(mRequest.down, 0));
    if (column == mColumn && row == mRow) {
        if (IsNULL())
            return false;
        if (touch)
            Touch();
        return true;
    }
    ReleaseBlocks(false, false);
    mColumn = column;
    mRow = row;
    if (IsNULL()) {
        // Only the segment is zeroed. ClearSegment would also put the position back to (-1, 0),
        // and a finished left-to-right, top-to-bottom walk would start over.
        mSegment = Segment();
        return false;
    }
    // The first, middle and last spans; the last only with two or more.
    auto const span = [](int index, int count, int start, int firstOffset, int first, int tile, int last, int& origin,
                         int& offset, int& extent) {
        if (index == 0) {
            origin = start;
            offset = firstOffset;
            extent = first;
        } else {
            // A request from 70 to 200 with tile lines at multiples of 64 has three columns: 70
            // with width 58 and offset 6, 128 with width 64, and 192 with width 8. The last origin
            // is 70 + 58 + (3 - 2) * 64. Past the first segment the offset is 0, because each one
            // starts on a tile line.
            bool const isLast = index == count - 1;
            origin = static_cast<int>(static_cast<long>(start) + first +
                                      static_cast<long>(isLast ? count - 2 : index - 1) * tile);
            offset = 0;
            extent = isLast ? last : tile;
        }
    };
    Request const& r = mRequest;
    span(mColumn, r.across, r.left, r.firstXOffset, r.firstWidth, mGeometry.tileWidth, r.lastWidth, mSegment.left,
         mSegment.xOffset, mSegment.width);
    span(mRow, r.down, r.top, r.firstYOffset, r.firstHeight, mGeometry.tileHeight, r.lastHeight, mSegment.top,
         mSegment.yOffset, mSegment.height);
    try {
        AcquireBlocks(touch);
    } catch (...) {
        // A failure part way through the planes leaves the earlier ones checked out; they go back
        // while the position still names their tile.
        ReleaseBlocks(false, false);
        ClearSegment();
        throw;
    }
    return true;
}

// Positions are (column, row); `dx` and `dy` are the directions, +1 or -1.
bool CPixIterator::Step(bool rowWise, int dx, int dy, bool touch)
{
    long column = mColumn;
    long row = mRow;
    auto const outside = [](long value, int count) { return value < 0 || value >= count; };
    // With 3 columns and 2 rows, Next_LRTB goes from (-1, 0) through (0, 0), (1, 0), (2, 0), wraps
    // to (0, 1), and after (2, 1) stops at (3, 1).
    if (rowWise) {
        column += dx;
        if (outside(column, mRequest.across)) {
            column = dx > 0 ? 0 : mRequest.across - 1;
            row += dy;
            if (outside(row, mRequest.down)) {
                // The end position is stable: another step in the same order lands here again and
                // answers false. It is also where the opposite order starts, so a walk can be
                // turned round without repositioning.
                column = dx > 0 ? mRequest.across : -1;
                row = dy > 0 ? mRequest.down - 1 : 0;
            }
        }
    } else {
        row += dy;
        if (outside(row, mRequest.down)) {
            row = dy > 0 ? 0 : mRequest.down - 1;
            column += dx;
            if (outside(column, mRequest.across)) {
                column = dx > 0 ? mRequest.across - 1 : 0;
                row = dy > 0 ? mRequest.down : -1;
            }
        }
    }
    return SetPosition(Saturated(column), Saturated(row), touch);
}

bool CPixIterator::Next_LRTB(bool touch) { return Step(true, 1, 1, touch); }
bool CPixIterator::Next_LRBT(bool touch) { return Step(true, 1, -1, touch); }
bool CPixIterator::Next_RLTB(bool touch) { return Step(true, -1, 1, touch); }
bool CPixIterator::Next_RLBT(bool touch) { return Step(true, -1, -1, touch); }
bool CPixIterator::Next_TBLR(bool touch) { return Step(false, 1, 1, touch); }
bool CPixIterator::Next_TBRL(bool touch) { return Step(false, -1, 1, touch); }
bool CPixIterator::Next_BTLR(bool touch) { return Step(false, 1, -1, touch); }
bool CPixIterator::Next_BTRL(bool touch) { return Step(false, -1, -1, touch); }

void CPixIterator::AcquireBlocks(bool touch)
{
    int const count = GetPlaneCount();
    int const first = GetFirstPlane();
    unsigned char** const bases = mBases.Data();
    if (count < 1)
        return;
    if (mGeometry.planar) {
        unsigned char* const base = mGeometry.planar->Base();
        for (int i = 0; i < count; ++i)
            bases[i] = base ? base + (first + i) * mGeometry.planeBytes : nullptr;
    } else if (mGeometry.tiled && NotNULL()) {
        int const x = mRequest.firstTileColumn + mColumn;
        int const y = mRequest.firstTileRow + mRow;
        CVirtualBlock** const blocks = mBlocks.Data();
        for (int i = 0; i < count; ++i) {
            // A filled entry is a tile already held from an earlier call, so it is not checked out
            // twice, only marked if asked.
            if (!blocks[i])
                mGeometry.tiled->CheckOut(x, y, first + i, blocks[i], touch);
            else if (touch)
                mGeometry.tiled->TouchTile(x, y, first + i);
            bases[i] = blocks[i]->Data();
        }
    }
}

void CPixIterator::ReleaseBlocks(bool changed, bool touch)
{
    int const count = GetPlaneCount();
    unsigned char** const bases = mBases.Data();
    CVirtualBlock** const blocks = mBlocks.Data();
    assert(mBases.Count() >= static_cast<unsigned long>(count) && mBlocks.Count() >= static_cast<unsigned long>(count));
    for (int i = 0; i < count; ++i) {
        bases[i] = nullptr;
        // A null entry means no tile is held for that plane, so a repeated release, or one after a
        // partial acquire, skips it.
        if (mGeometry.tiled && blocks[i]) {
            mGeometry.tiled->CheckIn(mRequest.firstTileColumn + mColumn, mRequest.firstTileRow + mRow,
                                     GetFirstPlane() + i, blocks[i], changed, touch);
            blocks[i] = nullptr;
        }
    }
}

CPixels& CPixIterator::CalcPixels(int x, int y, int width, int height) const
{
    // mPixels is mutable and shared by every call, so the next CalcPixels re-aims the descriptor
    // returned here. Use MakePixels to keep two pieces at once.
    Aim(mPixels, x, y, width, height);
    return mPixels;
}

void CPixIterator::MakePixels(CPixels& pixels, int x, int y, int width, int height) const
{
    pixels = mPixels;
    Aim(pixels, x, y, width, height);
}

// The offsets are 64-bit: a segment deep in a pixmap of wide rows lies more
// than 4 GB from the plane's start. Bits split into a byte and the bit
// inside it rounding towards minus infinity.
void CPixIterator::Aim(CPixels& pixels, int x, int y, int width, int height) const
{
    // With 1-bit pixels, x 13 in a segment at offset 0 gives byte 1 and bit 5. For x -3 the shift
    // gives byte -1 and the mask bit 5, which is again -8 + 5 = -3.
    long const bits = (static_cast<long>(mSegment.xOffset) + x) * pixels.GetColumnBits();
    long const rowOffset = (static_cast<long>(mSegment.yOffset) + y) * pixels.GetRowBytes();
    CRectL bounds;
    // Width 0 at x 10 of a 64-wide segment gives 54 pixels. A positive width is taken as given and
    // not cut at the segment's edge, so the caller keeps it inside.
    Span(static_cast<long>(mSegment.left) + x, width > 0 ? width : static_cast<long>(mSegment.width) - x, bounds.left,
         bounds.right);
    Span(static_cast<long>(mSegment.top) + y, height > 0 ? height : static_cast<long>(mSegment.height) - y, bounds.top,
         bounds.bottom);
    pixels.SetBitOffset(static_cast<unsigned int>(bits & 7));
    pixels.SetBounds(bounds);
    unsigned char* const* const bases = mBases.Data();
    for (int i = 0; i < pixels.GetPlaneCount(); ++i)
        pixels.SetPtr(i, bases[i] ? bases[i] + rowOffset + (bits >> 3) : nullptr);
}

void CPixIterator::Touch() { MarkTiles(-1, false); }

void CPixIterator::Touch(int plane)
{
    // MarkTiles reads -1 as every plane, so a negative index has to stop here.
    if (plane >= 0)
        MarkTiles(plane, false);
}

void CPixIterator::Changed() { MarkTiles(-1, true); }

void CPixIterator::Changed(int plane)
{
    if (plane >= 0)
        MarkTiles(plane, true);
}

// `plane` -1 marks every plane of the range.
void CPixIterator::MarkTiles(int plane, bool changed)
{
    if (!mGeometry.tiled || IsNULL() || plane >= GetPlaneCount())
        return;
    int const x = mRequest.firstTileColumn + mColumn;
    int const y = mRequest.firstTileRow + mRow;
    int const from = plane < 0 ? 0 : plane;
    int const to = plane < 0 ? GetPlaneCount() : plane + 1;
    for (int i = from; i < to; ++i) {
        if (changed)
            mGeometry.tiled->ChangedTile(x, y, GetFirstPlane() + i);
        else
            mGeometry.tiled->TouchTile(x, y, GetFirstPlane() + i);
    }
}

void CPixIterator::TakePixmap(CPixmap& pixmap)
{
    // The strides and tile sizes are copied, not read again later, so a pixmap whose layout
    // changes must be set anew. A pixmap that is neither of the two kinds leaves both pointers
    // null, and its plane bases stay null.
    mGeometry.pixmap = &pixmap;
    mGeometry.planar = dynamic_cast<CBasicPixmap*>(&pixmap);
    mGeometry.tiled = dynamic_cast<CVirtualPixmap*>(&pixmap);
    mGeometry.planeBytes = pixmap.GetPlaneBytes();
    mGeometry.tileWidth = pixmap.GetTileWidth();
    mGeometry.tileHeight = pixmap.GetTileHeight();
    mPixels.SetColumnBits(pixmap.GetPixBits());
    mPixels.SetRowBytes(pixmap.GetRowBytes());
}

void CPixIterator::SetUpPlanes(int firstPlane, int planeCount)
{
    int first = 0;
    int count = 0;
    int const planes = mGeometry.pixmap ? mGeometry.pixmap->GetPlanes() : 0;
    if (planes > 0) {
        // With 4 planes, a first plane of 6 becomes 3, and a count of -1 then gives the single
        // plane left.
        first = firstPlane < 0 ? 0 : std::min(firstPlane, planes - 1);
        count = planeCount < 0 ? planes - first : std::min(planeCount, planes - first);
    }
    try {
        // Callers release first, since resizing discards the block pointers. If either call
        // throws, both are emptied, so the range never outgrows the arrays that the loops index by
        // it.
        SizeArrays(count);
        mPixels.SetPlanes(first, count);
    } catch (...) {
        SizeArrays(0);
        mPixels.SetPlanes(0, 0);
        throw;
    }
}

void CPixIterator::SetUpRequest(long left, long top, long right, long bottom)
{
    // Cleared first, so a missing pixmap or a rectangle wholly outside it leaves an empty request.
    ClearRequest();
    if (!mGeometry.pixmap)
        return;
    CPixmap const& pixmap = *mGeometry.pixmap;
    CRectL const own = pixmap.Bounds();
    left = std::max<long>(left, own.left);
    top = std::max<long>(top, own.top);
    right = std::min<long>(right, own.right);
    bottom = std::min<long>(bottom, own.bottom);
    if (right <= left || bottom <= top)
        return;
    Request& r = mRequest;
    r.left = static_cast<int>(left);
    r.top = static_cast<int>(top);
    r.width = static_cast<int>(right - left);
    r.height = static_cast<int>(bottom - top);
    r.firstTileColumn = pixmap.XPixToTile(r.left);
    r.firstTileRow = pixmap.YPixToTile(r.top);
    // right is exclusive, so the last pixel's tile is the one that counts: a request from 64 to
    // 128 on 64-wide tiles is one segment, where right itself would add a second.
    r.across = pixmap.XPixToTile(static_cast<int>(right - 1)) - r.firstTileColumn + 1;
    r.down = pixmap.YPixToTile(static_cast<int>(bottom - 1)) - r.firstTileRow + 1;
    r.firstXOffset = pixmap.XPixToOffset(r.left);
    r.firstYOffset = pixmap.YPixToOffset(r.top);
    auto const spans = [](int count, int extent, int offset, int tile, int& first, int& last) {
        // A single segment may end before its tile does, so it takes the whole extent. Otherwise
        // the first runs to its tile's edge and the last takes what remains: extent 130 at offset
        // 6 in three 64-wide tiles gives 64 - 6 = 58 and 130 - (64 + 58) = 8.
        if (count < 2) {
            first = extent;
            last = 0;
        } else {
            first = tile - offset;
            last = static_cast<int>(extent - (static_cast<long>(count - 2) * tile + first));
        }
    };
    spans(r.across, r.width, r.firstXOffset, mGeometry.tileWidth, r.firstWidth, r.lastWidth);
    spans(r.down, r.height, r.firstYOffset, mGeometry.tileHeight, r.firstHeight, r.lastHeight);
}

void CPixIterator::ClearSegment()
{
    // This only forgets the segment and checks nothing in, so ReleaseBlocks has to come before it
    // while tiles are held.
    mSegment = Segment();
    mColumn = -1;
    mRow = 0;
}

void CPixIterator::ClearRequest()
{
    ClearSegment();
    mRequest = Request();
}

void CPixIterator::SizeArrays(int count)
{
    unsigned long const bytes = count > 0 ? static_cast<unsigned long>(count) * sizeof(void*) : 0;
    // Entries must start null, because AcquireBlocks checks out a tile only where the entry is
    // null and ReleaseBlocks hands back any other.
    mBlocks.Allocate(bytes, 0);
    mBases.Allocate(bytes, 0);
}

} // namespace Dravon
