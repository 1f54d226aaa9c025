#pragma once

#include "core/CPointL.h"
#include "core/CRectL.h"
#include "core/CPointD.h"

namespace Dravon {

class CCommandMessage;
class CKeyboardMessage;
class CListSheet;
class CListSheetNode;
class CListSheetRoot;
class CMenu;
class CMenuMessage;
class CMouseClick;
class CMouseState;
class CRegion;
class CValueMessage;

// One row of a list sheet's outline. A slot lives in the child list of its
// parent node (the root for a top-level row), which owns it; the sheet
// lays the open part of the tree out top to bottom in pre-order and asks
// the slots to size, draw and answer clicks and keys. A kind of slot
// supplies its row's size (CalculateSlotSize) and drawing (DrawSlot).
//
// Sizes are in the sheet's bounds coordinates and cached: the slot's row
// size while kSlotSizeValid is set; invalidating it invalidates the sizes
// of everything above.
class CListSheetSlot {
public:
    enum : unsigned int {
        kSlotSizeValid = 0x1,
        kContentSizeValid = 0x2,
        kChildrenValid = 0x4,
        kOpen = 0x8,
        kSelected = 0x10,
    };

    // The slot of a parent node (null only for a root); it is not in the
    // parent's child list yet.
    explicit CListSheetSlot(CListSheetNode* parent);
    virtual ~CListSheetSlot();
    CListSheetSlot(CListSheetSlot const&) = delete;
    CListSheetSlot& operator=(CListSheetSlot const&) = delete;

    virtual CListSheetNode* AsNode() { return nullptr; }
    virtual CListSheetNode const* AsNode() const { return nullptr; }
    virtual CListSheetRoot* AsRoot() { return nullptr; }
    virtual CListSheetRoot const* AsRoot() const { return nullptr; }
    // The sheet and the root the slot is shown in, through its parents;
    // null when it is in no tree.
    virtual CListSheet* GetSheet() const;
    virtual CListSheetRoot* GetRoot() const;
    CListSheetNode* GetParent() const { return mParent; }

    // The row above: the previous sibling (with `descend`, its last shown
    // descendant), else the parent with `toParent`; null at the top.
    virtual CListSheetSlot* GetNeighborAbove(bool descend, bool toParent) const;
    // The row below: with `descend`, an open node's first child; else the
    // next sibling, else (with `climb`) the next row below an ancestor;
    // null at the end.
    virtual CListSheetSlot* GetNeighborBelow(bool descend, bool climb) const;

    virtual bool IsSelected() const { return (mFlags & kSelected) != 0; }
    virtual void SetSelected(bool selected);

    // -- Sizes

    // The row's size, cached: invalidating it invalidates the sizes above.
    virtual void InvalidateSlotSize();
    // Stores the calculated row size when it is not valid; whether it
    // changed.
    virtual bool UpdateSlotSize();
    // The row's size (calculated first when needed), of what the slot shows
    // below its row (nothing for a slot), and of both.
    virtual CPointL GetSlotSize();
    virtual CPointL GetContentSize();
    virtual CPointL GetTotalSize();
    // The row's width and height; none here.
    virtual CPointL CalculateSlotSize() { return CPointL(0, 0); }

    // -- Place

    // The top of the row in the sheet's bounds; false when the row is not
    // laid out (a closed ancestor, no tree).
    virtual bool GetSlotOffset(int* top);
    // The row across the sheet (from its bounds' left to its limit's
    // right), as tall as the row, or (total) as the row and what shows
    // below it; false when the row is not laid out.
    virtual bool GetSlotRect(CListSheet const& sheet, CRectL& rect);
    virtual bool GetTotalRect(CListSheet const& sheet, CRectL& rect);
    // Shown in the outline: every ancestor is open (the root always is).
    virtual bool IsExposed() const;
    // Opens every ancestor, up to the root.
    virtual void Expose();
    // The row drawn again, when it shows.
    virtual void Redraw(bool now);

    // -- Drawing and hit testing

    // Draws the row into the sheet's port within the rectangle; by default
    // erases it with the sheet's eraser.
    virtual void DrawSlot(CListSheet& sheet, CRegion const& region, CRectL const& rect, int depth);
    // The row (its top at y) when it meets the band top..bottom: drawn, then
    // taken out of the region.
    virtual void Draw(CListSheet& sheet, CRegion& region, int top, int bottom, int y, int depth);
    // The slot whose row holds the point, the row's top at `top`: itself.
    virtual CListSheetSlot* FindLocation(CPointL const& point, int& top);
    // Whether the row takes the rollover at (x, y) relative to its bounds
    // left and row top, and which part of it; everywhere, part 0 here.
    virtual bool RolloverTest(int x, int y, int& part);

    // -- Mouse

    // The row's context menu: the sheet's; `select` asks that the row be
    // selected before it opens.
    virtual CMenu* GetSlotContextMenu(CListSheet& sheet, bool* select);
    // Where the context menu opens, relative to the click: the sheet's.
    virtual void PositionSlotContextMenu(CListSheet& sheet, CPointD& where, double& horizontal, double& vertical);
    virtual void SetSlotCursor(CListSheet& sheet, CMouseState const& state);
    virtual void SetSlotContextCursor(CListSheet& sheet, CMouseState const& state);
    // Clicks at (x, y) relative to the bounds left and the row top; each
    // goes to the sheet's handling of a row by default.
    virtual void ClickSlot(CListSheet& sheet, CMouseClick const& click, int x, int y);
    virtual void ClickSlotContext(CListSheet& sheet, CMouseClick const& click, int x, int y);
    virtual bool MultiClickSlot(CListSheet& sheet, CMouseClick const& click, unsigned int count, int x, int y);

    // -- Messages the sheet offers the selected row and the row of its
    //    context menu first; none taken here.

    virtual bool HandleMenu(CMenuMessage const& message) { return false; }
    virtual bool HandleCommand(CCommandMessage const& message) { return false; }
    virtual bool HandleValue(CValueMessage const& message) { return false; }
    virtual bool HandleKeyboard(CKeyboardMessage const& message) { return false; }

    // The number of ancestors less one: 0 for a top-level row; a root gives
    // all bits set.
    unsigned int GetDepth() const;
    // Whether the node is one of the slot's ancestors.
    bool PathContains(CListSheetNode const* node) const;

    unsigned int GetFlags() const { return mFlags; }

protected:
    CListSheetNode* mParent;
    unsigned int mFlags = 0;
    CPointL mSlotSize;
};

} // namespace Dravon
