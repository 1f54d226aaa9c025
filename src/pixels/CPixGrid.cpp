/*
 * Cuts a rectangle into cells along a lattice, then answers which pixels a cell covers and which
 * cells a point or rectangle touches. The layout is computed one axis at a time: Lay runs LayAxis
 * across and down, and the queries read the same fields back through CellStart, CellEnd, CellOf
 * and CellOfEnd. The SetGrid overloads reach Lay through the virtual DoSetGrid. Rectangle queries
 * go through Clip first, so the cell lookups see only positions inside the bounds. Sums are taken
 * in long and saturated when they become int coordinates.
 */
#include "pixels/CPixGrid.h"

#include <algorithm>
#include <climits>

#include "pixels/CPixIterator.h"

namespace Dravon {
namespace {

int Saturated(long value) { return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX)); }

// ceil(value / maximum) for positive numbers.
long CellsFor(long value, long maximum) { return (value + maximum - 1) / maximum; }

// A cell size no cell may exceed along one axis: as many cells as the larger
// of the bounds and the area needs, the bounds' cells made even.
long EvenCell(long extent, long areaExtent, int maximum)
{
    if (maximum <= 0)
        return extent;
    // A bounds extent of 120, an area of 250 and a maximum of 100 need 2 and 3 cells, so the pitch
    // is 120 / 3 = 40. The count is at least what the extent alone needs, so the quotient never
    // passes the maximum.
    long const cells = std::max({1L, CellsFor(extent, maximum), CellsFor(areaExtent, maximum)});
    return std::max(1L, extent / cells);
}

} // namespace

CPixGrid::CPixGrid(CRectL const& bounds, CRectL const& cell) { Lay(bounds, cell); }

CPixGrid::CPixGrid(CRectL const& bounds, int cellWidth, int cellHeight)
{
    Lay(bounds, CornerCell(bounds, cellWidth, cellHeight));
}

CPixGrid::CPixGrid(CRectL const& bounds, CRectL const& area, int maxWidth, int maxHeight)
{
    // The hooks of a subclass are not in force yet; the base's are.
    CPixGrid::SetGrid(bounds, area, maxWidth, maxHeight);
}

void CPixGrid::SetGrid(CRectL const& bounds, int cellWidth, int cellHeight)
{
    DoSetGrid(bounds, CornerCell(bounds, cellWidth, cellHeight));
}

void CPixGrid::SetGrid(CRectL const& bounds, CRectL const& area, int maxWidth, int maxHeight)
{
    long const width = static_cast<long>(bounds.right) - bounds.left;
    long const height = static_cast<long>(bounds.bottom) - bounds.top;
    long const areaWidth = static_cast<long>(area.right) - area.left;
    long const areaHeight = static_cast<long>(area.bottom) - area.top;
    if (width <= 0 || height <= 0 || areaWidth <= 0 || areaHeight <= 0) {
        // Going through the hook lets a subclass drop what it keeps per cell as well.
        DoSetEmpty();
        return;
    }
    DoSetGrid(bounds,
              CornerCell(bounds, EvenCell(width, areaWidth, maxWidth), EvenCell(height, areaHeight, maxHeight)));
}

CRectL CPixGrid::Bounds() const
{
    CRectL bounds;
    GetBounds(bounds);
    return bounds;
}

void CPixGrid::GetBounds(CRectL& bounds) const
{
    // DoSetOrigin can move a grid until its far edge leaves the int range: left 2147483600 with
    // width 100 gives a right of 2147483647.
    bounds =
        CRectL(mLeft, mTop, Saturated(static_cast<long>(mLeft) + mWidth), Saturated(static_cast<long>(mTop) + mHeight));
}

CRectL CPixGrid::CellRect(int column, int row) const
{
    CRectL rect;
    GetCellRect(column, row, rect);
    return rect;
}

void CPixGrid::GetCellRect(int column, int row, CRectL& rect) const
{
    rect = CRectL(Saturated(CellStart(Across(), column)), Saturated(CellStart(Down(), row)),
                  Saturated(CellEnd(Across(), column)), Saturated(CellEnd(Down(), row)));
}

bool CPixGrid::PointToCell(int x, int y, int& column, int& row) const
{
    column = CellOf(Across(), x);
    row = CellOf(Down(), y);
    return column >= 0 && row >= 0;
}

bool CPixGrid::CellArea(CRectL const& rect, int& column, int& row, int& columns, int& rows) const
{
    long left, top, right, bottom;
    if (!Clip(rect, left, top, right, bottom)) {
        column = row = -1;
        columns = rows = 0;
        return false;
    }
    column = CellOf(Across(), left);
    row = CellOf(Down(), top);
    // right and bottom are exclusive: with cells 0..30, 30..70 and 70..100, a rectangle from 30 to
    // 70 touches only cell 1, while CellOf(70) would answer 2.
    columns = CellOfEnd(Across(), right) - column + 1;
    rows = CellOfEnd(Down(), bottom) - row + 1;
    return true;
}

CRectL CPixGrid::AlignedRect(CRectL const& rect) const
{
    CRectL aligned;
    GetAlignedRect(rect, aligned);
    return aligned;
}

void CPixGrid::GetAlignedRect(CRectL const& rect, CRectL& aligned) const
{
    long left, top, right, bottom;
    if (!Clip(rect, left, top, right, bottom)) {
        aligned = CRectL();
        return;
    }
    ConstAxis const across = Across();
    ConstAxis const down = Down();
    aligned =
        CRectL(Saturated(CellStart(across, CellOf(across, left))), Saturated(CellStart(down, CellOf(down, top))),
               Saturated(CellEnd(across, CellOfEnd(across, right))), Saturated(CellEnd(down, CellOfEnd(down, bottom))));
}

