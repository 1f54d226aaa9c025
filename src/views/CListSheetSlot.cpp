/*
 * Gives a row its default behaviour, almost all of it reached through the parent pointer: the
 * sheet, the root, the place and whether the row shows are found by asking upwards until the root
 * answers. Sizes are calculated on demand and kept, while invalidating one passes up through the
 * parents' content sizes. Drawing and hit testing work from a row top that the caller supplies, so
 * they need no lookup of their own. Menus, cursors and clicks go to the sheet with the slot as an
 * argument, so a kind of slot overrides only what it treats differently.
 */
#include "views/CListSheetSlot.h"

#include "graphics/CRegion.h"
#include "views/CListSheet.h"
#include "views/CListSheetNode.h"
#include "views/CListSheetRoot.h"

namespace Dravon {

CListSheetSlot::CListSheetSlot(CListSheetNode* parent) : mParent(parent) {}

CListSheetSlot::~CListSheetSlot() = default;

CListSheet* CListSheetSlot::GetSheet() const { return mParent ? mParent->GetSheet() : nullptr; }

CListSheetRoot* CListSheetSlot::GetRoot() const { return mParent ? mParent->GetRoot() : nullptr; }

// Goes to the previous sibling and then, with `descend`, to the last child of each open node until
// it meets a closed or childless one. If A is open with children A1 and A2, the row above the next
// sibling B is A2, or A itself without `descend`. For the first top-level row `toParent` gives the
// root, which has no row of its own.
CListSheetSlot* CListSheetSlot::GetNeighborAbove(bool descend, bool toParent) const
{
    if (!mParent)
        return nullptr;
    unsigned int index = 0;
    if (!mParent->FindChild(this, index))
        return nullptr;
    if (index == 0)
        return toParent ? mParent : nullptr;
    CListSheetSlot* above = mParent->GetChildByIndex(index - 1);
    while (descend && above) {
        CListSheetNode* const node = above->AsNode();
        if (!node || !node->IsOpen() || !node->HasChildren())
            break;
        // The HasChildren test above keeps count - 1 from wrapping below 0.
        above = node->GetChildByIndex(node->GetChildCount() - 1);
    }
    return above;
}

CListSheetSlot* CListSheetSlot::GetNeighborBelow(bool descend, bool climb) const
{
    if (descend) {
        // A const slot asks its own node for its children, which it may build.
        CListSheetNode* const node = const_cast<CListSheetSlot*>(this)->AsNode();
        if (node && node->IsOpen() && node->HasChildren())
            return node->GetChildByIndex(0);
    }
    if (!mParent)
        return nullptr;
    unsigned int index = 0;
    if (!mParent->FindChild(this, index))
        return nullptr;
    if (index + 1 < mParent->GetChildCount())
        return mParent->GetChildByIndex(index + 1);
    // The climb passes `descend` as false; otherwise the open parent would answer with its own
    // first child and the walk would go back up the outline. It ends with null at the root, which
    // has no parent.
    return climb ? mParent->GetNeighborBelow(false, true) : nullptr;
}

void CListSheetSlot::SetSelected(bool selected)
{
    if (selected)
        mFlags |= kSelected;
    else
        mFlags &= ~kSelected;
}

// The parent is told even when this size was already invalid. Nothing is calculated or redrawn
// until a size is next asked for.
void CListSheetSlot::InvalidateSlotSize()
{
    mFlags &= ~kSlotSizeValid;
    if (mParent)
        mParent->InvalidateContentSize();
}

bool CListSheetSlot::UpdateSlotSize()
{
    if (mFlags & kSlotSizeValid)
        return false;
    CPointL const size = CalculateSlotSize();
    // Set only after the calculation, so one that throws leaves the size invalid and it is tried
    // again next time.
    mFlags |= kSlotSizeValid;
    bool const changed = size != mSlotSize;
    mSlotSize = size;
    return changed;
}

CPointL CListSheetSlot::GetSlotSize()
{
    UpdateSlotSize();
    return mSlotSize;
}

CPointL CListSheetSlot::GetContentSize() { return CPointL(0, 0); }

CPointL CListSheetSlot::GetTotalSize() { return GetSlotSize(); }

// The parent works out the place by walking its children, so the cost grows with the number of
// siblings before the row.
bool CListSheetSlot::GetSlotOffset(int* top) { return mParent && mParent->GetChildOffset(this, top); }

namespace {

// The row of the given height at `top`, across the sheet.
CRectL RowAcross(CListSheet const& sheet, int top, int height)
{
    // With bounds starting at 0, a limit ending at 300, top 40 and height 18, the row is (0, 40,
    // 300, 58).
    CRectL bounds, limit;
    sheet.GetBounds(bounds);
    sheet.GetLimit(limit);
    return CRectL(bounds.left, top, limit.right, top + height);
}

} // namespace

bool CListSheetSlot::GetSlotRect(CListSheet const& sheet, CRectL& rect)
{
    int top = 0;
    if (!GetSlotOffset(&top))
        return false;
    rect = RowAcross(sheet, top, GetSlotSize().y);
    return true;
}

bool CListSheetSlot::GetTotalRect(CListSheet const& sheet, CRectL& rect)
{
    int top = 0;
    if (!GetSlotOffset(&top))
        return false;
    rect = RowAcross(sheet, top, GetTotalSize().y);
    return true;
}

// Each parent is asked both whether it is open and whether it shows. The root always shows but
// must be open too, or none of its rows is exposed. A chain that ends without a root gives false.
bool CListSheetSlot::IsExposed() const { return mParent && mParent->IsOpen() && mParent->IsExposed(); }

// Opens the nearest ancestor first and the root last. A node may refuse to open, so the row can
// still be hidden afterwards.
void CListSheetSlot::Expose()
{
    for (CListSheetNode* node = mParent; node; node = node->GetParent())
        node->SetOpen(true);
}

void CListSheetSlot::Redraw(bool now)
{
    if (!IsExposed())
        return;
    if (CListSheet* const sheet = GetSheet())
        sheet->RedrawSlot(this, now);
}

void CListSheetSlot::DrawSlot(CListSheet& sheet, CRegion const& region, CRectL const& rect, int depth)
{
    sheet.EraseSlot(this, region, rect, depth);
}

void CListSheetSlot::Draw(CListSheet& sheet, CRegion& region, int top, int bottom, int y, int depth)
{
    int const height = GetSlotSize().y;
    // Rows that only touch the band are skipped: for the band 100 to 200, a row of height 20 at y
    // 80 ends at 100 and is not drawn, nor is one at y 200.
    if (height <= 0 || y >= bottom || y + height <= top)
        return;
    CRectL const rect = RowAcross(sheet, y, height);
    DrawSlot(sheet, region, rect, depth);
    // Done after drawing, which needs the region whole. What is left at the end is the area no row
    // has covered.
    region = CRegion(region, CRegion(rect), CRegion::DifferenceF);
}

CListSheetSlot* CListSheetSlot::FindLocation(CPointL const& point, int& top)
{
    // The bottom edge belongs to the next row, so adjoining rows never both claim a point. The x
    // coordinate plays no part.
    return point.y >= top && point.y < top + GetSlotSize().y ? this : nullptr;
}

bool CListSheetSlot::RolloverTest(int x, int y, int& part)
{
    part = 0;
    return true;
}

CMenu* CListSheetSlot::GetSlotContextMenu(CListSheet& sheet, bool* select)
{
    return sheet.GetSheetSlotContextMenu(this, select);
}

void CListSheetSlot::PositionSlotContextMenu(CListSheet& sheet, CPointD& where, double& horizontal,
                                             double& vertical)
{
    sheet.PositionSheetSlotContextMenu(this, where, horizontal, vertical);
}

void CListSheetSlot::SetSlotCursor(CListSheet& sheet, CMouseState const& state)
{
    sheet.SetSheetSlotCursor(this, state);
}

void CListSheetSlot::SetSlotContextCursor(CListSheet& sheet, CMouseState const& state)
{
    sheet.SetSheetSlotContextCursor(this, state);
}

void CListSheetSlot::ClickSlot(CListSheet& sheet, CMouseClick const& click, int x, int y)
{
    sheet.ClickSheetSlot(this, click, x, y);
}

void CListSheetSlot::ClickSlotContext(CListSheet& sheet, CMouseClick const& click, int x, int y)
{
    sheet.ClickSheetSlotContext(this, click, x, y);
}

bool CListSheetSlot::MultiClickSlot(CListSheet& sheet, CMouseClick const& click, unsigned int count, int x, int y)
{
    return sheet.MultiClickSheetSlot(this, click, count, x, y);
}

unsigned int CListSheetSlot::GetDepth() const
{
    // Adding one to all bits set wraps to 0, so the root counts as 0 and a row two levels below it
    // gets 1.
    unsigned int depth = ~0u;
    for (CListSheetNode const* node = mParent; node; node = node->GetParent())
        ++depth;
    return depth;
}

// The search starts at the parent, so a node is not in its own path; a null node gives false.
bool CListSheetSlot::PathContains(CListSheetNode const* node) const
{
    for (CListSheetNode const* up = mParent; up; up = up->GetParent())
        if (up == node)
            return true;
    return false;
}

} // namespace Dravon
