/*
 * Implements a row that has child rows: it builds them on demand, owns and deletes them, and
 * measures, draws and hit-tests them from top to bottom. Children and content size are cached
 * behind the flags kChildrenValid and kContentSizeValid; a change clears a flag, and the next
 * reader rebuilds what it needs. Size changes travel up through InvalidateContentSize for as long
 * as the nodes are open. Methods that read mChildren call UpdateChildren first or rely on a caller
 * that did, and a child is reported to the sheet before it is deleted.
 */
#include "views/CListSheetNode.h"

#include <algorithm>
#include <cstdint>

#include "core/CoordinateCast.h"
#include "views/CListSheet.h"

namespace Dravon {

CListSheetNode::CListSheetNode(CListSheetNode* parent) : CListSheetSlot(parent) {}

CListSheetNode::~CListSheetNode() { DisposeChildren(); }

void CListSheetNode::SetSelected(bool selected)
{
    CListSheetSlot::SetSelected(selected);
    if (!AutoSelectChildren())
        return;
    // Children not built yet would miss the mark, so they are built before the loop.
    UpdateChildren();
    for (unsigned long i = 0; i < mChildren.Count(); ++i)
        mChildren[i]->SetSelected(selected);
}

void CListSheetNode::SetOpen(bool open)
{
    if (open == IsOpen())
        return;
    if (open) {
        // Built before PreOpen is asked, because its default answer depends on whether there are
        // children.
        UpdateChildren();
        if (!PreOpen())
            return;
        mFlags |= kOpen;
        try {
            // Opening changes this node's total size but not the size of its content, so only the
            // parent's size is invalidated. An exception here or in PostOpen puts the flag back,
            // so the node is never left half open.
            InvalidateParentSize();
            PostOpen();
        } catch (...) {
            mFlags &= ~kOpen;
            throw;
        }
    } else {
        if (!PreClose())
            return;
        mFlags &= ~kOpen;
        try {
            // Called directly because InvalidateContentSize passes nothing on once the node is
            // closed.
            InvalidateParentSize();
            PostClose();
        } catch (...) {
            mFlags |= kOpen;
            throw;
        }
    }
}

void CListSheetNode::InvalidateChildren()
{
    // The old children stay in the list until the next UpdateChildren replaces them.
    mFlags &= ~kChildrenValid;
    InvalidateContentSize();
}

bool CListSheetNode::UpdateChildren()
{
    if (mFlags & kChildrenValid)
        return false;
    // Set before building, because BuildChildren may call AppendChild or InsertChild, which call
    // UpdateChildren again; with the flag set, that inner call returns at once and does not
    // recurse.
    mFlags |= kChildrenValid;
    try {
        DisposeChildren();
        BuildChildren();
    } catch (...) {
        // Clears the flag again, so a failed build is repeated at the next use and a partial list
        // does not pass as complete.
        InvalidateChildren();
        throw;
    }
    Redraw(false);
    return true;
}

bool CListSheetNode::RefreshChildren()
{
    InvalidateChildren();
    return UpdateChildren();
}

void CListSheetNode::ClearChildren()
{
    // The flag is left cleared, so the next access builds the children again. RemoveAllChildren,
    // in contrast, leaves a list that is valid and empty.
    InvalidateChildren();
    DisposeChildren();
}

bool CListSheetNode::UpdateAllChildren()
{
    // The recursive call stands on the left of the || below, so every branch is updated even after
    // a change was found.
    bool changed = UpdateChildren();
    for (unsigned long i = 0; i < mChildren.Count(); ++i)
        if (CListSheetNode* const node = mChildren[i]->AsNode())
            changed = node->UpdateAllChildren() || changed;
    return changed;
}

bool CListSheetNode::UpdateExposedChildren()
{
    bool changed = UpdateChildren();
    for (unsigned long i = 0; i < mChildren.Count(); ++i) {
        CListSheetNode* const node = mChildren[i]->AsNode();
        // Closed nodes are passed over, and their children stay unbuilt until they are needed.
        if (node && node->IsOpen())
            changed = node->UpdateExposedChildren() || changed;
    }
    return changed;
}

bool CListSheetNode::HasChildren() { return GetChildCount() > 0; }

unsigned int CListSheetNode::GetChildCount()
{
    UpdateChildren();
    return static_cast<unsigned int>(mChildren.Count());
}

CListSheetSlot* CListSheetNode::GetChildByIndex(unsigned int index)
{
    UpdateChildren();
    return index < mChildren.Count() ? mChildren[index] : nullptr;
}

unsigned int CListSheetNode::GetIndexOfChild(CListSheetSlot const* child)
{
    UpdateChildren();
    unsigned int index = 0;
    // A slot that is not a child also gives 0, the same as the first child; FindChild tells the
    // two cases apart.
    return FindChild(child, index) ? index : 0;
}

bool CListSheetNode::FindChild(CListSheetSlot const* child, unsigned int& index) const
{
    long const found = child ? mChildren.IndexOf(child) : -1;
    if (found < 0)
        return false;
    index = static_cast<unsigned int>(found);
    return true;
}

void CListSheetNode::InsertChild(CListSheetSlot* child, unsigned int index, bool update, bool redraw)
{
    if (!child)
        return;
    UpdateChildren();
    try {
        // An index past the end appends: 9 in a list of three becomes 3. The node owns the child
        // from here on, which is why a failed insert deletes it.
        mChildren.Insert(std::min<unsigned long>(index, mChildren.Count()), child);
    } catch (...) {
        delete child;
        throw;
    }
    InvalidateContentSize();
    if (update)
        if (CListSheet* const sheet = GetSheet())
            sheet->UpdateSheet(redraw);
}

void CListSheetNode::AppendChild(CListSheetSlot* child, bool update, bool redraw)
{
    // The count is only right once the children are built; otherwise the new child would not land
    // at the end.
    UpdateChildren();
    InsertChild(child, static_cast<unsigned int>(mChildren.Count()), update, redraw);
}

void CListSheetNode::PrependChild(CListSheetSlot* child, bool update, bool redraw)
{
    InsertChild(child, 0, update, redraw);
}

void CListSheetNode::MoveChild(CListSheetSlot* child, unsigned int index, bool update, bool redraw)
{
    UpdateChildren();
    unsigned int at = 0;
    // Unlike InsertChild, an index past the end is refused and not clamped.
    if (index >= mChildren.Count() || !FindChild(child, at) || at == index)
        return;
    mChildren.RemoveAt(at);
    // The index is the final position, counted after the removal: moving A to 2 in A B C D gives B
    // C D, then B C A D.
    mChildren.Insert(index, child);
    InvalidateContentSize();
    if (update)
        if (CListSheet* const sheet = GetSheet())
            sheet->UpdateSheet(redraw);
}

void CListSheetNode::RemoveChild(CListSheetSlot* child, bool update, bool redraw)
{
    UpdateChildren();
    unsigned int at = 0;
    if (FindChild(child, at))
        RemoveIndex(at, update, redraw);
}

void CListSheetNode::RemoveIndex(unsigned int index, bool update, bool redraw)
{
    UpdateChildren();
    if (index >= mChildren.Count())
        return;
    CListSheetSlot* const child = mChildren[index];
    // The sheet may hold this slot as selected, rollover, context or last clicked row, so it must
    // let go before the delete.
    if (CListSheet* const sheet = GetSheet())
        sheet->VoidSlot(child);
    mChildren.RemoveAt(index);
    delete child;
    InvalidateContentSize();
    if (update)
        if (CListSheet* const sheet = GetSheet())
            sheet->UpdateSheet(redraw);
}

void CListSheetNode::RemoveAllChildren(bool update, bool redraw)
{
    UpdateChildren();
    if (!mChildren.IsEmpty()) {
        DisposeChildren();
        InvalidateContentSize();
    }
    // Marks the empty list as the real content, so the next access does not build the children
    // again.
    mFlags |= kChildrenValid;
    if (update)
        if (CListSheet* const sheet = GetSheet())
            sheet->UpdateSheet(redraw);
}

bool CListSheetNode::GetContentOffset(int* top)
{
    int slotTop = 0;
    if (!GetSlotOffset(&slotTop))
        return false;
    // The content starts right below the node's own row: a row at 40 with height 18 gives 58. The
    // sum is made in 64 bits and then clamped, as elsewhere in this code.
    if (top)
        *top = SaturateToInt32(std::int64_t(slotTop) + GetSlotSize().y);
    return true;
}

bool CListSheetNode::GetChildOffset(CListSheetSlot const* child, int* top)
{
    int y = 0;
    // Children of a closed node have no position, so the answer is false and top stays untouched.
    if (!IsOpen() || !GetContentOffset(&y))
        return false;
    UpdateChildren();
    std::int64_t at = y;
    for (unsigned long i = 0; i < mChildren.Count(); ++i) {
        if (mChildren[i] == child) {
            if (top)
                *top = SaturateToInt32(at);
            return true;
        }
        // Adds the total size, which includes the open content of a sibling: with content at 58
        // and siblings of 18 and 54, the third child starts at 130.
        at += mChildren[i]->GetTotalSize().y;
    }
    return false;
}

bool CListSheetNode::GetContentRect(CListSheet const& sheet, CRectL& rect)
{
    int top = 0;
    if (!GetContentOffset(&top))
        return false;
    CRectL bounds, limit;
    sheet.GetBounds(bounds);
    sheet.GetLimit(limit);
    rect = CRectL(bounds.left, top, limit.right, SaturateToInt32(std::int64_t(top) + GetContentSize().y));
    return true;
}

void CListSheetNode::InvalidateParentSize()
{
    if (mParent)
        mParent->InvalidateContentSize();
}

void CListSheetNode::InvalidateContentSize()
{
    mFlags &= ~kContentSizeValid;
    // A closed node's content is no part of its total size, so the parents need not measure again;
    // SetOpen tells them when the node opens.
    if (IsOpen())
        InvalidateParentSize();
}

bool CListSheetNode::UpdateContentSize()
{
    if (mFlags & kContentSizeValid)
        return false;
    UpdateChildren();
    CPointL const size = CalculateContentSize();
    // Set after UpdateChildren, because inserting children during the build clears this flag.
    mFlags |= kContentSizeValid;
    bool const changed = size != mContentSize;
    mContentSize = size;
    return changed;
}

CPointL CListSheetNode::GetContentSize()
{
    UpdateContentSize();
    return mContentSize;
}

CPointL CListSheetNode::GetTotalSize()
{
    CPointL size = GetSlotSize();
    if (IsOpen()) {
        CPointL const content = GetContentSize();
        // As wide as the wider part and as high as both: a row of 100 by 18 over content of 140 by
        // 54 gives 140 by 72.
        size.x = std::max(size.x, content.x);
        size.y = SaturateToInt32(std::int64_t(size.y) + content.y);
    }
    return size;
}

void CListSheetNode::RedrawTree(bool now)
{
    if (!IsExposed())
        return;
    if (CListSheet* const sheet = GetSheet())
        sheet->RedrawTree(this, now);
}

void CListSheetNode::Draw(CListSheet& sheet, CRegion& region, int top, int bottom, int y, int depth)
{
    CListSheetSlot::Draw(sheet, region, top, bottom, y, depth);
    if (IsOpen())
        DrawContents(sheet, region, top, bottom, SaturateToInt32(std::int64_t(y) + GetSlotSize().y), depth + 1);
}

void CListSheetNode::DrawContents(CListSheet& sheet, CRegion& region, int top, int bottom, int y, int depth)
{
    int const height = GetContentSize().y;
    // Skips a whole branch that lies outside the band from top to bottom, without visiting its
    // children.
    if (height <= 0 || y >= bottom || std::int64_t(y) + height <= top)
        return;
    UpdateChildren();
    std::int64_t at = y;
    // Stops at the first child below the band. With a band from 100 to 150 and rows of 18 from 0,
    // the row at 90 is the first drawn, since it ends at 108, and the row at 144 the last.
    for (unsigned long i = 0; i < mChildren.Count() && at < bottom; ++i) {
        CListSheetSlot* const child = mChildren[i];
        int const total = child->GetTotalSize().y;
        if (total > 0 && at + total > top)
            child->Draw(sheet, region, top, bottom, SaturateToInt32(at), depth);
        at += std::max(total, 0);
    }
}

CListSheetSlot* CListSheetNode::FindLocation(CPointL const& point, int& top)
{
    int const height = GetSlotSize().y;
    // The lower edge belongs to the next row, so neighbouring rows never both claim a point. Only
    // y is tested.
    if (point.y >= top && point.y < std::int64_t(top) + height)
        return this;
    if (!IsOpen())
        return nullptr;
    int contentTop = SaturateToInt32(std::int64_t(top) + height);
    CListSheetSlot* const found = FindContents(point, contentTop);
    // On entry top is this row's top; it is replaced by the found row's top only on a hit.
    if (found)
        top = contentTop;
    return found;
}

CListSheetSlot* CListSheetNode::FindContents(CPointL const& point, int& top)
{
    int const height = GetContentSize().y;
    if (point.y < top || point.y >= std::int64_t(top) + height)
        return nullptr;
    UpdateChildren();
    std::int64_t at = top;
    for (unsigned long i = 0; i < mChildren.Count(); ++i) {
        CListSheetSlot* const child = mChildren[i];
        std::int64_t const total = std::max(child->GetTotalSize().y, 0);
        // Picks the child whose total height holds the point and lets it search inside. With top
        // 0, totals of 18 and 54 and y 30, the second child is asked with a row top of 18.
        if (point.y >= at && point.y < at + total) {
            int rowTop = SaturateToInt32(at);
            CListSheetSlot* const found = child->FindLocation(point, rowTop);
            if (found)
                top = rowTop;
            return found;
        }
        at += total;
    }
    return nullptr;
}

void CListSheetNode::DisposeChildren()
{
    if (mChildren.IsEmpty())
        return;
    CListSheet* const sheet = GetSheet();
    // All children are reported before the first is deleted, so the sheet keeps no pointer to any
    // of them while they go. Deeper rows follow when each child node's destructor disposes of its
    // own.
    if (sheet)
        for (unsigned long i = 0; i < mChildren.Count(); ++i)
            sheet->VoidSlot(mChildren[i]);
    // Each child leaves the list before it is deleted, so the list never holds a dead pointer.
    while (!mChildren.IsEmpty())
        delete mChildren.RemoveAt(mChildren.Count() - 1);
}

CPointL CListSheetNode::CalculateContentSize()
{
    std::int64_t width = 0, height = 0;
    // The widest child gives the width and the sum of the totals the height. Each GetTotalSize may
    // measure an open child first, so one call brings the whole open branch up to date.
    for (unsigned long i = 0; i < mChildren.Count(); ++i) {
        CPointL const total = mChildren[i]->GetTotalSize();
        width = std::max<std::int64_t>(width, total.x);
        height += total.y;
    }
    return CPointL(SaturateToInt32(width), SaturateToInt32(height));
}

bool CListSheetNode::PreOpen() { return HasChildren(); }

} // namespace Dravon
