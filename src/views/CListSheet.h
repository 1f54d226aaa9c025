#pragma once

#include "core/CList.h"
#include "views/CSheet.h"

namespace Dravon {

class CKeyboardMessage;
class CListSheetNode;
class CListSheetRoot;
class CListSheetSlot;
class CMenu;

// A sheet that shows an outline: a tree of rows (CListSheetSlot) whose
// nodes (CListSheetNode) open and close, below an invisible root
// (CListSheetRoot) that holds the top-level rows. The open part of the tree
// is laid out top to bottom in pre-order from the top of the bounds, which
// follow the root's content size; each row spans the sheet's width.
//
// The sheet keeps one selected row, the row under the mouse (rollover), the
// row whose context menu is open and the row clicked last; none of them
// outlives its slot (VoidSlot). The arrow keys move the selection (down
// and up, command-right opens and command-left closes a node), a click
// selects, a double click on a node opens or closes it, a contextual click
// pops the row's or the sheet's context menu. The row of the context menu
// and then the selected row are offered keys, menus, commands and values
// first.
//
// Kinds of list derive from these classes: a root kind (MakeRoot) or the
// sheet (BuildRoot) builds the top-level rows, nodes build their children
// on demand, slots size and draw their rows.
class CListSheet : public CSheet {
public:
    using Inherited = CSheet;

    enum : unsigned int { kSheetSizeValid = 0x1 };

    // From a layout, as a sheet; in code with the frame, options, binding
    // and id (the content starts empty).
    CListSheet(CView& parent, CExpressView& view);
    CListSheet(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
               CObjID id);
    ~CListSheet() override;

    // The builder that layout texts reach as "CListSheet"; it measures as a
    // sheet does.
    static CPaneBuilder<CListSheet>* GetBuilder();

    // The root, made (MakeRoot) on first use.
    virtual CListSheetRoot* GetRoot();
    // Builds the top-level rows into the root's children; nothing here.
    virtual void BuildRoot(CList<CListSheetSlot>& children) {}
    // The slot leaves the tree: the sheet forgets it wherever it keeps it.
    virtual void VoidSlot(CListSheetSlot* slot);

    // -- Layout

    virtual void InvalidateSheetSize();
    // The bounds follow the root's content (width 0 without any height)
    // when they are not valid; the view is invalidated.
    virtual void UpdateSheetSize(bool redraw);
    virtual void UpdateSheet(bool redraw);
    virtual void UpdateNodeChildren(CListSheetNode* node, bool redraw);
    // The node's children built anew; a selection inside it goes first.
    virtual void RefreshNodeChildren(CListSheetNode* node, bool redraw);
    // Opens or closes the node, lays the sheet out and scrolls the node's
    // tree into view; nothing when it is so already.
    virtual void SetNodeOpen(CListSheetNode* node, bool open, bool redraw);
    // Opens or closes each child node of the node.
    virtual void SetChildrenOpen(CListSheetNode* node, bool open, bool redraw);

    // -- Selection

    CListSheetSlot* GetSelectedSlot() const { return mSelected; }
    CListSheetSlot* GetRolloverSlot() const { return mRollover; }
    int GetRolloverPart() const { return mRolloverPart; }
    CListSheetSlot* GetContextMenuSlot() const { return mContextSlot; }
    CListSheetSlot* GetLastClickedSlot() const { return mLastClicked; }
    // The slot becomes the selected one (null: none), both rows redrawn;
    // false when it already was.
    virtual bool SetSelectedSlot(CListSheetSlot* slot, bool notify);
    virtual bool SelectNone(bool notify);
    virtual bool SelectAll(bool notify) { return false; }
    // After the selection changed; nothing here.
    virtual void SelectionChanged(bool notify) {}
    // Scrolls the row (or the node with its content) into view: as little
    // as shows it, or (not minimal) to it.
    virtual void ScrollSlotIntoView(CListSheetSlot* slot, bool minimal);
    virtual void ScrollTreeIntoView(CListSheetNode* node, bool minimal);
    // Selects, opens, exposes and scrolls to the slot as asked, laying the
    // sheet out when the slot was hidden or opened; with `updateNow` drawn
    // at once.
    virtual void RevealSlot(CListSheetSlot* slot, bool scroll, bool select, bool open, bool updateNow);

    // -- Drawing

    // The row (or the node with its content) drawn again where it shows.
    virtual void RedrawSlot(CListSheetSlot* slot, bool now);
    virtual void RedrawTree(CListSheetNode* node, bool now);
    // The rectangle erased with the sheet's eraser.
    virtual void EraseSlot(CListSheetSlot* slot, CRegion const& region, CRectL const& rect, int depth);
    // What no row covers erased with the sheet's eraser.
    virtual void DrawSheetBackground(CRegion const& region);
    void Draw(CViewState const& state) override;

