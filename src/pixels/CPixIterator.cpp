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
    : mPixmap(source.mPixmap), mBasic(source.mBasic), mVirtual(source.mVirtual), mPixels(source.mPixels),
      mPlaneBytes(source.mPlaneBytes), mReqLeft(source.mReqLeft), mReqTop(source.mReqTop),
      mReqWidth(source.mReqWidth), mReqHeight(source.mReqHeight), mTileWidth(source.mTileWidth),
      mTileHeight(source.mTileHeight), mFirstTileColumn(source.mFirstTileColumn),
      mFirstTileRow(source.mFirstTileRow), mAcross(source.mAcross), mDown(source.mDown),
      mFirstXOffset(source.mFirstXOffset), mFirstWidth(source.mFirstWidth), mLastWidth(source.mLastWidth),
      mFirstYOffset(source.mFirstYOffset), mFirstHeight(source.mFirstHeight), mLastHeight(source.mLastHeight)
{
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
        mPixmap = source.mPixmap;
        mBasic = source.mBasic;
        mVirtual = source.mVirtual;
        mPixels = source.mPixels;
        mPixels.ClearPointers();
        SizeArrays(GetPlaneCount());
    } catch (...) {
        // The descriptor's range may be the new one while the arrays are
        // not: drop the range first, so nothing walks past the arrays.
        mPixels.SetPlanes(0, 0);
        SetVacant();
        throw;
    }
    mPlaneBytes = source.mPlaneBytes;
    mReqLeft = source.mReqLeft;
    mReqTop = source.mReqTop;
    mReqWidth = source.mReqWidth;
    mReqHeight = source.mReqHeight;
    mTileWidth = source.mTileWidth;
    mTileHeight = source.mTileHeight;
    mFirstTileColumn = source.mFirstTileColumn;
    mFirstTileRow = source.mFirstTileRow;
    mAcross = source.mAcross;
    mDown = source.mDown;
    mFirstXOffset = source.mFirstXOffset;
    mFirstWidth = source.mFirstWidth;
    mLastWidth = source.mLastWidth;
    mFirstYOffset = source.mFirstYOffset;
    mFirstHeight = source.mFirstHeight;
    mLastHeight = source.mLastHeight;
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
    mPixmap = nullptr;
    mBasic = nullptr;
    mVirtual = nullptr;
    mPlaneBytes = 0;
    mPixels.SetColumnBits(0);
    mPixels.SetRowBytes(0);
    mTileWidth = mTileHeight = 0;
}

CRectL CPixIterator::ReqBounds() const
{
    CRectL bounds;
    GetReqBounds(bounds);
    return bounds;
}

void CPixIterator::GetReqBounds(CRectL& bounds) const
{
    bounds = CRectL(mReqLeft, mReqTop, mReqLeft + mReqWidth, mReqTop + mReqHeight);
}

CRectL CPixIterator::SegBounds() const
{
    CRectL bounds;
    GetSegBounds(bounds);
    return bounds;
}

void CPixIterator::GetSegBounds(CRectL& bounds) const
{
    bounds = CRectL(mSegLeft, mSegTop, mSegLeft + mSegWidth, mSegTop + mSegHeight);
}

bool CPixIterator::AlignsWith(CPixIterator const& other) const
{
    return mAcross == other.mAcross && mDown == other.mDown && mFirstWidth == other.mFirstWidth &&
           mFirstHeight == other.mFirstHeight && mLastWidth == other.mLastWidth &&
           mLastHeight == other.mLastHeight && (mAcross < 3 || mTileWidth == other.mTileWidth) &&
           (mDown < 3 || mTileHeight == other.mTileHeight);
}

bool CPixIterator::AlignsWith(CPixGrid const& grid) const
{
    return mAcross == grid.GetColumns() && mDown == grid.GetRows() && mFirstWidth == grid.GetFirstWidth() &&
           mFirstHeight == grid.GetFirstHeight() && mLastWidth == grid.GetLastWidth() &&
           mLastHeight == grid.GetLastHeight() && (mAcross < 3 || mTileWidth == grid.GetCellWidth()) &&
           (mDown < 3 || mTileHeight == grid.GetCellHeight());
}

