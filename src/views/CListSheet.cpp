/*
 * Runs an outline list: it sizes the sheet to the open part of a tree of rows, draws the rows that
 * show, and turns mouse, key and menu events into selecting, opening and scrolling. A mouse event
 * is resolved to a row by GetSlotByLocation and handed to that slot with coordinates relative to
 * its row. Selection changes pass through SetSelectedSlot, layout changes through UpdateSheet,
 * which must run before a scroll because scrolling reads the new rectangles. The sheet owns only
 * the root; its other slot pointers are borrowed, so a slot must go through VoidSlot before it is
 * deleted.
 */
#include "views/CListSheet.h"

#include <algorithm>
#include <cmath>

#include "core/CKeyboardMod.h"
#include "core/CoordinateCast.h"
#include "core/NumericUtilities.h"
#include "graphics/CRegion.h"
#include "graphics/CSystemPort.h"
#include "graphics/Cursors.h"
#include "graphics/CCursor.h"
#include "layout/CPaneBuilder.h"
#include "views/CListSheetNode.h"
#include "views/CListSheetRoot.h"
#include "views/CViewState.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMenu.h"
#include "windows/CMouseState.h"

namespace Dravon {
namespace {

CPaneBuilder<CListSheet> gBuilder("CListSheet");

// The framework's key numbers of the arrow keys.
constexpr unsigned int kKeyLeftArrow = 140;
constexpr unsigned int kKeyRightArrow = 141;
constexpr unsigned int kKeyUpArrow = 142;
constexpr unsigned int kKeyDownArrow = 143;

} // namespace

CPaneBuilder<CListSheet>* CListSheet::GetBuilder() { return &gBuilder; }

CListSheet::CListSheet(CView& parent, CExpressView& view) : CSheet(parent, view) {}

CListSheet::CListSheet(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, CObjID id)
    : CSheet(parent, frame, options, binding, 0, 0, id)
{
}

// The qualified call runs this class's own teardown: the derived parts are already gone when a
// base destructor runs.
CListSheet::~CListSheet() { CListSheet::DestructPane(); }

void CListSheet::DestructPane()
{
    if (CListSheetRoot* const root = mRoot) {
        // Cleared before the delete, because the dying nodes call back into the sheet (VoidSlot)
        // and must not find a half-destroyed root through mRoot. A second call finds null and
        // deletes nothing.
        mRoot = nullptr;
        delete root;
    }
    CSheet::DestructPane();
}

CListSheetRoot* CListSheet::GetRoot()
{
    // Made on demand and not in the constructor, where a derived class's MakeRoot would not be
    // reached yet. The sheet owns the result until DestructPane.
    if (!mRoot)
        mRoot = MakeRoot();
    return mRoot;
}

CListSheetRoot* CListSheet::MakeRoot() { return new CListSheetRoot(this); }

// Nodes call this just before they delete a slot. It only drops pointers: there is no redraw, no
// SetSelected(false) and no SelectionChanged, so a caller that wants the deselection reported must
// call SelectNone first, as RefreshNodeChildren does.
void CListSheet::VoidSlot(CListSheetSlot* slot)
{
    if (!slot)
        return;
    if (mSelected == slot)
        mSelected = nullptr;
    if (mRollover == slot) {
        mRollover = nullptr;
        // The part has no meaning without a row, so both are reset together, as in
        // SetRolloverSlot.
        mRolloverPart = 0;
    }
    if (mContextSlot == slot)
        mContextSlot = nullptr;
    if (mLastClicked == slot)
        mLastClicked = nullptr;
}

// Layout ---------------------------------------------------------------------------

void CListSheet::InitializeView()
{
    CSheet::InitializeView();
    // Draw and GetSlotByLocation treat a closed root as an empty list, so the root has to be open
    // before the first layout measures it.
    GetRoot()->SetOpen(true);
    UpdateSheet(false);
}

void CListSheet::AdjustView(CRectL const& frameDelta) { CSheet::AdjustView(frameDelta); }

void CListSheet::InvalidateSheetSize() { mSheetFlags &= ~kSheetSizeValid; }

void CListSheet::UpdateSheetSize(bool redraw)
{
    // Makes repeated calls cheap: after a change in the tree the bounds are measured again only if
    // kSheetSizeValid was cleared by InvalidateSheetSize.
    if (mSheetFlags & kSheetSizeValid)
        return;
    CPointL const size = GetRoot()->GetContentSize();
    int const height = std::max(size.y, 0);
    // Negative sizes count as 0, and a list without height gets no width either: content of 120 by
    // 0 gives 0 by 0, content of 120 by 54 gives 120 by 54.
    SetBounds(CRectL(0, 0, height > 0 ? std::max(size.x, 0) : 0, height), true);
    // Set only after measuring and SetBounds are done, so an exception on the way leaves the size
    // invalid and the next call tries again.
    mSheetFlags |= kSheetSizeValid;
    InvalidateView();
    if (redraw && IsVisible())
        UpdateView();
}

void CListSheet::UpdateSheet(bool redraw) { UpdateSheetSize(redraw); }

void CListSheet::UpdateNodeChildren(CListSheetNode* node, bool redraw)
{
    // UpdateChildren returns true only when it built the children anew; otherwise the layout still
    // holds.
    if (node && node->UpdateChildren())
        UpdateSheet(redraw);
}

void CListSheet::RefreshNodeChildren(CListSheetNode* node, bool redraw)
{
    if (!node)
        return;
    // Must come before the rebuild, which deletes the old children. The selected slot is still
    // alive here, so it is deselected and reported in the normal way.
    if (mSelected && mSelected->PathContains(node))
        SelectNone(redraw);
    if (node->RefreshChildren())
        UpdateSheet(redraw);
}

void CListSheet::SetNodeOpen(CListSheetNode* node, bool open, bool redraw)
{
    // Also ends the call when the node already has the wanted state, so no scroll happens then.
    if (!node || node->IsOpen() == open)
        return;
    node->SetOpen(open);
    // The open state changes the height of the list, so the bounds are brought up to date before
    // the scroll below measures the node's tree.
    UpdateSheet(redraw);
    ScrollTreeIntoView(node, true);
}

void CListSheet::SetChildrenOpen(CListSheetNode* node, bool open, bool redraw)
{
    if (!node)
        return;
    // The loop reads the child count on each pass, so the children are built before it starts.
    node->UpdateChildren();
    bool changed = false;
    for (unsigned int i = 0; i < node->GetChildCount(); ++i) {
        CListSheetNode* const child = node->GetChildByIndex(i)->AsNode();
        if (!child || child->IsOpen() == open)
            continue;
        child->SetOpen(open);
        // The state is read back because a node may refuse: PreOpen turns down a node without
        // children by default. The sheet is laid out once at the end, and only if some child
        // really changed.
        changed = changed || child->IsOpen() == open;
    }
    if (changed)
        UpdateSheet(redraw);
}

void CListSheet::OpenNode(CListSheetNode* node, bool redraw) { SetNodeOpen(node, true, redraw); }

void CListSheet::CloseNode(CListSheetNode* node, bool redraw) { SetNodeOpen(node, false, redraw); }

void CListSheet::ToggleNode(CListSheetNode* node, bool redraw)
{
    if (node)
        SetNodeOpen(node, !node->IsOpen(), redraw);
}

void CListSheet::GetScrollEnd(CPointL& position) { position = CPointL(GetScrollPosition().x, GetScrollYMax()); }

// Selection ------------------------------------------------------------------------

void CListSheet::RedrawSelection(CListSheetSlot* slot)
{
    if (!slot)
        return;
    CListSheetNode* const node = slot->AsNode();
    // Selecting such a node also marks its children, so the whole tree below it has changed its
    // look and not just its own row.
    if (node && node->AutoSelectChildren())
        RedrawTree(node, false);
    else
        RedrawSlot(slot, false);
}

bool CListSheet::SetSelectedSlot(CListSheetSlot* slot, bool notify)
{
    // Choosing the selected row again is no change: nothing is redrawn and SelectionChanged is not
    // called.
    if (slot == mSelected)
        return false;
    CListSheetSlot* const old = mSelected;
    if (old)
        old->SetSelected(false);
    mSelected = slot;
    if (slot)
        slot->SetSelected(true);
    // Both rows are redrawn only after both flags and mSelected have their new values, so a draw
    // at this point shows the final state. A null slot is skipped by RedrawSelection.
    RedrawSelection(old);
    RedrawSelection(slot);
    // Called last, so an override sees the finished selection through GetSelectedSlot.
    SelectionChanged(notify);
    return true;
}

bool CListSheet::SelectNone(bool notify) { return SetSelectedSlot(nullptr, notify); }

void CListSheet::ScrollSlotIntoView(CListSheetSlot* slot, bool minimal)
{
    CRectL rect;
    // A row below a closed node has no place in the layout, so there is nothing to scroll to.
    // RevealSlot exposes the slot first for that reason.
    if (!slot || !slot->IsExposed() || !slot->GetSlotRect(*this, rect))
        return;
    if (minimal)
        ScrollMinToExpose(rect, true, true, false);
    else
        ScrollToRect(rect, true, false);
}

void CListSheet::ScrollTreeIntoView(CListSheetNode* node, bool minimal)
{
    CRectL rect;
    if (!node || !node->IsExposed() || !node->GetTotalRect(*this, rect))
        return;
    if (minimal)
        ScrollMinToExpose(rect, true, true, false);
    else
        ScrollToRect(rect, true, false);
}

// The steps depend on each other: select, open and expose change the tree, UpdateSheet then moves
// the bounds, and the scroll comes last because it needs the slot's final rectangle.
void CListSheet::RevealSlot(CListSheetSlot* slot, bool scroll, bool select, bool open, bool updateNow)
{
    if (!slot)
        return;
    // Selected without notification: the false reaches SelectionChanged as its notify argument.
    if (select)
        SetSelectedSlot(slot, false);
    bool opened = false;
    if (CListSheetNode* const node = slot->AsNode(); open && node && !node->IsOpen()) {
        node->SetOpen(true);
        // Read back, since the node may decline to open; only a real change calls for a new
        // layout.
        opened = node->IsOpen();
    }
    bool const exposed = slot->IsExposed();
    if (!exposed)
        slot->Expose();
    if (!exposed || opened)
        UpdateSheet(false);
    if (updateNow && IsVisible())
        UpdateView();
    if (scroll)
        ScrollSlotIntoView(slot, false);
}

// Drawing --------------------------------------------------------------------------

void CListSheet::RedrawRect(CRectL rect, bool now)
{
    CRectL view;
    GetView(view);
    // Clipping to the visible part leaves an empty rectangle for a row that is scrolled away, and
    // nothing is redrawn then.
    rect = Intersection(rect, view);
    if (IsVisible() && !rect.IsEmpty())
        RedrawView(CRegion(rect), now);
}

void CListSheet::RedrawSlot(CListSheetSlot* slot, bool now)
{
    CRectL rect;
    if (slot && slot->GetSlotRect(*this, rect))
        RedrawRect(rect, now);
}

void CListSheet::RedrawTree(CListSheetNode* node, bool now)
{
    CRectL rect;
    if (node && node->GetTotalRect(*this, rect))
        RedrawRect(rect, now);
}

void CListSheet::EraseSlot(CListSheetSlot* slot, CRegion const& region, CRectL const& rect, int depth)
{
    if (CSystemPort* const port = GetPort())
        port->EraseRect(rect, GetEraser(nullptr));
}

void CListSheet::DrawSheetBackground(CRegion const& region)
{
    if (CSystemPort* const port = GetPort())
        port->EraseRegion(region, GetEraser(nullptr));
}

void CListSheet::Draw(CViewState const& state)
{
    CRegion region(state.GetDrawArea());
    CListSheetRoot* const root = GetRoot();
    if (root->IsOpen()) {
        CRectL const band = region.GetBounds();
        CRectL bounds;
        GetBounds(bounds);
        // The rows draw first and get the region by reference; the background pass then erases
        // with that same region. The bounds of the region limit which rows are visited, and the
        // top-level rows start at the top of the bounds with depth 0.
        root->DrawContents(*this, region, band.top, band.bottom, bounds.top, 0);
    }
    DrawSheetBackground(region);
}

CListSheetSlot* CListSheet::GetSlotByLocation(CPointL const& point, int* top)
{
    CListSheetRoot* const root = GetRoot();
    if (!root->IsOpen())
        return nullptr;
    CRectL bounds;
    GetBounds(bounds);
    // FindContents takes the top of the content in and gives the top of the found row back in the
    // same variable.
    int rowTop = bounds.top;
    CListSheetSlot* const slot = root->FindContents(point, rowTop);
    // The caller's value is written only on a hit; off the rows it stays as it was.
    if (slot && top)
        *top = rowTop;
    return slot;
}

// Mouse ----------------------------------------------------------------------------

CPointL CListSheet::PointOf(CMouseState const& state)
{
    // Rounds down and does not cut toward zero, so that each unit of the sheet stays one wide on
    // both sides of the origin: 12.9 gives 12 and -0.5 gives -1, where a plain cast would give 0.
    // Values outside the int range are clamped.
    return CPointL(SaturateToInt32(std::floor(state.Where().x)), SaturateToInt32(std::floor(state.Where().y)));
}

int CListSheet::RelativeX(CPointL const& point) const
{
    CRectL bounds;
    GetBounds(bounds);
    return point.x - bounds.left;
}

void CListSheet::SetRolloverSlot(CListSheetSlot* slot, int part, bool redraw)
{
    // Mouse moves within the same part of a row end here, so they cause no redraw.
    if (slot == mRollover && part == mRolloverPart)
        return;
    CListSheetSlot* const old = mRollover;
    mRollover = slot;
    // HandleRollover can pass a part together with a null slot, after RolloverTest refused the
    // row; the part is then stored as 0.
    mRolloverPart = slot ? part : 0;
    if (!redraw)
        return;
    if (old)
        RedrawSlot(old, false);
    // When only the part changed, old and new are the same row, which has been redrawn above
    // already.
    if (slot && slot != old)
        RedrawSlot(slot, false);
}

void CListSheet::HandleRollover(CMouseState const& state)
{
    CPointL const point = PointOf(state);
    int top = 0;
    int part = 0;
    CListSheetSlot* slot = GetSlotByLocation(point, &top);
    // A row may refuse the rollover at this position. The mouse then counts as being off the rows,
    // and a row marked before is unmarked.
    if (slot && !slot->RolloverTest(RelativeX(point), point.y - top, part))
        slot = nullptr;
    SetRolloverSlot(slot, part, true);
}

void CListSheet::MouseEnter(CMouseState const& state)
{
    if (IsAble() && IsActive())
        HandleRollover(state);
}

void CListSheet::MouseMove(CMouseState const& state)
{
    if (IsAble() && IsActive())
        HandleRollover(state);
}

void CListSheet::MouseMoveContextual(CMouseState const& state)
{
    if (IsAble() && IsActive())
        HandleRollover(state);
}

void CListSheet::MouseLeave()
{
    if (IsAble() && IsActive())
        SetRolloverSlot(nullptr, 0, true);
}

CMenu* CListSheet::GetNothingContextMenu() { return GetSheetContextMenu(); }

CMenu* CListSheet::GetSheetSlotContextMenu(CListSheetSlot* slot, bool* select) { return GetSheetContextMenu(); }

void CListSheet::PositionSheetSlotContextMenu(CListSheetSlot* slot, CPointD& where, double& horizontal,
                                              double& vertical)
{
    // Both values go on to CMenu::Popup unchanged; a kind of list that wants another placement
    // overrides this method and sets them together with the position.
    horizontal = 0;
    vertical = 0;
    where.x += 4.0;
}

void CListSheet::ClickContextMenu(CMouseClick const& click, CMenu* menu, CListSheetSlot* slot)
{
    if (!menu)
        return;
    CPointD where = click.Where();
    double horizontal = 0, vertical = 0;
    if (slot)
        slot->PositionSlotContextMenu(*this, where, horizontal, vertical);
    else
        PositionSheetSlotContextMenu(nullptr, where, horizontal, vertical);
    // The position is worked out in the sheet's own coordinates first and converted afterwards,
    // since the menu is given a global one.
    LocalToGlobal(where);
    CMouseClick at(click);
    at.SetWhere(where);
    // Set before the popup so that this row is the first to be offered messages (OfferRows) and
    // can draw itself marked; the immediate redraw shows the mark before the menu opens.
    mContextSlot = slot;
    RedrawSlot(slot, true);
    menu->Popup(this, at, horizontal, vertical, IdentityF);
    // A command of the menu may have removed the row (VoidSlot forgot it
    // then); later keys and messages no longer go to it either way.
    CListSheetSlot* const still = mContextSlot;
    // Cleared before the redraw, so the row is drawn without its mark.
    mContextSlot = nullptr;
    if (still)
        RedrawSlot(still, true);
}

void CListSheet::SetNothingCursor(CMouseState const& state) { ArrowCursor()->Set(); }

void CListSheet::SetNothingContextCursor(CMouseState const& state)
{
    (GetNothingContextMenu() ? ContextualCursor() : ArrowCursor())->Set();
}

void CListSheet::SetSheetSlotCursor(CListSheetSlot* slot, CMouseState const& state) { ArrowCursor()->Set(); }

void CListSheet::SetSheetSlotContextCursor(CListSheetSlot* slot, CMouseState const& state)
{
    // Only there because the call needs it: the cursor depends on whether a menu exists, not on
    // whether the click would select the row.
    bool select = true;
    CMenu* const menu = slot ? slot->GetSlotContextMenu(*this, &select) : GetNothingContextMenu();
    (menu ? ContextualCursor() : ArrowCursor())->Set();
}

void CListSheet::SetCursor(CMouseState const& state)
{
    // A sheet that is disabled or inactive does not react to its rows, so the cursor is left to
    // the base class.
    if (!IsAble() || !IsActive()) {
        CSheet::SetCursor(state);
        return;
    }
    if (CListSheetSlot* const slot = GetSlotByLocation(PointOf(state), nullptr))
        slot->SetSlotCursor(*this, state);
    else
        SetNothingCursor(state);
}

void CListSheet::SetContextualCursor(CMouseState const& state)
{
    if (!IsAble() || !IsActive()) {
        CSheet::SetContextualCursor(state);
        return;
    }
    if (CListSheetSlot* const slot = GetSlotByLocation(PointOf(state), nullptr))
        slot->SetSlotContextCursor(*this, state);
    else
        SetNothingContextCursor(state);
}

void CListSheet::ClickNothing(CMouseClick const& click) { SelectNone(true); }

void CListSheet::ClickNothingContext(CMouseClick const& click)
{
    // Without a menu, a contextual click off the rows deselects just as a plain click does.
    if (CMenu* const menu = GetNothingContextMenu())
        ClickContextMenu(click, menu, nullptr);
    else
        SelectNone(true);
}

void CListSheet::ClickSheetSlot(CListSheetSlot* slot, CMouseClick const& click, int x, int y)
{
    SetSelectedSlot(slot, true);
}

void CListSheet::ClickSheetSlotContext(CListSheetSlot* slot, CMouseClick const& click, int x, int y)
{
    // True unless the slot says otherwise: GetSheetSlotContextMenu leaves the value alone, so the
    // row is selected before its menu opens.
    bool select = true;
    CMenu* const menu = slot->GetSlotContextMenu(*this, &select);
    // Without a menu, the click is treated as a plain click on the row.
    if (!menu) {
        slot->ClickSlot(*this, click, x, y);
        return;
    }
    if (select)
        SetSelectedSlot(slot, true);
    ClickContextMenu(click, menu, slot);
}

bool CListSheet::MultiClickSheetSlot(CListSheetSlot* slot, CMouseClick const& click, unsigned int count, int x,
                                     int y)
{
    CListSheetNode* const node = slot->AsNode();
    // Returning false tells the caller that the click was not used, as for a leaf row.
    if (count < 2 || !node)
        return false;
    SetNodeOpen(node, !node->IsOpen(), true);
    return true;
}

void CListSheet::Click(CMouseClick const& click)
{
    if (!IsAble() || !IsActive())
        return;
    CPointL const point = PointOf(click);
    int top = 0;
    CListSheetSlot* const slot = GetSlotByLocation(point, &top);
    if (!slot) {
        ClickNothing(click);
        return;
    }
    // Remembered before the slot handles the click: if handling removes the row, VoidSlot can
    // still clear the pointer. Set afterwards, it could point to a deleted slot.
    mLastClicked = slot;
    slot->ClickSlot(*this, click, RelativeX(point), point.y - top);
}

void CListSheet::ClickContextual(CMouseClick const& click)
{
    if (!IsAble() || !IsActive())
        return;
    // A contextual click breaks a series, so the next MultiClick finds no matching row and starts
    // afresh.
    mLastClicked = nullptr;
    CPointL const point = PointOf(click);
    int top = 0;
    if (CListSheetSlot* const slot = GetSlotByLocation(point, &top))
        slot->ClickSlotContext(*this, click, RelativeX(point), point.y - top);
    else
        ClickNothingContext(click);
}

bool CListSheet::MultiClick(CMouseClick const& click, unsigned int count)
{
    if (!IsAble() || !IsActive())
        return false;
    CPointL const point = PointOf(click);
    int top = 0;
    CListSheetSlot* const slot = GetSlotByLocation(point, &top);
    if (!slot)
        return false;
    if (slot != mLastClicked) {
        // The series began on another row: this click starts one here.
        ResetMultiClick();
        // Example: a click on row A followed quickly by one on row B arrives here as a second
        // click. B becomes the remembered row and false is returned, so B is not toggled by a
        // series that began on A.
        mLastClicked = slot;
        return false;
    }
    return slot->MultiClickSlot(*this, click, count, RelativeX(point), point.y - top);
}

// Keys and messages ----------------------------------------------------------------

void CListSheet::NavigateDown()
{
    // With nothing selected, the first top-level row is taken; GetChildByIndex gives null for an
    // empty list.
    CListSheetSlot* const below =
        mSelected ? mSelected->GetNeighborBelow(true, true) : GetRoot()->GetChildByIndex(0);
    if (below && !below->AsRoot())
        RevealSlot(below, true, true, false, false);
}

void CListSheet::NavigateUp()
{
    // With nothing selected, up starts from the last visible row, the mirror of NavigateDown.
    if (!mSelected) {
        NavigateToBottom();
        return;
    }
    CListSheetSlot* const above = mSelected->GetNeighborAbove(true, true);
    // The root has no row of its own, so the selection stays on the first row and does not move up
    // to the root.
    if (above && !above->AsRoot())
        RevealSlot(above, true, true, false, false);
}

void CListSheet::NavigateToTop()
{
    if (CListSheetSlot* const first = GetRoot()->GetChildByIndex(0))
        RevealSlot(first, true, true, false, false);
}

void CListSheet::NavigateToBottom()
{
    CListSheetNode* node = GetRoot();
    CListSheetSlot* last = nullptr;
    // Goes down along the last children as long as they are open. With top-level rows A and B, and
    // B open with b1 and b2, it passes B and ends on b2; with B closed it ends on B. HasChildren
    // keeps the count above 0, so the index cannot wrap.
    while (node && node->HasChildren()) {
        last = node->GetChildByIndex(node->GetChildCount() - 1);
        CListSheetNode* const inner = last->AsNode();
        node = inner && inner->IsOpen() ? inner : nullptr;
    }
    if (last)
        RevealSlot(last, true, true, false, false);
}

bool CListSheet::HandleKeyNavigation(CKeyboardMessage const& message)
{
    if (message.MatchesKey(kKeyDownArrow)) {
        NavigateDown();
        // The key counts as used even when the selection could not move, so it does not go on to
        // other handlers at the ends of the list.
        return true;
    }
    if (message.MatchesKey(kKeyUpArrow)) {
        NavigateUp();
        return true;
    }
    CKeyboardMod const command(CKeyboardMod::kCommand);
    bool const opening = message.MatchesKeyCommand(kKeyRightArrow, command, false);
    if (!opening && !message.MatchesKeyCommand(kKeyLeftArrow, command, false))
        return false;
    CListSheetNode* const node = mSelected ? mSelected->AsNode() : nullptr;
    // Left and right share this test: the node must be in the opposite state, and opening also
    // needs children. The result is true in any case, even when a leaf or nothing is selected.
    if (node && node->IsOpen() != opening && (!opening || node->HasChildren()))
        SetNodeOpen(node, opening, false);
    return true;
}

bool CListSheet::HandleKeyboard(CKeyboardMessage const& message)
{
    // Rows come before the sheet's navigation, so a row can take an arrow key for itself. Unlike
    // menus, commands and values, keys are offered only while the sheet is visible, active and
    // able.
    if (IsVisible() && IsActive() && IsAble()
        && (OfferRows(message, &CListSheetSlot::HandleKeyboard) || HandleSheetKeyboard(message)))
        return true;
    return CSheet::HandleKeyboard(message);
}

bool CListSheet::HandleSheetKeyboard(CKeyboardMessage const& message)
{
    return HandleKeyNavigation(message) || CSheet::HandleSheetKeyboard(message);
}

template <class Message>
bool CListSheet::OfferRows(Message const& message, bool (CListSheetSlot::*handle)(Message const&))
{
    // The first row that returns true ends the search; a null pointer just skips its turn.
    return (mContextSlot && (mContextSlot->*handle)(message)) || (mSelected && (mSelected->*handle)(message));
}

bool CListSheet::HandleMenu(CMenuMessage const& message)
{
    // From the most specific to the most general: rows, then the sheet's own handler, then the
    // base class. The evaluation stops at the first taker, and HandleCommand and HandleValue keep
    // the same order.
    return OfferRows(message, &CListSheetSlot::HandleMenu) || HandleSheetMenu(message) || CSheet::HandleMenu(message);
}

bool CListSheet::HandleCommand(CCommandMessage const& message)
{
    return OfferRows(message, &CListSheetSlot::HandleCommand) || HandleSheetCommand(message)
        || CSheet::HandleCommand(message);
}

bool CListSheet::HandleValue(CValueMessage const& message)
{
    return OfferRows(message, &CListSheetSlot::HandleValue) || HandleSheetValue(message)
        || CSheet::HandleValue(message);
}

} // namespace Dravon
