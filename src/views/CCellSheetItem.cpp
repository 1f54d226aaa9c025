/*
 * Keeps the measured size and the selected flag of one cell and passes the remaining work back to
 * the sheet's per-cell functions. The size is measured on demand and kept until it is invalidated.
 * The sheet has to outlive its items, since they hold a plain reference to it and call it even
 * from their destructor.
 */
#include "views/CCellSheetItem.h"

#include <algorithm>

#include "views/CCellSheet.h"

namespace Dravon {

CCellSheetItem::CCellSheetItem(CCellSheet& sheet) : mSheet(sheet) {}

CCellSheetItem::~CCellSheetItem() { mSheet.VoidCell(this); }

int CCellSheetItem::GetIndex() const { return mSheet.CellItemIndex(this); }

// Touches just the one bit, without redraw or notice; the sheet's SetSelection sees to both.
void CCellSheetItem::SetSelected(bool selected) { mFlags = selected ? mFlags | kSelected : mFlags & ~kSelected; }

CPointL CCellSheetItem::GetSize()
{
    UpdateSize();
    return mSize;
}

void CCellSheetItem::InvalidateSize()
{
    // The flag is cleared before the sheet hears of it, so a sheet that asks for the size at once
    // gets a new measurement.
    mFlags &= ~kSizeValid;
    mSheet.CellSizesChanged();
}

void CCellSheetItem::UpdateSize()
{
    if (mFlags & kSizeValid)
        return;
    CRectL view;
    mSheet.GetView(view);
    CRectL const& margin = mSheet.GetSheetMargin();
    // A view 200 wide with margins of 10 on both sides leaves 180. Margins wider than the view
    // give 0, not a negative room.
    CPointL const available(std::max(0, view.Width() - margin.left - margin.right),
                            std::max(0, view.Height() - margin.top - margin.bottom));
    mSize = CalculateSize(available);
    mFlags |= kSizeValid;
}

void CCellSheetItem::RecalculateSize()
{
    // UpdateSize returns at once for a valid size, so it has to be invalidated first.
    InvalidateSize();
    UpdateSize();
}

CPointL CCellSheetItem::CalculateSize(CPointL const&) { return mSheet.GetCellSize(); }

void CCellSheetItem::RedrawCell(bool now) { mSheet.RedrawCell(GetIndex(), now); }

void CCellSheetItem::DrawCell(int index, CRectL const& rect, CRectL const& frame, CRegion& remaining,
                              CRegion& frameRegion, CRegion& selectionRegion)
{
    mSheet.DrawSheetCell(index, rect, frame, remaining, frameRegion, selectionRegion, false);
}

bool CCellSheetItem::TestRollover(int cell, int x, int y, int& part)
{
    return mSheet.TestCellRollover(cell, x, y, part);
}

CMenu* CCellSheetItem::GetCellContextMenu(int cell, int x, int y, bool* select)
{
    return mSheet.GetSheetCellContextMenu(cell, x, y, select);
}

void CCellSheetItem::SetCellCursor(CMouseState const& state, int cell, int x, int y)
{
    mSheet.SetSheetCellCursor(state, cell, x, y);
}

void CCellSheetItem::SetCellContextCursor(CMouseState const& state, int cell, int x, int y)
{
    mSheet.SetSheetCellContextCursor(state, cell, x, y);
}

void CCellSheetItem::ClickCell(CMouseClick const& click, int cell, int x, int y)
{
    mSheet.ClickSheetCell(click, cell, x, y);
}

void CCellSheetItem::ClickCellContext(CMouseClick const& click, int cell, int x, int y)
{
    mSheet.ClickSheetCellContext(click, cell, x, y);
}

bool CCellSheetItem::MultiClickCell(CMouseClick const& click, unsigned int count, int cell, int x, int y)
{
    return mSheet.MultiClickSheetCell(click, count, cell, x, y);
}

} // namespace Dravon