bool CPixIterator::SetPosition(int column, int row, bool touch)
{
    column = std::clamp(column, -1, std::max(mAcross, 0));
    row = std::clamp(row, -1, std::max(mDown, 0));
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
        mSegLeft = mSegTop = mSegWidth = mSegHeight = mSegXOffset = mSegYOffset = 0;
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
            bool const isLast = index == count - 1;
            origin = static_cast<int>(static_cast<long>(start) + first +
                                      static_cast<long>(isLast ? count - 2 : index - 1) * tile);
            offset = 0;
            extent = isLast ? last : tile;
        }
    };
    span(mColumn, mAcross, mReqLeft, mFirstXOffset, mFirstWidth, mTileWidth, mLastWidth, mSegLeft, mSegXOffset,
         mSegWidth);
    span(mRow, mDown, mReqTop, mFirstYOffset, mFirstHeight, mTileHeight, mLastHeight, mSegTop, mSegYOffset,
         mSegHeight);
    try {
        AcquireBlocks(touch);
    } catch (...) {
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
    if (rowWise) {
        column += dx;
        if (outside(column, mAcross)) {
            column = dx > 0 ? 0 : mAcross - 1;
            row += dy;
            if (outside(row, mDown)) {
                column = dx > 0 ? mAcross : -1;
                row = dy > 0 ? mDown - 1 : 0;
            }
        }
    } else {
        row += dy;
        if (outside(row, mDown)) {
            row = dy > 0 ? 0 : mDown - 1;
            column += dx;
            if (outside(column, mAcross)) {
                column = dx > 0 ? mAcross - 1 : 0;
                row = dy > 0 ? mDown : -1;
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
    if (mBasic) {
        unsigned char* const base = mBasic->Base();
        for (int i = 0; i < count; ++i)
            bases[i] = base ? base + (first + i) * mPlaneBytes : nullptr;
    } else if (mVirtual && NotNULL()) {
        int const x = mFirstTileColumn + mColumn;
        int const y = mFirstTileRow + mRow;
        CVirtualBlock** const blocks = mBlocks.Data();
        for (int i = 0; i < count; ++i) {
            if (!blocks[i])
                mVirtual->CheckOut(x, y, first + i, blocks[i], touch);
            else if (touch)
                mVirtual->TouchTile(x, y, first + i);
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
        if (mVirtual && blocks[i]) {
            mVirtual->CheckIn(mFirstTileColumn + mColumn, mFirstTileRow + mRow, GetFirstPlane() + i, blocks[i],
                              changed, touch);
            blocks[i] = nullptr;
        }
    }
}

CPixels& CPixIterator::CalcPixels(int x, int y, int width, int height) const
{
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
    long const bits = (static_cast<long>(mSegXOffset) + x) * pixels.GetColumnBits();
    long const rowOffset = (static_cast<long>(mSegYOffset) + y) * pixels.GetRowBytes();
    CRectL bounds;
    Span(static_cast<long>(mSegLeft) + x, width > 0 ? width : static_cast<long>(mSegWidth) - x, bounds.left,
         bounds.right);
    Span(static_cast<long>(mSegTop) + y, height > 0 ? height : static_cast<long>(mSegHeight) - y, bounds.top,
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
    if (!mVirtual || IsNULL() || plane >= GetPlaneCount())
        return;
    int const x = mFirstTileColumn + mColumn;
    int const y = mFirstTileRow + mRow;
    int const from = plane < 0 ? 0 : plane;
    int const to = plane < 0 ? GetPlaneCount() : plane + 1;
    for (int i = from; i < to; ++i) {
        if (changed)
            mVirtual->ChangedTile(x, y, GetFirstPlane() + i);
        else
            mVirtual->TouchTile(x, y, GetFirstPlane() + i);
    }
}

void CPixIterator::TakePixmap(CPixmap& pixmap)
{
    mPixmap = &pixmap;
    mBasic = dynamic_cast<CBasicPixmap*>(&pixmap);
    mVirtual = dynamic_cast<CVirtualPixmap*>(&pixmap);
    mPlaneBytes = pixmap.GetPlaneBytes();
    mTileWidth = pixmap.GetTileWidth();
    mTileHeight = pixmap.GetTileHeight();
    mPixels.SetColumnBits(pixmap.GetPixBits());
    mPixels.SetRowBytes(pixmap.GetRowBytes());
}

void CPixIterator::SetUpPlanes(int firstPlane, int planeCount)
{
    int first = 0;
    int count = 0;
    int const planes = mPixmap ? mPixmap->GetPlanes() : 0;
    if (planes > 0) {
        first = firstPlane < 0 ? 0 : std::min(firstPlane, planes - 1);
        count = planeCount < 0 ? planes - first : std::min(planeCount, planes - first);
    }
    try {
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
    ClearRequest();
    if (!mPixmap)
        return;
    CRectL const own = mPixmap->Bounds();
    left = std::max<long>(left, own.left);
    top = std::max<long>(top, own.top);
    right = std::min<long>(right, own.right);
    bottom = std::min<long>(bottom, own.bottom);
    if (right <= left || bottom <= top)
        return;
    mReqLeft = static_cast<int>(left);
    mReqTop = static_cast<int>(top);
    mReqWidth = static_cast<int>(right - left);
    mReqHeight = static_cast<int>(bottom - top);
    mFirstTileColumn = mPixmap->XPixToTile(mReqLeft);
    mFirstTileRow = mPixmap->YPixToTile(mReqTop);
    mAcross = mPixmap->XPixToTile(static_cast<int>(right - 1)) - mFirstTileColumn + 1;
    mDown = mPixmap->YPixToTile(static_cast<int>(bottom - 1)) - mFirstTileRow + 1;
    mFirstXOffset = mPixmap->XPixToOffset(mReqLeft);
    mFirstYOffset = mPixmap->YPixToOffset(mReqTop);
    auto const spans = [](int count, int extent, int offset, int tile, int& first, int& last) {
        if (count < 2) {
            first = extent;
            last = 0;
        } else {
            first = tile - offset;
            last = static_cast<int>(extent - (static_cast<long>(count - 2) * tile + first));
        }
    };
    spans(mAcross, mReqWidth, mFirstXOffset, mTileWidth, mFirstWidth, mLastWidth);
    spans(mDown, mReqHeight, mFirstYOffset, mTileHeight, mFirstHeight, mLastHeight);
}

void CPixIterator::ClearSegment()
{
    mSegLeft = mSegTop = mSegWidth = mSegHeight = 0;
    mSegXOffset = mSegYOffset = 0;
    mColumn = -1;
    mRow = 0;
}

void CPixIterator::ClearRequest()
{
    ClearSegment();
    mReqLeft = mReqTop = mReqWidth = mReqHeight = 0;
    mFirstTileColumn = mFirstTileRow = 0;
    mAcross = mDown = 0;
    mFirstXOffset = mFirstWidth = mLastWidth = 0;
    mFirstYOffset = mFirstHeight = mLastHeight = 0;
}

void CPixIterator::SizeArrays(int count)
{
    unsigned long const bytes = count > 0 ? static_cast<unsigned long>(count) * sizeof(void*) : 0;
    mBlocks.Allocate(bytes, 0);
    mBases.Allocate(bytes, 0);
}

} // namespace Dravon