    // The slot whose row holds the point (bounds coordinates); `top` its
    // row's top. Null off the rows.
    virtual CListSheetSlot* GetSlotByLocation(CPointL const& point, int* top);

    // -- Mouse

    // The row under the mouse and its part; the rows redrawn when they
    // changed.
    virtual void SetRolloverSlot(CListSheetSlot* slot, int part, bool redraw);
    virtual void HandleRollover(CMouseState const& state);
    // The menus of a click off the rows, and of a row (the sheet's context
    // menu both).
    virtual CMenu* GetNothingContextMenu();
    virtual CMenu* GetSheetSlotContextMenu(CListSheetSlot* slot, bool* select);
    // Where a row's context menu opens: 4 to the right of the click.
    virtual void PositionSheetSlotContextMenu(CListSheetSlot* slot, CPointD& where, double& horizontal,
                                              double& vertical);
    // Pops the menu up at the click for the slot (null: off the rows), the
    // sheet its target, the row marked meanwhile.
    virtual void ClickContextMenu(CMouseClick const& click, CMenu* menu, CListSheetSlot* slot);
    virtual void SetNothingCursor(CMouseState const& state);
    virtual void SetNothingContextCursor(CMouseState const& state);
    virtual void SetSheetSlotCursor(CListSheetSlot* slot, CMouseState const& state);
    virtual void SetSheetSlotContextCursor(CListSheetSlot* slot, CMouseState const& state);
    // A click off the rows deselects; on a row selects it.
    virtual void ClickNothing(CMouseClick const& click);
    virtual void ClickNothingContext(CMouseClick const& click);
    virtual void ClickSheetSlot(CListSheetSlot* slot, CMouseClick const& click, int x, int y);
    virtual void ClickSheetSlotContext(CListSheetSlot* slot, CMouseClick const& click, int x, int y);
    // A double click (or more) on a node opens or closes it.
    virtual bool MultiClickSheetSlot(CListSheetSlot* slot, CMouseClick const& click, unsigned int count, int x,
                                     int y);

    void MouseEnter(CMouseState const& state) override;
    void MouseMove(CMouseState const& state) override;
    void MouseMoveContextual(CMouseState const& state) override;
    void MouseLeave() override;
    void SetCursor(CMouseState const& state) override;
    void SetContextualCursor(CMouseState const& state) override;
    void Click(CMouseClick const& click) override;
    void ClickContextual(CMouseClick const& click) override;
    bool MultiClick(CMouseClick const& click, unsigned int count) override;

    // -- Keys and messages

    // Down and up move the selection; command-right opens and command-left
    // closes the selected node.
    virtual bool HandleKeyNavigation(CKeyboardMessage const& message);
    bool HandleKeyboard(CKeyboardMessage const& message) override;
    bool HandleMenu(CMenuMessage const& message) override;
    bool HandleCommand(CCommandMessage const& message) override;
    bool HandleValue(CValueMessage const& message) override;
    bool HandleSheetKeyboard(CKeyboardMessage const& message) override;

    void OpenNode(CListSheetNode* node, bool redraw);
    void CloseNode(CListSheetNode* node, bool redraw);
    void ToggleNode(CListSheetNode* node, bool redraw);
    void NavigateUp();
    void NavigateDown();
    void NavigateToTop();
    void NavigateToBottom();

    // -- The pane

    // The root opens and the sheet lays itself out.
    void InitializeView() override;
    void AdjustView(CRectL const& frameDelta) override;
    // The tree goes before the sheet.
    void DestructPane() override;
    // End keeps the horizontal position and goes to the bottom. (Lines of
    // 16, pages of the view less a line, and Home at the top left are the
    // scroll pane's.)
    void GetScrollEnd(CPointL& position) override;

protected:
    // The root of this sheet.
    virtual CListSheetRoot* MakeRoot();

private:
    // The mouse point in bounds coordinates.
    static CPointL PointOf(CMouseState const& state);
    // The x of a point relative to the bounds' left.
    int RelativeX(CPointL const& point) const;
    // The row (total) rectangle redrawn where the view shows it.
    void RedrawRect(CRectL rect, bool now);
    // The slot redrawn as SetSelectedSlot does: its tree when selecting the
    // node selects its children.
    void RedrawSelection(CListSheetSlot* slot);
    // The message offered to the row of the context menu, then to the
    // selected row; whether one took it.
    template <class Message>
    bool OfferRows(Message const& message, bool (CListSheetSlot::*handle)(Message const&));

    CListSheetRoot* mRoot = nullptr;
    unsigned int mSheetFlags = 0;
    CListSheetSlot* mSelected = nullptr;
    CListSheetSlot* mRollover = nullptr;
    int mRolloverPart = 0;
    CListSheetSlot* mContextSlot = nullptr;
    CListSheetSlot* mLastClicked = nullptr;
};

} // namespace Dravon
