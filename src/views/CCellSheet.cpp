/*
 * Arranges cells in a grid or a single line on a scrolling sheet, finds the cells under a point or
 * rectangle, and draws them. The layout setters meet in SetCellInfo, which stores the values and
 * calls UpdateSheetBounds; that works out the matrix first and the bounds from it. Hit-testing and
 * drawing then read the same matrix. A line of cells of varying length also uses a cache of
 * running sums, rebuilt on demand after mOffsetsValid is cleared. Drawing passes a shrinking
 * region from the cells to the selection, the frame and the background.
 */
#include "views/CCellSheet.h"

#include <algorithm>

#include "core/CoordinateCast.h"
#include "graphics/CBrush.h"
#include "graphics/CColor.h"
#include "graphics/CRegion.h"
#include "graphics/CSystemPort.h"
#include "layout/LyxaReaders.h"
#include "views/CCellSheetItem.h"
#include "views/CViewState.h"

namespace Dravon {
namespace {

CPaneBuilder<CCellSheet> gBuilder("CCellSheet");

// The mapping function given to SetViewBounds; it changes nothing.
double Unchanged(double value) { return value; }

// Coordinates are summed in 64 bits and brought back to int here, so a huge sheet stops at the
// limits of int instead of wrapping round.
int Sat(std::int64_t value) { return SaturateToInt32(value); }

CPointL AtLeastZero(CPointL const& point) { return CPointL(std::max(point.x, 0), std::max(point.y, 0)); }

CRectL AtLeastZero(CRectL const& rect)
{
    return CRectL(std::max(rect.left, 0), std::max(rect.top, 0), std::max(rect.right, 0), std::max(rect.bottom, 0));
}

// The right and bottom edges are outside, so adjoining rectangles never both hold a point.
bool Holds(CRectL const& rect, CPointL const& point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// When high is below low the result is low, since the outer max has the last word.
std::int64_t Clamp(std::int64_t value, std::int64_t low, std::int64_t high)
{
    return std::max(low, std::min(value, high));
}

} // namespace

CPaneBuilder<CCellSheet>* CCellSheet::GetBuilder() { return &gBuilder; }

CCellSheet::CCellSheet(CView& parent, CExpressView& view) : CSheet(parent, view)
{
    // The frame size read from the layout text serves as the sheet's margin.
    LayOut(LyxaCellOptions(view, 0u, 0u, 0u), LyxaFrameSize(view, CRectL()), LyxaCellSize(view, CPointL(0, 0)),
           LyxaCellSpacing(view, CPointL(0, 0)), LyxaCellCount(view, int(0)));
}

CCellSheet::CCellSheet(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> cellOptions,
                       CRectL const& margin, CPointL const& cellSize, CPointL const& spacing, int count)
    : CSheet(parent, view, frame, options, binding, 0, 0, id)
{
    LayOut(cellOptions, margin, cellSize, spacing, count);
}

CCellSheet::CCellSheet(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> cellOptions,
                       CRectL const& margin, CPointL const& cellSize, CPointL const& spacing, int count)
    : CSheet(parent, frame, options, binding, 0, 0, id)
{
    LayOut(cellOptions, margin, cellSize, spacing, count);
}

// If DestructPane has already run, DisposeCells finds no list and returns, so the second call
// deletes nothing twice.
CCellSheet::~CCellSheet() { CCellSheet::DestructPane(); }

void CCellSheet::LayOut(CFlags<unsigned int> cellOptions, CRectL const& margin, CPointL const& cellSize,
                        CPointL const& spacing, int count)
{
    // Callers give the option bits one place lower than mCellOptions holds them. kMatrixValid is
    // not theirs to set: CalculateSheetMatrix decides it.
    mCellOptions = (cellOptions.Get() << 1) & ~kMatrixValid;
    mMargin = AtLeastZero(margin);
    mCellSize = AtLeastZero(cellSize);
    mSpacing = AtLeastZero(spacing);
    mCount = std::max(count, 0);
    // Must stay last, as it reads all the fields set above.
    UpdateSheetBounds(true, true, false);
}

void CCellSheet::DestructPane()
{
    DisposeCells();
    CSheet::DestructPane();
}

void CCellSheet::InitializeView()
{
    CSheet::InitializeView();
    // The cells are built here; the constructors only lay out the count they are given.
    RebuildCells(false);
}

void CCellSheet::AdjustView(CRectL const& frameDelta)
{
    CSheet::AdjustView(frameDelta);
    // The size of the view decides how many cells fit across it and how far they stretch, so the
    // matrix and bounds are worked out again.
    UpdateSheetBounds(false, true, false);
}

// During Draw this is the port of the view state being drawn; at other times it is the pane's own.
CSystemPort* CCellSheet::DrawingPort() const { return mDrawPort ? mDrawPort : GetPort(); }

// -- Cells and indexes

CCellSheetItem* CCellSheet::GetCellItem(int index) const
{
    // Null is an ordinary answer: a sheet may have a count but no items. Draw then uses
    // DrawSheetCell, and CellLength the common size.
    if (index < 0 || !mItems || static_cast<unsigned long>(index) >= mItems->Count())
        return nullptr;
    return (*mItems)[static_cast<unsigned long>(index)];
}

int CCellSheet::CellItemIndex(CCellSheetItem const* item) const
{
    if (!item || !mItems)
        return -1;
    return static_cast<int>(mItems->IndexOf(item));
}

CList<CCellSheetItem>& CCellSheet::MakeCellItems()
{
    if (!mItems)
        mItems = std::make_unique<CList<CCellSheetItem>>(16);
    // The caller receives a list it can change, so the sums taken from the old items are dropped.
    mOffsetsValid = false;
    return *mItems;
}

// The size cells really take, after stretching to the view. It reads mMatrix when filling, so the
// matrix must be up to date before this is called.
CPointL CCellSheet::ActualCellSize() const
{
    CRectL view;
    GetView(view);
    CPointL size = mCellSize;
    if (HasCellOption(kOneDimension)) {
        // A single line stretches across its direction to fill the view inside the margins, but
        // never below the set size.
        if (HasCellOption(kFlowRight))
            size.y = std::max(Sat(std::int64_t(view.Height()) - mMargin.top - mMargin.bottom), mCellSize.y);
        else
            size.x = std::max(Sat(std::int64_t(view.Width()) - mMargin.left - mMargin.right), mCellSize.x);
        return size;
    }
    if (HasCellOption(kFillEmpty)) {
        if (HasCellOption(kFlowRight)) {
            std::int64_t const rows = mMatrix.y;
            // The pixels left over once the rows and the gaps between them are placed; the
            // division below shares them out equally.
            std::int64_t const extra = std::int64_t(mSpacing.y) - mMargin.top - mMargin.bottom
                - (std::int64_t(mSpacing.y) + mCellSize.y) * rows + view.Height();
            if (rows >= 1 && extra >= 1)
                size.y = Sat(mCellSize.y + extra / rows);
        } else {
            std::int64_t const columns = mMatrix.x;
            // For example, a view 350 wide, margins of 10 and 10, cells 100 wide and spacing 5
            // give 3 columns and 5 - 20 - 315 + 350 = 20 extra pixels. Each cell becomes 100 + 20
            // / 3 = 106 wide, and the remaining 2 pixels stay empty.
            std::int64_t const extra = std::int64_t(mSpacing.x) - mMargin.left - mMargin.right
                - (std::int64_t(mSpacing.x) + mCellSize.x) * columns + view.Width();
            if (columns >= 1 && extra >= 1)
                size.x = Sat(mCellSize.x + extra / columns);
        }
    }
    return size;
}

CRectL CCellSheet::GetSheetFrame() const
{
    CRectL bounds;
    GetBounds(bounds);
    return bounds;
}

CRectL CCellSheet::GetSheetRect() const
{
    CRectL const frame = GetSheetFrame();
    // An empty frame is returned as it is; taking the margins off would turn its edges inside out.
    if (frame.IsEmpty())
        return frame;
    return CRectL(Sat(std::int64_t(frame.left) + mMargin.left), Sat(std::int64_t(frame.top) + mMargin.top),
                  Sat(std::int64_t(frame.right) - mMargin.right), Sat(std::int64_t(frame.bottom) - mMargin.bottom));
}

// The length along the flow: an item's own size when there is one, otherwise the common size.
int CCellSheet::CellLength(int index) const
{
    bool const right = HasCellOption(kFlowRight);
    if (CCellSheetItem* const item = GetCellItem(index)) {
        CPointL const size = item->GetSize();
        return right ? size.x : size.y;
    }
    CPointL const actual = ActualCellSize();
    return right ? actual.x : actual.y;
}

// Entry i is the distance from the margin to cell i, and one more entry holds the total. Lengths
// of 20, 30 and 10 with spacing 2 give 0, 22, 54, 66.
std::vector<std::int64_t> const& CCellSheet::Offsets() const
{
    if (!mOffsetsValid) {
        std::int64_t const spacing = HasCellOption(kFlowRight) ? mSpacing.x : mSpacing.y;
        mOffsets.assign(std::size_t(mCount) + 1, 0);
        // Negative lengths count as 0, so the sums never decrease; the binary searches over them
        // depend on that order.
        for (int i = 0; i < mCount; ++i)
            mOffsets[std::size_t(i) + 1] = mOffsets[std::size_t(i)] + std::max(CellLength(i), 0) + spacing;
        mOffsetsValid = true;
    }
    return mOffsets;
}

std::int64_t CCellSheet::OffsetOf(int index) const
{
    bool const right = HasCellOption(kFlowRight);
    std::int64_t const spacing = right ? mSpacing.x : mSpacing.y;
    CPointL const actual = ActualCellSize();
    std::int64_t const step = (right ? actual.x : actual.y) + spacing;
    // Indexes outside the line are placed as if cells of the common size went on in both
    // directions, so this needs no range check by the caller.
    if (index <= 0)
        return std::int64_t(index) * step;
    std::vector<std::int64_t> const& offsets = Offsets();
    if (index <= mCount)
        return offsets[std::size_t(index)];
    return offsets[std::size_t(mCount)] + std::int64_t(index - mCount) * step;
}

// Walking the line from the margin, cell i starts at start(i), ends at
// start(i) + its length + 2 × spacing, and the next one starts a spacing
// before that end: end(i) = margin + offset(i + 1) + spacing.
int CCellSheet::FirstEndingAfter(std::int64_t position) const
{
    bool const right = HasCellOption(kFlowRight);
    std::int64_t const margin = right ? mMargin.left : mMargin.top;
    std::int64_t const spacing = right ? mSpacing.x : mSpacing.y;
    std::vector<std::int64_t> const& offsets = Offsets();
    // The first k in 1 ... count with offsets[k] > value is cell k - 1.
    std::int64_t const value = position - margin - spacing;
    // With value = position - margin - spacing, take sums of 0, 22, 54, 66, a margin of 5 and
    // spacing 2: position 30 gives 23, the first larger sum is 54 at k = 2, and the answer is cell
    // 1. An empty line, or a position at or past the last end, gives -1.
    std::size_t const count = std::size_t(mCount);
    if (count == 0 || offsets[count] <= value)
        return -1;
    // Where the cell would lie if all were as long as the average, then
    // steps doubling away from there until the cell is fenced in: lines of
    // similar lengths are searched in a few steps, whatever their count.
    std::size_t guess = 1;
    // The early return above ensures offsets[count] > value, so the divisor is positive here. A
    // negative value keeps the guess at 1, the first cell.
    if (value >= 0)
        guess = std::min(count, 1 + std::size_t((long double)value * count / offsets[count]));
    std::size_t low = 1, high = count;
    std::size_t step = 1;
    // Both branches keep the same rule: the wanted k lies within low ... high, and offsets[high]
    // is greater than value.
    if (offsets[guess] > value) {
        high = guess;
        while (guess > step && offsets[guess - step] > value) {
            high = guess - step;
            step <<= 1;
        }
        // Either offsets[guess - step] is known to be too small or the step has reached the start
        // of the line, so 1 is the lowest candidate.
        low = guess > step ? guess - step : 1;
    } else {
        // The guess itself was too small, so the search begins one past it; low moves on past each
        // further sum found too small.
        low = guess + 1;
        while (guess + step <= count && offsets[guess + step] <= value) {
            low = guess + step + 1;
            step <<= 1;
        }
        // When the doubling runs off the end, count serves as the fence, since its sum was already
        // found greater than value.
        high = std::min(guess + step, count);
    }
    auto const begin = offsets.begin();
    // The + 1 makes high itself part of the searched range; found is therefore always an entry
    // that qualifies, and k - 1 is its cell.
    auto const found = std::upper_bound(begin + std::ptrdiff_t(low), begin + std::ptrdiff_t(high) + 1, value);
    return static_cast<int>(found - begin) - 1;
}

int CCellSheet::LastStartingBefore(std::int64_t position) const
{
    bool const right = HasCellOption(kFlowRight);
    std::int64_t const margin = right ? mMargin.left : mMargin.top;
    std::vector<std::int64_t> const& offsets = Offsets();
    // The closing total is left out of the search because no cell starts there.
    auto const end = offsets.begin() + mCount;
    // Counts the starts strictly before the position and takes one off, so -1 means none. With
    // starts 0, 22, 54 and a margin of 5, position 60 gives cell 2, while 59 gives cell 1 because
    // cell 2 starts exactly there.
    return static_cast<int>(std::lower_bound(offsets.begin(), end, position - margin) - offsets.begin()) - 1;
}

CRectL CCellSheet::GetCellRect(CPointL const& cell) const
{
    CRectL const bounds = GetSheetFrame();
    CPointL const actual = ActualCellSize();
    std::int64_t left = std::int64_t(bounds.left) + mMargin.left;
    std::int64_t top = std::int64_t(bounds.top) + mMargin.top;
    std::int64_t width = actual.x;
    std::int64_t height = actual.y;
    if (IsVariableLine()) {
        // In a single line, one coordinate of the cell is its index and the other plays no part.
        bool const right = HasCellOption(kFlowRight);
        int const index = right ? cell.x : cell.y;
        std::int64_t const length = index >= 0 && index < mCount ? CellLength(index) : (right ? width : height);
        if (right) {
            left += OffsetOf(index);
            width = length;
        } else {
            top += OffsetOf(index);
            height = length;
        }
    } else {
        // With a margin of 10, cells 100 wide and spacing 5, column 2 runs from 10 + 2 × 105 = 220
        // to 320.
        left += (std::int64_t(actual.x) + mSpacing.x) * cell.x;
        top += (std::int64_t(actual.y) + mSpacing.y) * cell.y;
    }
    return CRectL(Sat(left), Sat(top), Sat(left + width), Sat(top + height));
}

CRectL CCellSheet::GetCellFrame(CPointL const& cell) const
{
    CRectL const rect = GetCellRect(cell);
    if (rect.IsEmpty())
        return rect;
    // The full spacing is added on each side, so neighbours share the gap between them: cells at
    // 10 to 110 and 115 to 215 have frames of 5 to 115 and 110 to 220.
    return CRectL(Sat(std::int64_t(rect.left) - mSpacing.x), Sat(std::int64_t(rect.top) - mSpacing.y),
                  Sat(std::int64_t(rect.right) + mSpacing.x), Sat(std::int64_t(rect.bottom) + mSpacing.y));
}

CPointL CCellSheet::IndexToCell(int index) const
{
    // Guards the division below when there is no matrix.
    if (mMatrix.x < 1)
        return CPointL(0, 0);
    // Indexes run row by row whichever way the sheet flows: with 4 columns, index 6 is column 2 of
    // row 1.
    return CPointL(index % mMatrix.x, index / mMatrix.x);
}

// Does not check the result against mCount. The last row may be partly filled, so callers must
// test the index themselves.
int CCellSheet::CellToIndex(CPointL const& cell) const { return Sat(std::int64_t(mMatrix.x) * cell.y + cell.x); }

bool CCellSheet::GetCellByLocation(CPointL const& point, int* index) const
{
    // Set before the first return, so each failure leaves -1 in the caller's index.
    if (index)
        *index = -1;
    if (!IsMatrixValid())
        return false;
    CRectL const bounds = GetSheetFrame();
    int hit = -1;
    if (IsVariableLine()) {
        // In a variable line the margins hit nothing.
        if (!Holds(GetSheetRect(), point))
            return false;
        bool const right = HasCellOption(kFlowRight);
        hit = FirstEndingAfter(right ? std::int64_t(point.x) - bounds.left : std::int64_t(point.y) - bounds.top);
        if (hit < 0)
            return false;
    } else {
        CPointL const actual = ActualCellSize();
        // Half the spacing on each side of a cell belongs to that cell.
        auto const along = [](std::int64_t offset, std::int64_t margin, std::int64_t size, std::int64_t spacing,
                              std::int64_t count, std::int64_t& place) {
            // Accepts from one spacing before the first cell up to one spacing after the last.
            if (offset < margin - spacing || offset >= (size + spacing) * count + margin)
                return false;
            // With a margin of 10, size 100 and spacing 6, the gap runs from 110 to 116. Offset
            // 112 gives 105 / 106 = 0 and 113 gives 106 / 106 = 1, so the gap is split in the
            // middle. The clamp gathers in the outer spacings.
            place = Clamp((offset - margin + spacing / 2) / (size + spacing), 0, count - 1);
            return true;
        };
        std::int64_t column = 0, row = 0;
        if (!along(std::int64_t(point.x) - bounds.left, mMargin.left, actual.x, mSpacing.x, mMatrix.x, column)
            || !along(std::int64_t(point.y) - bounds.top, mMargin.top, actual.y, mSpacing.y, mMatrix.y, row))
            return false;
        hit = CellToIndex(CPointL(int(column), int(row)));
        // A point over the unfilled places at the end of the matrix finds no cell.
        if (hit < 0 || hit >= mCount)
            return false;
    }
    if (index)
        *index = hit;
    return true;
}

bool CCellSheet::DrawRectToCellRange(CRectL const& rect, CRectL& range) const
{
    // On success the range holds the first and last column and row, both included. In a grid it
    // may cover places past the last cell, so callers check each index.
    range = CRectL(0, 0, 0, 0);
    if (rect.IsEmpty() || !IsMatrixValid())
        return false;
    CRectL const bounds = GetSheetFrame();
    if (IsVariableLine()) {
        CRectL const clipped = Intersection(rect, GetSheetRect());
        if (clipped.IsEmpty())
            return false;
        bool const right = HasCellOption(kFlowRight);
        std::int64_t const start = right ? std::int64_t(clipped.left) - bounds.left
                                         : std::int64_t(clipped.top) - bounds.top;
        std::int64_t const end = right ? std::int64_t(clipped.right) - bounds.left
                                       : std::int64_t(clipped.bottom) - bounds.top;
        int const first = FirstEndingAfter(start);
        // The end of the rectangle is exclusive, which is why a cell starting exactly there is not
        // counted.
        int const last = LastStartingBefore(end);
        if (first < 0 || last < first)
            return false;
        range = right ? CRectL(first, 0, last, 0) : CRectL(0, first, 0, last);
        return true;
    }
    CPointL const actual = ActualCellSize();
    auto const along = [](std::int64_t from, std::int64_t to, std::int64_t margin, std::int64_t size,
                          std::int64_t spacing, std::int64_t count, int& first, int& last) {
        if (!(from < (size + spacing) * count + margin && count > 0 && to > margin - spacing))
            return false;
        // A cell counts when its surrounding spacing is touched, as that must be drawn too. With a
        // margin of 10, size 100 and spacing 6, a rectangle from 115 still begins at cell 0, whose
        // frame ends at 116.
        first = int(Clamp((from - margin) / (size + spacing), 0, count - 1));
        // With the same numbers, a rectangle ending at 110 gives 105 / 106 = 0, but one ending at
        // 111 gives 106 / 106 = 1, as it reaches the spacing before cell 1.
        last = int(Clamp((to - margin + spacing - 1) / (size + spacing), 0, count - 1));
        return true;
    };
    CRectL cells;
    if (!along(std::int64_t(rect.left) - bounds.left, std::int64_t(rect.right) - bounds.left, mMargin.left,
               actual.x, mSpacing.x, mMatrix.x, cells.left, cells.right)
        || !along(std::int64_t(rect.top) - bounds.top, std::int64_t(rect.bottom) - bounds.top, mMargin.top,
                  actual.y, mSpacing.y, mMatrix.y, cells.top, cells.bottom))
        return false;
    range = cells;
    return true;
}

// -- Changing the layout

void CCellSheet::SetCellInfo(int count, CPointL const& size, CPointL const& spacing, CRectL const& margin,
                             bool flowRight, bool oneDimension, bool sizeVariable, bool variableResizes,
                             bool invalidate, bool update, bool force)
{
    // The values are clamped before the comparison below, so asking for -3 cells on an empty sheet
    // counts as no change.
    count = std::max(count, 0);
    CPointL const cellSize = AtLeastZero(size);
    CPointL const cellSpacing = AtLeastZero(spacing);
    CRectL const sheetMargin = AtLeastZero(margin);
    // The other option bits, kMatrixValid among them, are carried over, so they cannot make the
    // options look changed.
    unsigned int options = mCellOptions & ~(kFlowRight | kOneDimension | kSizeVariable | kVariableResizes);
    options |= (flowRight ? kFlowRight : 0) | (oneDimension ? kOneDimension : 0)
        | (sizeVariable ? kSizeVariable : 0) | (variableResizes ? kVariableResizes : 0);
    // force skips this test for callers whose cells were replaced while the numbers stayed equal.
    if (!force && count == mCount && cellSize == mCellSize && cellSpacing == mSpacing && sheetMargin == mMargin
        && options == mCellOptions)
        return;
    mCount = count;
    mCellSize = cellSize;
    mSpacing = cellSpacing;
    mMargin = sheetMargin;
    mCellOptions = options;
    UpdateSheetBounds(false, invalidate, update);
}

// Answers from the layout in force, so it has to be asked before a new count is stored. If the
// view shows cells up to index 19, a change from 20 on need not be redrawn. Without a usable range
// it answers true, to be on the cautious side.
bool CCellSheet::ChangeMayShow(int firstChanged) const
{
    CRectL view, range;
    GetView(view);
    if (!DrawRectToCellRange(view, range))
        return true;
    return CellToIndex(CPointL(range.right, range.bottom)) >= firstChanged;
}

void CCellSheet::SetCellCount(int count, int firstChanged, bool update, bool force)
{
    // ChangeMayShow is evaluated as an argument, hence before SetCellInfo alters the layout.
    SetCellInfo(count, mCellSize, mSpacing, mMargin, HasCellOption(kFlowRight), HasCellOption(kOneDimension),
                HasCellOption(kSizeVariable), HasCellOption(kVariableResizes), ChangeMayShow(firstChanged), update,
                force);
}

void CCellSheet::SetCellSize(CPointL const& size, bool update, bool force)
{
    SetCellInfo(mCount, size, mSpacing, mMargin, HasCellOption(kFlowRight), HasCellOption(kOneDimension),
                HasCellOption(kSizeVariable), HasCellOption(kVariableResizes), true, update, force);
}

void CCellSheet::SetCellSpacing(CPointL const& spacing, bool update, bool force)
{
    SetCellInfo(mCount, mCellSize, spacing, mMargin, HasCellOption(kFlowRight), HasCellOption(kOneDimension),
                HasCellOption(kSizeVariable), HasCellOption(kVariableResizes), true, update, force);
}

void CCellSheet::SetSheetMargin(CRectL const& margin, bool update, bool force)
{
    SetCellInfo(mCount, mCellSize, mSpacing, margin, HasCellOption(kFlowRight), HasCellOption(kOneDimension),
                HasCellOption(kSizeVariable), HasCellOption(kVariableResizes), true, update, force);
}

void CCellSheet::SetFlowRight(bool on, bool update, bool force)
{
    SetCellInfo(mCount, mCellSize, mSpacing, mMargin, on, HasCellOption(kOneDimension),
                HasCellOption(kSizeVariable), HasCellOption(kVariableResizes), true, update, force);
}

void CCellSheet::SetOneDimension(bool on, bool update, bool force)
{
    SetCellInfo(mCount, mCellSize, mSpacing, mMargin, HasCellOption(kFlowRight), on, HasCellOption(kSizeVariable),
                HasCellOption(kVariableResizes), true, update, force);
}

void CCellSheet::SetSizeVariable(bool on, bool update, bool force)
{
    SetCellInfo(mCount, mCellSize, mSpacing, mMargin, HasCellOption(kFlowRight), HasCellOption(kOneDimension), on,
                HasCellOption(kVariableResizes), true, update, force);
}

void CCellSheet::SetVariableResizes(bool on, bool update, bool force)
{
    SetCellInfo(mCount, mCellSize, mSpacing, mMargin, HasCellOption(kFlowRight), HasCellOption(kOneDimension),
                HasCellOption(kSizeVariable), on, true, update, force);
}

void CCellSheet::CellsModified(int count, int firstChanged, bool update)
{
    // Taken first, because SetCellInfo replaces the matrix it is judged by. With an equal count
    // the layout is kept and only a redraw is asked for.
    bool const mayShow = ChangeMayShow(firstChanged);
    if (count != mCount)
        SetCellInfo(count, mCellSize, mSpacing, mMargin, HasCellOption(kFlowRight), HasCellOption(kOneDimension),
                    HasCellOption(kSizeVariable), HasCellOption(kVariableResizes), mayShow, update, true);
    else if (mayShow)
        InvalidateView();
}

void CCellSheet::UpdateSheetBounds(bool keepOrigin, bool invalidate, bool update)
{
    // Items whose size follows the view must forget it before the sums and bounds below measure
    // them again.
    if (HasCellOption(kSizeVariable) && HasCellOption(kVariableResizes))
        InvalidateCellSizes();
    mOffsetsValid = false;
    CPointL matrix;
    CalculateSheetMatrix(matrix);
    // The matrix must be stored before the bounds are calculated, since CalculateSheetBounds and
    // ActualCellSize both read mMatrix.
    mMatrix = matrix;
    CRectL bounds;
    CalculateSheetBounds(bounds);
    if (keepOrigin)
        SetViewBounds(bounds, CPointL(bounds.left, bounds.top), 0.0, 0.0, &Unchanged, invalidate);
    else
        SetBounds(bounds, invalidate);
    // These refer to cells by their place in the previous layout and would point at the wrong ones
    // now.
    mRolloverCell = -1;
    mRolloverPart = 0;
    mLastClicked = -1;
    if (invalidate && update && IsVisible())
        InvalidateAll();
}

// Works out how many columns and rows there are and records in kMatrixValid whether they can be
// used.
void CCellSheet::CalculateSheetMatrix(CPointL& matrix)
{
    CRectL view;
    GetView(view);
    std::int64_t const width = std::int64_t(view.Width()) - mMargin.left - mMargin.right;
    std::int64_t const height = std::int64_t(view.Height()) - mMargin.top - mMargin.bottom;
    std::int64_t widthUsed = mCellSize.x, heightUsed = mCellSize.y;
    bool const right = HasCellOption(kFlowRight);
    matrix = CPointL(0, 0);
    if (HasCellOption(kOneDimension)) {
        if (right) {
            // The view's extent stands in across the line, so a set size of 0 in that direction is
            // still valid when the view has room.
            heightUsed = std::max(height, heightUsed);
            matrix = CPointL(mCount, 1);
        } else {
            widthUsed = std::max(width, widthUsed);
            matrix = CPointL(1, mCount);
        }
    } else if (right) {
        // A height of 0 leaves the matrix at 0 by 0 and avoids dividing by zero when the spacing
        // is 0 too.
        if (mCellSize.y > 0) {
            std::int64_t const fit =
                std::max<std::int64_t>(0, height + mSpacing.y) / (std::int64_t(mCellSize.y) + mSpacing.y);
            std::int64_t const rows = std::max<std::int64_t>(1, fit);
            matrix = CPointL(Sat((mCount + rows - 1) / rows), Sat(rows));
        }
    } else if (mCellSize.x > 0) {
        // n columns need only n - 1 gaps, so one spacing is added to the width: 330 pixels, cells
        // of 100 and spacing 5 give 335 / 105 = 3. At least one column is kept in a view too
        // narrow for it.
        std::int64_t const fit =
            std::max<std::int64_t>(0, width + mSpacing.x) / (std::int64_t(mCellSize.x) + mSpacing.x);
        std::int64_t const columns = std::max<std::int64_t>(1, fit);
        // Rounds the rows up, so a partly filled last row has its place: 10 cells in 3 columns
        // give 12 / 3 = 4 rows.
        matrix = CPointL(Sat(columns), Sat((mCount + columns - 1) / columns));
    }
    bool const valid = heightUsed >= 1 && widthUsed > 0 && mCount >= 1;
    mCellOptions = valid ? mCellOptions | kMatrixValid : mCellOptions & ~kMatrixValid;
}

void CCellSheet::CalculateSheetBounds(CRectL& bounds)
{
    bounds = CRectL(0, 0, 0, 0);
    // A layout without a valid matrix has empty bounds.
    if (!IsMatrixValid())
        return;
    CPointL const actual = ActualCellSize();
    // One spacing is taken off because the product counts a gap after the last column too. Margins
    // of 10 and 3 columns of 100 with spacing 5 give 10 - 5 + 315 + 10 = 330.
    std::int64_t right = std::int64_t(mMargin.left) - mSpacing.x
        + (std::int64_t(actual.x) + mSpacing.x) * mMatrix.x + mMargin.right;
    std::int64_t bottom = std::int64_t(mMargin.top) - mSpacing.y
        + (std::int64_t(actual.y) + mSpacing.y) * mMatrix.y + mMargin.bottom;
    if (IsVariableLine()) {
        // The sums hold each length plus one spacing.
        std::int64_t const lengths = Offsets()[std::size_t(mCount)];
        // Only the extent along the line is replaced; the one across it keeps the value found
        // above.
        if (HasCellOption(kFlowRight))
            right = lengths - mSpacing.x + mMargin.left + mMargin.right;
        else
            bottom = lengths - mSpacing.y + mMargin.top + mMargin.bottom;
    }
    bounds.right = Sat(right);
    bounds.bottom = Sat(bottom);
}

void CCellSheet::InvalidateCellSizes()
{
    // The sums were made from the sizes about to be dropped.
    mOffsetsValid = false;
    if (!mItems)
        return;
    for (unsigned long i = 0; i < mItems->Count(); ++i)
        (*mItems)[i]->InvalidateSize();
}

void CCellSheet::DisposeCells()
{
    // The list is taken out of the member first, so during the calls below GetCellItem finds no
    // items instead of ones being deleted.
    std::unique_ptr<CList<CCellSheetItem>> const items = std::move(mItems);
    mOffsetsValid = false;
    if (!items)
        return;
    // All items are voided before the first is deleted; the deletion then runs from last to first.
    for (unsigned long i = 0; i < items->Count(); ++i)
        VoidCell((*items)[i]);
    for (unsigned long i = items->Count(); i-- > 0;)
        delete (*items)[i];
}

void CCellSheet::RebuildCells(bool update)
{
    mAnchor = -1;
    mLastClicked = -1;
    // The selection is cleared while the old items still exist.
    SelectNone(0, false);
    DisposeCells();
    int const count = BuildCells();
    // Forced, because a rebuild can end with the same count and still have new cells to measure.
    SetCellInfo(count, mCellSize, mSpacing, mMargin, HasCellOption(kFlowRight), HasCellOption(kOneDimension),
                HasCellOption(kSizeVariable), HasCellOption(kVariableResizes), ChangeMayShow(0), update, true);
    InvalidateView();
}

void CCellSheet::RemoveAllCells(bool update)
{
    mAnchor = -1;
    mLastClicked = -1;
    SelectNone(0, false);
    DisposeCells();
    // A count of 0 makes the matrix invalid, which in turn empties the sheet's bounds.
    SetCellInfo(0, mCellSize, mSpacing, mMargin, HasCellOption(kFlowRight), HasCellOption(kOneDimension),
                HasCellOption(kSizeVariable), HasCellOption(kVariableResizes), ChangeMayShow(0), update, true);
    InvalidateView();
}

// -- Scrolling

void CCellSheet::GetScrollIncrements(CPointL& line, CPointL& page)
{
    // The step of 16 remains in use for a sheet without a valid layout, and across the direction
    // of a single line.
    line = CPointL(16, 16);
    if (IsMatrixValid()) {
        CPointL const actual = ActualCellSize();
        bool const oneDimension = HasCellOption(kOneDimension);
        bool const right = HasCellOption(kFlowRight);
        if (!oneDimension || right)
            line.x = actual.x;
        if (!oneDimension || !right)
            line.y = actual.y;
    }
    CRectL view;
    GetView(view);
    // A page is the view less one line, so a line stays in sight as a landmark, but it is at least
    // one line: with lines of 40, a view of 300 pages by 260 and a view of 50 by 40.
    page = CPointL(std::max(Sat(std::int64_t(view.Width()) - line.x), line.x),
                   std::max(Sat(std::int64_t(view.Height()) - line.y), line.y));
}

void CCellSheet::GetScrollHome(CPointL& position) { position = CPointL(0, 0); }

void CCellSheet::GetScrollEnd(CPointL& position)
{
    CPointL const maximum = GetScrollMax();
    CPointL const current = GetScrollPosition();
    // A single line goes to its end and keeps the scroll position across it.
    if (!HasCellOption(kOneDimension))
        position = maximum;
    else if (HasCellOption(kFlowRight))
        position = CPointL(maximum.x, current.y);
    else
        position = CPointL(current.x, maximum.y);
}

void CCellSheet::ScrollCellIntoView(int index, bool minimal)
{
    if (index < 0 || index >= mCount)
        return;
    // The frame, not the bare cell, is brought into view, so the spacing around the cell shows as
    // well.
    CRectL const frame = GetCellFrame(IndexToCell(index));
    if (minimal)
        ScrollMinToExpose(frame, true, true, false);
    else
        ScrollToRect(frame, true, false);
}

void CCellSheet::RedrawCell(int index, bool)
{
    if (index < 0 || index >= mCount || !IsVisible())
        return;
    CRegion region;
    // A cell scrolled out of sight adds nothing, and no redraw is asked for.
    AddVisibleFrame(index, region);
    if (!region.IsEmpty())
        InvalidateView(region);
}

// Adds to the region it is given without clearing it, so the frames of several cells can be
// gathered in one.
void CCellSheet::AddVisibleFrame(int index, CRegion& region) const
{
    CRectL view;
    GetView(view);
    CRectL const part = Intersection(GetCellFrame(IndexToCell(index)), view);
    if (!part.IsEmpty())
        CRegion::UnionF(region, CRegion(part), region);
}

// -- Drawing

void CCellSheet::Draw(CViewState const& state)
{
    // The previous port is kept and put back at the end, so a drawing nested in another restores
    // the outer one's port.
    CSystemPort* const outer = mDrawPort;
    mDrawPort = state.GetPort();
    // The part of the area not yet painted. Each step below takes away what it has drawn, so a
    // later one does not paint over it.
    CRegion remaining(state.GetDrawArea());
    CRegion frameRegion, selectionRegion;
    CRectL range;
    if (DrawRectToCellRange(remaining.GetBounds(), range)) {
        for (int row = range.top; row <= range.bottom; ++row) {
            for (int column = range.left; column <= range.right; ++column) {
                int const index = CellToIndex(CPointL(column, row));
                // The range can include the unfilled places of the last row.
                if (index < 0 || index >= mCount)
                    continue;
                CRectL const rect = GetCellRect(CPointL(column, row));
                CRectL const frame(Sat(std::int64_t(rect.left) - mSpacing.x), Sat(std::int64_t(rect.top) - mSpacing.y),
                                   Sat(std::int64_t(rect.right) + mSpacing.x),
                                   Sat(std::int64_t(rect.bottom) + mSpacing.y));
                // A cell's item draws itself; a cell without one is drawn by the sheet. Both
                // receive the regions to update.
                if (CCellSheetItem* const item = GetCellItem(index))
                    item->DrawCell(index, rect, frame, remaining, frameRegion, selectionRegion);
                else
                    DrawSheetCell(index, rect, frame, remaining, frameRegion, selectionRegion,
                                  index == mRolloverCell);
            }
        }
    }
    CRegion part;
    // The selection comes before the frame, so where the two regions overlap the selection is what
    // shows.
    if (CRegion::IntersectF(selectionRegion, remaining, part)) {
        DrawSheetSelection(part);
        CRegion::DifferenceF(remaining, part, remaining);
    }
    if (CRegion::IntersectF(frameRegion, remaining, part)) {
        DrawSheetFrame(part);
        CRegion::DifferenceF(remaining, part, remaining);
    }
    // What no cell, selection or frame has claimed is erased as background.
    if (!remaining.IsEmpty())
        DrawSheetBackground(remaining);
    mDrawPort = outer;
}

void CCellSheet::DrawSheetCell(int index, CRectL const& rect, CRectL const& frame, CRegion& remaining,
                               CRegion& frameRegion, CRegion&, bool)
{
    EraseSheetCell(index, remaining, rect);
    // The frame's rectangle includes the cell, but the next line takes the cell out of the
    // remaining region. Draw intersects the two, so only the spacing around the cell is filled as
    // frame.
    CRegion::UnionF(frameRegion, CRegion(frame), frameRegion);
    CRegion::DifferenceF(remaining, CRegion(rect), remaining);
}

void CCellSheet::EraseSheetCell(int, CRegion const&, CRectL const& rect)
{
    if (CSystemPort* const port = DrawingPort())
        port->EraseRect(rect, GetEraser(nullptr));
}

void CCellSheet::DrawSheetFrame(CRegion const& region)
{
    if (CSystemPort* const port = DrawingPort())
        port->FillRegion(region, CBrush(CColor(0), kDrawMode_Normal));
}

void CCellSheet::DrawSheetSelection(CRegion const& region)
{
    // DrawSheetCell adds nothing to the selection region, so with it alone there is nothing to
    // fill here.
    if (CSystemPort* const port = DrawingPort())
        port->FillRegion(region, CBrush(CColor(0xFF0000), kDrawMode_Normal));
}

void CCellSheet::DrawSheetBackground(CRegion const& region)
{
    if (CSystemPort* const port = DrawingPort())
        port->EraseRegion(region, GetEraser(nullptr));
}

void CCellSheet::RenderBandSelection(CRectL const& rect, CRegion const&)
{
    // Outside Draw, DrawingPort gives the pane's own port, so the band can also be drawn by a
    // tracker.
    if (CSystemPort* const port = DrawingPort())
        port->Frame(rect, CRectL(1, 1, 1, 1), CBrush(CColor(0), kDrawMode_Normal), false);
}

} // namespace Dravon