bool CPixGrid::AlignsWith(CPixGrid const& other) const
{
    // With fewer than three cells the first and last sizes fix every cut, so the pitch is left
    // out: a width of 50 cut into 30 and 20 matches whether the pitch is 30 or 40.
    return mColumns == other.mColumns && mRows == other.mRows && mFirstWidth == other.mFirstWidth &&
        mFirstHeight == other.mFirstHeight && mLastWidth == other.mLastWidth && mLastHeight == other.mLastHeight &&
        (mColumns < 3 || mCellWidth == other.mCellWidth) && (mRows < 3 || mCellHeight == other.mCellHeight);
}

bool CPixGrid::AlignsWith(CPixIterator const& iterator) const { return iterator.AlignsWith(*this); }

// The assignment is CPixGrid's own, so it resets these fields only and leaves a subclass's members
// as they are.
void CPixGrid::DoSetEmpty() { *this = CPixGrid(); }

void CPixGrid::DoSetOrigin(int x, int y)
{
    mLeft = x;
    mTop = y;
}

void CPixGrid::DoSetGrid(CRectL const& bounds, CRectL const& cell) { Lay(bounds, cell); }

void CPixGrid::Lay(CRectL const& bounds, CRectL const& cell)
{
    LayAxis(Across(), bounds.left, bounds.right, cell.left, cell.right);
    LayAxis(Down(), bounds.top, bounds.bottom, cell.top, cell.bottom);
}

// first is the distance from the bounds' start to the next lattice line
// strictly after it: the remainder of (cell start - bounds start) by the
// pitch takes the dividend's sign, and a remainder below 1 is one pitch
// short of it.
void CPixGrid::LayAxis(Axis axis, long low, long high, long cellLow, long cellHigh)
{
    axis.start = static_cast<int>(low);
    // Reversed bounds count as extent 0, and a pitch of at least 1 keeps the remainder and
    // division below defined.
    axis.extent = static_cast<int>(std::clamp<long>(high - low, 0, INT_MAX));
    axis.pitch = static_cast<int>(std::clamp<long>(cellHigh - cellLow, 1, INT_MAX));
    if (axis.extent < 1) {
        axis.count = axis.first = axis.last = 0;
        return;
    }
    // Bounds 0 to 100 with a cell from -10 to 30: -10 % 40 is -10, so first is 30. The 70 left
    // hold one whole pitch and a part of 30, which gives cells of 30, 40 and 30.
    long const remainder = (cellLow - low) % axis.pitch;
    long const first = remainder >= 1 ? remainder : remainder + axis.pitch;
    if (axis.extent <= first) {
        axis.count = 1;
        axis.first = axis.extent;
        axis.last = 0;
        return;
    }
    long const rest = axis.extent - first;
    long const whole = rest / axis.pitch;
    long const part = rest % axis.pitch;
    axis.first = static_cast<int>(first);
    // When the rest divides evenly, its final whole pitch becomes the last cell, so last stays in
    // 1..pitch: extent 80 with first and pitch 40 gives two cells, not a third empty one.
    axis.last = part < 1 ? axis.pitch : static_cast<int>(part);
    axis.count = static_cast<int>(part < 1 ? whole + 1 : whole + 2);
}

long CPixGrid::CellStart(ConstAxis const& axis, int index)
{
    // Index 0 is tested first because a single cell is also index count - 1, and the next formula
    // would then step back by a pitch.
    if (index == 0)
        return axis.start;
    if (index == axis.count - 1)
        return axis.start + axis.first + static_cast<long>(axis.count - 2) * axis.pitch;
    return axis.start + axis.first + static_cast<long>(index - 1) * axis.pitch;
}

long CPixGrid::CellEnd(ConstAxis const& axis, int index)
{
    if (index == 0)
        return axis.start + axis.first;
    if (index == axis.count - 1)
        return CellStart(axis, index) + axis.last;
    return CellStart(axis, index) + axis.pitch;
}

int CPixGrid::CellOf(ConstAxis const& axis, long position)
{
    if (position < axis.start || position >= axis.start + axis.extent)
        return -1;
    if (position < axis.start + axis.first)
        return 0;
    if (position >= axis.start + axis.extent - axis.last)
        return axis.count - 1;
    return static_cast<int>((position - (axis.start + axis.first)) / axis.pitch + 1);
}

int CPixGrid::CellOfEnd(ConstAxis const& axis, long end)
{
    if (end <= axis.start + axis.first)
        return 0;
    if (end > axis.start + axis.extent - axis.last)
        return axis.count - 1;
    return static_cast<int>((end - 1 - (axis.start + axis.first)) / axis.pitch + 1);
}

bool CPixGrid::Clip(CRectL const& rect, long& left, long& top, long& right, long& bottom) const
{
    left = std::max<long>(rect.left, mLeft);
    top = std::max<long>(rect.top, mTop);
    right = std::min<long>(rect.right, static_cast<long>(mLeft) + mWidth);
    bottom = std::min<long>(rect.bottom, static_cast<long>(mTop) + mHeight);
    // An empty grid has a width or height of 0, so every rectangle misses it.
    return right > left && bottom > top;
}

CRectL CPixGrid::CornerCell(CRectL const& bounds, long cellWidth, long cellHeight)
{
    // A corner saturated at the int limit still lies at or beyond the bounds' own end, so that
    // axis stays one cell either way.
    return CRectL(bounds.left, bounds.top, Saturated(bounds.left + cellWidth), Saturated(bounds.top + cellHeight));
}

} // namespace Dravon
