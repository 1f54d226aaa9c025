// The cell sheet's selection model and its handling of keys, clicks,
// context clicks, multi-clicks, rollover and cursors.
#include <algorithm>
#include <cmath>

#include "core/CKeyboardMod.h"
#include "core/CMessage.h"
#include "graphics/CCursor.h"
#include "graphics/CRegion.h"
#include "graphics/Cursors.h"
#include "views/CCellSheet.h"
#include "views/CCellSheetItem.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMenu.h"
#include "windows/CMouseState.h"

namespace Dravon {
namespace {

// Key numbers of the keys the sheet moves its selection with.
constexpr unsigned int kKeyHome = 132;
constexpr unsigned int kKeyEnd = 133;
constexpr unsigned int kKeyLeft = 140;
constexpr unsigned int kKeyRight = 141;
constexpr unsigned int kKeyUp = 142;
constexpr unsigned int kKeyDown = 143;

double Unchanged(double value) { return value; }

// There is no range check here, so the index must lie within the array. The callers in this file
// index arrays made by EmptySelection or GetSelection, which have one entry per cell.
bool& At(CSelectionArray& selection, int index) { return selection.Data()[index]; }

} // namespace

// -- Selection

CSelectionArray CCellSheet::EmptySelection() const
{
    // One false entry per cell; the length is passed as the cell count times the size of an entry.
    return CSelectionArray(static_cast<unsigned long>(GetCellCount()) * sizeof(bool), static_cast<unsigned char>(0),
                           sizeof(bool));
}

bool CCellSheet::HasSelected() const
{
    // Selection lives in the items, so a cell without an item counts as not selected.
    for (int i = 0; i < GetCellCount(); ++i)
        if (CCellSheetItem const* const item = GetCellItem(i); item && item->IsSelected())
            return true;
    return false;
}

// Finds the outermost selected cells and counts the selected ones between them, gaps left out.
// With cells 2, 3 and 6 selected, first is 2, last is 6 and number is 3. With none selected all
// three are 0, so the result is what tells this from a selection that starts at cell 0.
bool CCellSheet::GetSelected(int& first, int& last, int& number) const
{
    first = last = number = 0;
    for (int i = 0; i < GetCellCount(); ++i) {
        CCellSheetItem const* const item = GetCellItem(i);
        if (!item || !item->IsSelected())
            continue;
        if (number == 0)
            first = i;
        last = i;
        ++number;
    }
    return number > 0;
}

// Cells without an item keep the false that EmptySelection gave them.
void CCellSheet::GetSelection(CSelectionArray& selection) const
{
    selection = EmptySelection();
    for (int i = 0; i < GetCellCount(); ++i)
        if (CCellSheetItem const* const item = GetCellItem(i))
            At(selection, i) = item->IsSelected();
}

// The selection changes in this file all end here. Each item's flag is compared with the wanted
// one and written only when they differ, so asking for the present selection redraws nothing and
// notifies nobody.
bool CCellSheet::SetSelection(CSelectionArray const& wanted, int change, bool flag)
{
    long const entries = static_cast<long>(wanted.Count());
    bool changed = false;
    CRegion region;
    for (int i = 0; i < GetCellCount(); ++i) {
        CCellSheetItem* const item = GetCellItem(i);
        // An array shorter than the sheet is allowed: with 3 entries for 5 cells, cells 3 and 4
        // are deselected.
        bool const want = i < entries && wanted.Data()[i];
        if (!item || item->IsSelected() == want)
            continue;
        item->SetSelected(want);
        changed = true;
        AddVisibleFrame(i, region);
    }
    // The frames of the changed cells are gathered first and invalidated in one call.
    if (!region.IsEmpty())
        InvalidateView(region);
    // The notice goes out once, after the last flag is written, so a listener sees the finished
    // selection. Nothing of the sheet is used after it, since a listener may delete the sheet.
    if (changed)
        SelectionChanged(change, flag);
    return changed;
}

void CCellSheet::SelectionChanged(int change, bool)
{
    // A change of 0 keeps the selection change silent, and so does a sheet with a default ID.
    if (change != 0 && ID() != CObjID())
        SendValue(CValueMessage(this, ID(), change));
}

void CCellSheet::SelectNone(int change, bool flag)
{
    // The anchor is settled before SetSelection, whose notice can run foreign code.
    mAnchor = -1;
    SetSelection(EmptySelection(), change, flag);
}

void CCellSheet::SelectAll(int change, bool flag)
{
    CSelectionArray all(static_cast<unsigned long>(GetCellCount()) * sizeof(bool), static_cast<unsigned char>(1),
                        sizeof(bool));
    // An empty sheet gives -1 here, which is the value for no anchor. The multi-select option is
    // not consulted.
    mAnchor = GetCellCount() - 1;
    SetSelection(all, change, flag);
}

void CCellSheet::SelectRange(int first, int last, bool flag)
{
    CSelectionArray wanted = EmptySelection();
    // The range is cut to the cells there are: in a sheet of 10, -3 to 12 becomes 0 to 9. A range
    // that ends before it starts leaves the array all false, so the call then deselects
    // everything. The anchor stays as it was.
    first = std::max(first, 0);
    last = std::min(last, GetCellCount() - 1);
    for (int i = first; i <= last; ++i)
        At(wanted, i) = true;
    SetSelection(wanted, 2, flag);
}

// Builds the wanted selection in one of three ways: extend to the cell, select the cell alone, or
// flip the cell. An index outside the sheet changes nothing. The anchor is the cell that a later
// extend with toggle starts from.
void CCellSheet::SelectCell(int index, bool extend, bool toggle, int change, bool flag)
{
    if (index < 0 || index >= GetCellCount())
        return;
    CSelectionArray wanted;
    int first = 0, last = 0, number = 0;
    bool const any = GetSelected(first, last, number);
    // The sheet may have shrunk since the anchor was set, so its upper end is checked too.
    bool const anchored = mAnchor >= 0 && mAnchor < GetCellCount();
    // Extend with toggle needs an anchor when something is selected. Without one the call ends in
    // the last branch and just flips the cell.
    if (extend && (!any || !toggle || anchored)) {
        if (!any) {
            wanted = EmptySelection();
            At(wanted, index) = true;
        } else if (!toggle) {
            wanted = EmptySelection();
            // The new range runs from the first selected cell, or to the last one when the index
            // lies before the first, and fills gaps. With 3 to 6 selected, index 8 gives 3 to 8,
            // index 5 gives 3 to 5, and index 1 gives 1 to 6.
            int const from = index >= first ? first : index;
            int const to = index >= first ? index : last;
            for (int i = from; i <= to; ++i)
                At(wanted, i) = true;
        } else {
            // Adds the stretch between anchor and index and keeps the rest: anchor 4 and index 2
            // add cells 2, 3 and 4. The min and max let the index lie on either side.
            GetSelection(wanted);
            for (int i = std::min(mAnchor, index); i <= std::max(mAnchor, index); ++i)
                At(wanted, i) = true;
        }
        mAnchor = index;
    } else if (!extend && !toggle) {
        wanted = EmptySelection();
        At(wanted, index) = true;
        mAnchor = index;
    } else {
        GetSelection(wanted);
        bool const was = At(wanted, index);
        At(wanted, index) = !was;
        // A cell that was just deselected cannot serve as anchor.
        mAnchor = was ? -1 : index;
    }
    SetSelection(wanted, change, flag);
}

// Selects with a notice and tells whether the sheet outlived it. Callers may touch the sheet
// afterwards only when this returns true.
bool CCellSheet::SelectAndStand(CSelectionArray const& wanted)
{
    CLifeline::CWatch const sheet = Watch();
    SetSelection(wanted, 2, false);
    return sheet.Alive();
}

void CCellSheet::SelectFirstItem()
{
    if (GetCellCount() <= 0)
        return;
    CSelectionArray wanted = EmptySelection();
    At(wanted, 0) = true;
    // The anchor is set first because the sheet may be gone once SelectAndStand returns.
    mAnchor = 0;
    if (SelectAndStand(wanted))
        ScrollCellIntoView(0, false);
}

void CCellSheet::SelectLastItem()
{
    int const last = GetCellCount() - 1;
    if (last < 0)
        return;
    CSelectionArray wanted = EmptySelection();
    At(wanted, last) = true;
    mAnchor = last;
    if (SelectAndStand(wanted))
        ScrollCellIntoView(last, false);
}

// The common end of the four arrow moves: from is the cell the move started at, to is its target,
// already kept within the sheet. The target is scrolled into view even when the selection stays as
// it is.
void CCellSheet::MoveSelection(int from, int to, bool extend, bool onlyOne)
{
    bool const extending = extend && HasCellOption(kMultiSelect);
    // At the edge of the sheet there is nothing to change if one cell is selected or the move
    // extends. With 2 to 4 selected in a sheet of 5, a plain move right has both from and to at 4
    // but goes on, and leaves cell 4 alone selected.
    if (to == from && (extending || onlyOne)) {
        ScrollCellIntoView(to, false);
        return;
    }
    CLifeline::CWatch const sheet = Watch();
    // Without toggle, SelectCell stretches the range from its far end: from 3 to 5, a target of 6
    // gives 3 to 6 and a target of 2 gives 2 to 5.
    if (extending) {
        SelectCell(to, true, false, 2, false);
    } else {
        CSelectionArray wanted = EmptySelection();
        At(wanted, to) = true;
        SetSelection(wanted, 2, false);
    }
    if (sheet.Alive())
        ScrollCellIntoView(to, false);
}

void CCellSheet::SelectItemToRight(bool extend)
{
    int first = 0, last = 0, number = 0;
    if (GetCellCount() <= 0)
        return;
    // With nothing selected, right and down start at the first cell, left and up at the last.
    if (!GetSelected(first, last, number))
        return SelectFirstItem();
    // Moves right and down start from the last selected cell, moves left and up from the first, so
    // an extending move grows the selection on that side.
    MoveSelection(last, std::min(last + 1, GetCellCount() - 1), extend, number == 1);
}

void CCellSheet::SelectItemToLeft(bool extend)
{
    int first = 0, last = 0, number = 0;
    if (GetCellCount() <= 0)
        return;
    if (!GetSelected(first, last, number))
        return SelectLastItem();
    MoveSelection(first, std::max(first - 1, 0), extend, number == 1);
}

void CCellSheet::SelectItemBelow(bool extend)
{
    int first = 0, last = 0, number = 0;
    if (GetCellCount() <= 0)
        return;
    if (!GetSelected(first, last, number))
        return SelectFirstItem();
    CPointL const cell = IndexToCell(last);
    int to = CellToIndex(CPointL(cell.x, cell.y + 1));
    // The row below may be too short. In three columns filled row by row with 8 cells, down from 5
    // asks for 8; the last cell, 7, is in the next row, so it is taken. From 7 there is no next
    // row and the move stays at 7.
    if (to > GetCellCount() - 1)
        to = IndexToCell(GetCellCount() - 1).y == cell.y + 1 ? GetCellCount() - 1 : last;
    MoveSelection(last, to, extend, number == 1);
}

void CCellSheet::SelectItemAbove(bool extend)
{
    int first = 0, last = 0, number = 0;
    if (GetCellCount() <= 0)
        return;
    if (!GetSelected(first, last, number))
        return SelectLastItem();
    CPointL const cell = IndexToCell(first);
    // From the top row the move stays where it is.
    int to = cell.y - 1 < 0 ? first : CellToIndex(CPointL(cell.x, cell.y - 1));
    MoveSelection(first, std::max(to, 0), extend, number == 1);
}

// -- Keys and messages

bool CCellSheet::HandleSheetKeyboard(CKeyboardMessage const& message)
{
    // While an edit field is open the sheet leaves these keys to CSheet, so arrows do not move the
    // selection during editing.
    if (IsVisible() && IsActive() && IsAble() && !IsEditFieldOpen()) {
        CKeyboardMod const& mods = message.Modifiers();
        bool const plain = !mods.IsCommand() && !mods.IsOption() && !mods.IsControl();
        bool const shift = mods.IsShift();
        if (plain) {
            // The key counts as handled even when the selection cannot move, as in an empty sheet.
            if (message.MatchesKey(kKeyRight))
                return SelectItemToRight(shift), true;
            if (message.MatchesKey(kKeyLeft))
                return SelectItemToLeft(shift), true;
            if (message.MatchesKey(kKeyDown))
                return SelectItemBelow(shift), true;
            if (message.MatchesKey(kKeyUp))
                return SelectItemAbove(shift), true;
        }
        // Home and End have no extending form, so with shift they go on to CSheet.
        if (plain && !shift) {
            if (message.MatchesKey(kKeyHome))
                return SelectFirstItem(), true;
            if (message.MatchesKey(kKeyEnd))
                return SelectLastItem(), true;
        }
    }
    return CSheet::HandleSheetKeyboard(message);
}

bool CCellSheet::HandleKeyboard(CKeyboardMessage const& message)
{
    if (IsVisible() && IsActive() && IsAble()) {
        // ClickContextMenu sets mContextCell for as long as a cell's menu is open, which gives
        // that cell's item the first say.
        if (CCellSheetItem* const item = GetCellItem(mContextCell); item && item->HandleKeyboard(message))
            return true;
        if (HandleSheetKeyboard(message))
            return true;
    }
    return CSheet::HandleKeyboard(message);
}

bool CCellSheet::HandleMenu(CMenuMessage const& message)
{
    // The context cell's item is asked first, then the sheet's own hook, then CSheet; the first to
    // return true ends the search. HandleCommand and HandleValue keep the same order.
    if (CCellSheetItem* const item = GetCellItem(mContextCell); item && item->HandleMenu(message))
        return true;
    return HandleSheetMenu(message) || CSheet::HandleMenu(message);
}

bool CCellSheet::HandleCommand(CCommandMessage const& message)
{
    if (CCellSheetItem* const item = GetCellItem(mContextCell); item && item->HandleCommand(message))
        return true;
    return HandleSheetCommand(message) || CSheet::HandleCommand(message);
}

bool CCellSheet::HandleValue(CValueMessage const& message)
{
    if (CCellSheetItem* const item = GetCellItem(mContextCell); item && item->HandleValue(message))
        return true;
    return HandleSheetValue(message) || CSheet::HandleValue(message);
}

// -- Clicks

bool CCellSheet::CellUnder(CPointD const& where, int& cell, int& x, int& y) const
{
    // Rounding down keeps points just outside on the outside: -0.5 becomes -1, where a plain cast
    // would make it 0.
    CPointL const point(static_cast<int>(std::floor(where.x)), static_cast<int>(std::floor(where.y)));
    if (!GetCellByLocation(point, &cell))
        return false;
    CRectL const rect = GetCellRect(IndexToCell(cell));
    // The position is handed on relative to the cell: a point at 57 in a cell whose left edge is
    // 40 gives x = 17. On a miss x and y stay untouched.
    x = point.x - rect.left;
    y = point.y - rect.top;
    return true;
}

void CCellSheet::Click(CMouseClick const& click)
{
    if (!IsAble() || !IsActive()) {
        // Forgetting the last cell makes the next click that hits a cell count as a first click.
        mLastClicked = -1;
        return;
    }
    int cell = -1, x = 0, y = 0;
    if (!CellUnder(click.Where(), cell, x, y)) {
        mLastClicked = -1;
        ClickNothing(click);
        return;
    }
    // A click on another cell than the last starts a new series, so clicks on two neighbours do
    // not add up to a multi-click.
    if (cell != mLastClicked) {
        mLastClicked = cell;
        SetFirstClick(click);
    }
    // An item that does not override ClickCell sends the call back to ClickSheetCell, so cells
    // with and without items then act alike.
    if (CCellSheetItem* const item = GetCellItem(cell))
        item->ClickCell(click, cell, x, y);
    else
        ClickSheetCell(click, cell, x, y);
}

void CCellSheet::ClickSheetCell(CMouseClick const& click, int cell, int, int)
{
    bool extend = false, toggle = false;
    // Without multi-select the modifiers are ignored and the click selects its cell alone. With
    // contiguous selection command is ignored, since flipping single cells could tear holes in the
    // range.
    if (HasCellOption(kMultiSelect)) {
        extend = click.Modifiers().IsShift();
        toggle = click.Modifiers().IsCommand() && !HasCellOption(kContiguousSelect);
    }
    SelectCell(cell, extend, toggle, 2, false);
}

void CCellSheet::ClickNothing(CMouseClick const&)
{
    if (HasCellOption(kDeselectOutside))
        SelectNone(2, true);
}

bool CCellSheet::MultiClick(CMouseClick const& click, unsigned int count)
{
    int cell = -1, x = 0, y = 0;
    if (!IsAble() || !IsActive() || !CellUnder(click.Where(), cell, x, y)) {
        mLastClicked = -1;
        return false;
    }
    // The earlier click hit a different cell, so this is no multi-click. The cell is remembered,
    // so the next click on it can continue a series.
    if (cell != mLastClicked) {
        ResetMultiClick();
        mLastClicked = cell;
        return false;
    }
    if (CCellSheetItem* const item = GetCellItem(cell))
        return item->MultiClickCell(click, count, cell, x, y);
    return MultiClickSheetCell(click, count, cell, x, y);
}

void CCellSheet::ClickContextual(CMouseClick const& click)
{
    // A context click breaks a series of clicks, whether or not a menu opens.
    mLastClicked = -1;
    if (!IsAble() || !IsActive())
        return;
    int cell = -1, x = 0, y = 0;
    if (!CellUnder(click.Where(), cell, x, y))
        ClickNothingContext(click);
    else if (CCellSheetItem* const item = GetCellItem(cell))
        item->ClickCellContext(click, cell, x, y);
    else
        ClickSheetCellContext(click, cell, x, y);
}

CMenu* CCellSheet::GetNothingContextMenu() { return GetSheetContextMenu(); }

CMenu* CCellSheet::GetSheetCellContextMenu(int, int, int, bool*) { return GetSheetContextMenu(); }

CMenu* CCellSheet::CellContextMenu(int cell, int x, int y, bool& select)
{
    if (CCellSheetItem* const item = GetCellItem(cell))
        return item->GetCellContextMenu(cell, x, y, &select);
    return GetSheetCellContextMenu(cell, x, y, &select);
}

void CCellSheet::ClickNothingContext(CMouseClick const& click)
{
    // Without a menu a context click acts as an ordinary click. The -1 says that no cell belongs
    // to the menu.
    if (CMenu* const menu = GetNothingContextMenu())
        ClickContextMenu(click, menu, -1);
    else
        ClickNothing(click);
}

void CCellSheet::ClickSheetCellContext(CMouseClick const& click, int cell, int x, int y)
{
    CCellSheetItem* const item = GetCellItem(cell);
    // Stays false unless the menu's provider asks for the cell to be selected.
    bool select = false;
    CMenu* const menu = CellContextMenu(cell, x, y, select);
    if (!menu) {
        if (item)
            item->ClickCell(click, cell, x, y);
        else
            ClickSheetCell(click, cell, x, y);
        return;
    }
    // The selection is made before the menu opens, so the menu's commands find the clicked cell
    // selected.
    if (select)
        SelectCell(cell, false, false, 2, true);
    ClickContextMenu(click, menu, cell);
}

void CCellSheet::ClickContextMenu(CMouseClick const& click, CMenu* menu, int cell)
{
    CMouseClick moved(click);
    CPointD where = click.Where();
    // Converted in place. The menu is then placed 4 units right of the click: a global x of 100
    // becomes 104.
    LocalToGlobal(where);
    moved.SetWhere(CPointD(where.x + 4, where.y));
    // The cell is the context cell while its menu is open, whatever the
    // menu does.
    struct ContextCell {
        CCellSheet& sheet;
        int cell;
        ~ContextCell()
        {
            sheet.mContextCell = -1;
            sheet.RedrawCell(cell, false);
        }
    };
    // Set before the redraw and before Popup, because drawing and the message handlers may look at
    // it while the menu is open.
    mContextCell = cell;
    RedrawCell(cell, false);
    // This has to be a named object: it lives until the function ends, so the context cell is
    // reset only after Popup returns, or when it throws.
    ContextCell const open {*this, cell};
    menu->Popup(this, moved, 0.0, 0.0, &Unchanged);
}

// -- Rollover

void CCellSheet::MouseEnter(CMouseState const& state) { HandleRollover(state); }

void CCellSheet::MouseMove(CMouseState const& state) { HandleRollover(state); }

void CCellSheet::MouseMoveContextual(CMouseState const& state) { HandleRollover(state); }

void CCellSheet::MouseLeave() { SetRolloverCell(-1, 0, true); }

void CCellSheet::HandleRollover(CMouseState const& state)
{
    int cell = -1, part = 0, x = 0, y = 0;
    if (IsAble() && IsActive() && CellUnder(state.Where(), cell, x, y)) {
        CCellSheetItem* const item = GetCellItem(cell);
        // The item or the sheet may decline the spot, and may name a part of the cell for the
        // highlight to tell apart.
        bool const over = item ? item->TestRollover(cell, x, y, part) : TestCellRollover(cell, x, y, part);
        if (!over) {
            cell = -1;
            part = 0;
        }
    } else {
        // GetCellByLocation received the address of cell and may have written to it even on a
        // miss.
        cell = -1;
    }
    SetRolloverCell(cell, part, true);
}

bool CCellSheet::TestCellRollover(int, int, int, int& part)
{
    // The whole cell is one part here, so moving within it causes no redraw.
    part = 0;
    return true;
}

void CCellSheet::SetRolloverCell(int cell, int part, bool)
{
    // Mouse moves within the same part end here without a redraw.
    if (cell == mRolloverCell && part == mRolloverPart)
        return;
    int const previous = mRolloverCell;
    // The new state is stored before either redraw, so the old cell is drawn without its
    // highlight. From cell 3 to 5 both are redrawn; a new part within cell 5 redraws it once.
    mRolloverCell = cell;
    mRolloverPart = part;
    if (previous != cell && previous >= 0)
        RedrawCell(previous, false);
    if (cell >= 0)
        RedrawCell(cell, false);
}

// -- Cursors

void CCellSheet::SetCursor(CMouseState const& state)
{
    int cell = -1, x = 0, y = 0;
    // The cursor follows the same choice as a click: nothing, the item, or the sheet's plain cell.
    if (!CellUnder(state.Where(), cell, x, y))
        SetNothingCursor(state);
    else if (CCellSheetItem* const item = GetCellItem(cell))
        item->SetCellCursor(state, cell, x, y);
    else
        SetSheetCellCursor(state, cell, x, y);
}

void CCellSheet::SetContextualCursor(CMouseState const& state)
{
    int cell = -1, x = 0, y = 0;
    if (!CellUnder(state.Where(), cell, x, y))
        SetNothingContextCursor(state);
    else if (CCellSheetItem* const item = GetCellItem(cell))
        item->SetCellContextCursor(state, cell, x, y);
    else
        SetSheetCellContextCursor(state, cell, x, y);
}

void CCellSheet::SetNothingCursor(CMouseState const& state) { CSheet::SetCursor(state); }

void CCellSheet::SetSheetCellCursor(CMouseState const& state, int, int, int) { CSheet::SetCursor(state); }

void CCellSheet::SetNothingContextCursor(CMouseState const& state)
{
    // The menu is fetched just to learn whether there is one, so an override of
    // GetNothingContextMenu also runs on cursor updates and must not count on a menu opening.
    if (GetNothingContextMenu())
        ContextualCursor()->Set();
    else
        SetNothingCursor(state);
}

void CCellSheet::SetSheetCellContextCursor(CMouseState const& state, int cell, int x, int y)
{
    CCellSheetItem* const item = GetCellItem(cell);
    bool select = false;
    // The same test as in ClickSheetCellContext, so the menu cursor shows where a context click
    // would open a menu. The select answer is dropped; pointing at a cell does not select it.
    if (CellContextMenu(cell, x, y, select))
        ContextualCursor()->Set();
    else if (item)
        item->SetCellCursor(state, cell, x, y);
    else
        SetSheetCellCursor(state, cell, x, y);
}

} // namespace Dravon
