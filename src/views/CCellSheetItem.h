#pragma once

#include "core/CPointL.h"
#include "core/CRectL.h"

namespace Dravon {

class CCellSheet;
class CCommandMessage;
class CKeyboardMessage;
class CMenu;
class CMenuMessage;
class CMouseClick;
class CMouseState;
class CRegion;
class CValueMessage;

// The object behind one cell of a cell sheet: it knows its size, holds its
// selected flag and draws itself. Every input hook forwards to the sheet's
// per-cell operation of the same meaning, so a subclass customises either
// the sheet (for all its cells) or single items. Items belong to the
// sheet's item block and the sheet deletes them.
class CCellSheetItem {
public:
    enum : unsigned int {
        kSelected = 0x1,
        kSizeValid = 0x2,
    };

    explicit CCellSheetItem(CCellSheet& sheet);
    // The sheet hears VoidCell first.
    virtual ~CCellSheetItem();
    CCellSheetItem(CCellSheetItem const&) = delete;
    CCellSheetItem& operator=(CCellSheetItem const&) = delete;

    CCellSheet& GetSheet() const { return mSheet; }
    // The item's index in its sheet; -1 when the sheet does not hold it.
    int GetIndex() const;
    unsigned int GetFlags() const { return mFlags; }

    virtual bool IsSelected() const { return (mFlags & kSelected) != 0; }
    virtual void SetSelected(bool selected);
    // The size, measured when it is not valid.
    virtual CPointL GetSize();
    // The next GetSize measures again; the sheet's sums of sizes go too.
    virtual void InvalidateSize();
    // Measures (CalculateSize) for the room the sheet's view leaves inside
    // its margin, when the size is not valid.
    virtual void UpdateSize();
    virtual void RecalculateSize();
    virtual void RedrawCell(bool now);
    // Draws the cell: the rectangle, its frame (the rectangle grown by the
    // spacing), what is left to draw of the update, and the regions the
    // sheet fills afterwards as frame and as selection. Here the sheet's
    // plain cell.
    virtual void DrawCell(int index, CRectL const& rect, CRectL const& frame, CRegion& remaining,
                          CRegion& frameRegion, CRegion& selectionRegion);
    virtual bool TestRollover(int cell, int x, int y, int& part);
    virtual CMenu* GetCellContextMenu(int cell, int x, int y, bool* select);
    virtual void SetCellCursor(CMouseState const& state, int cell, int x, int y);
    virtual void SetCellContextCursor(CMouseState const& state, int cell, int x, int y);
    virtual void ClickCell(CMouseClick const& click, int cell, int x, int y);
    virtual void ClickCellContext(CMouseClick const& click, int cell, int x, int y);
    virtual bool MultiClickCell(CMouseClick const& click, unsigned int count, int cell, int x, int y);
    // Messages while the item's context menu is open; none taken here.
    virtual bool HandleMenu(CMenuMessage const&) { return false; }
    virtual bool HandleCommand(CCommandMessage const&) { return false; }
    virtual bool HandleValue(CValueMessage const&) { return false; }
    virtual bool HandleKeyboard(CKeyboardMessage const&) { return false; }

protected:
    // The size for the room available; the sheet's cell size here.
    virtual CPointL CalculateSize(CPointL const& available);

private:
    CCellSheet& mSheet;
    unsigned int mFlags = 0;
    CPointL mSize;
};

} // namespace Dravon
