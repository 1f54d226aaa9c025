#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CBlock.h"
#include "core/CList.h"
#include "layout/CPaneBuilder.h"
#include "views/CSheet.h"

namespace Dravon {

class CCellSheetItem;
class CSystemPort;

// The cell options a cell sheet is made with (the layout's "cell_options"
// and its boolean keys "cell_flow_right" ...).
enum ECellSheetOption : unsigned int {
    kCellSheet_NoOptions = 0,
    kCellSheet_FlowRight = 1,
    kCellSheet_OneDimension = 2,
    kCellSheet_SizeVariable = 4,
    kCellSheet_VariableResizes = 8,
    kCellSheet_FillEmpty = 16,
    kCellSheet_MultiSelect = 32,
    kCellSheet_ContiguousSelect = 64,
    kCellSheet_TrackSelect = 128,
    kCellSheet_TrackRange = 256,
    kCellSheet_DeselectOutside = 512,
};

// A selection: one entry per cell, true where the cell is selected.
using CSelectionArray = CArray<bool, CObjectBlock>;

// A sheet of equally spaced cells flowing in a grid, each cell optionally
// backed by a CCellSheetItem that measures and draws it and holds its
// selected flag.
//
//   bounds ┌──────────────────────────────┐  margin (mL, mT, mR, mB) around
//          │ mT                            │  the cells; spacing (sx, sy)
//          │   ┌────┐ sx ┌────┐ sx ┌────┐  │  between them; a cell's frame
//          │mL │ 0  │    │ 1  │    │ 2  │mR│  is its rectangle grown by the
//          │   └────┘    └────┘    └────┘  │  spacing.
//          │     sy                        │
//          │   ┌────┐    ┌────┐            │  Cells are numbered row by row,
//          │   │ 3  │    │ 4  │            │  whichever way they flow.
//          │   └────┘    └────┘            │
//          └──────────────────────────────┘
//
// Flowing down (the default) as many columns fit the view's width as the
// cell width allows and the rows follow from the count; flowing right the
// rows fit the height. One dimension makes a single column (flowing down)
// or row (flowing right) whose cells stretch across the view; with variable
// sizes each cell of such a line takes its item's own length along the
// flow. Fill-empty shares what is left of the width (the height, flowing
// right) among the cells.
//
// Where cells of variable length lie is kept as sums of the lengths before
// each cell, made when first asked for and dropped whenever a length may
// have changed (an item's size or the layout), so that drawing, hit tests
// and visible ranges search instead of walking every earlier cell.
//
// Selection lives in the items' flags; changes are sent up as value
// messages with a change code (2 a click, a key or a range; 6, 7 and 8 the
// start, steps and end of a band selection; 0 sends nothing).
class CCellSheet : public CSheet {
public:
    using Inherited = CSheet;

    // Cell options held one bit up; bit 0 says the matrix is valid.
    enum : unsigned int {
        kMatrixValid = 0x1,
        kFlowRight = kCellSheet_FlowRight << 1,
        kOneDimension = kCellSheet_OneDimension << 1,
        kSizeVariable = kCellSheet_SizeVariable << 1,
        kVariableResizes = kCellSheet_VariableResizes << 1,
        kFillEmpty = kCellSheet_FillEmpty << 1,
        kMultiSelect = kCellSheet_MultiSelect << 1,
        kContiguousSelect = kCellSheet_ContiguousSelect << 1,
        kTrackSelect = kCellSheet_TrackSelect << 1,
        kTrackRange = kCellSheet_TrackRange << 1,
        kDeselectOutside = kCellSheet_DeselectOutside << 1,
    };

    // The sheet's layout constructor, then "frame_size" (the margin),
    // "cell_size", "cell_spacing", "cell_count" and "cell_options"; the
    // sheet lays itself out at once.
    CCellSheet(CView& parent, CExpressView& view);
    // In code, the content size 0 × 0; margin, size, spacing and count are
    // kept at least 0. The cell options are the layout's values.
    CCellSheet(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
               CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> cellOptions, CRectL const& margin,
               CPointL const& cellSize, CPointL const& spacing, int count);
    CCellSheet(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
               CObjID id, CFlags<unsigned int> cellOptions, CRectL const& margin, CPointL const& cellSize,
               CPointL const& spacing, int count);
    // Voids and deletes the items still held.
    ~CCellSheet() override;

    static CPaneBuilder<CCellSheet>* GetBuilder();

    // -- Plain state

    unsigned int GetCellOptions() const { return mCellOptions; }
    bool HasCellOption(unsigned int held) const { return (mCellOptions & held) != 0; }
    bool IsMatrixValid() const { return HasCellOption(kMatrixValid); }
    CRectL const& GetSheetMargin() const { return mMargin; }
    CPointL const& GetCellSize() const { return mCellSize; }
    CPointL const& GetCellSpacing() const { return mSpacing; }
    int GetCellCount() const { return mCount; }
    // (columns, rows).
    CPointL const& GetMatrix() const { return mMatrix; }
    int GetAnchor() const { return mAnchor; }
    int GetRolloverCell() const { return mRolloverCell; }
    int GetRolloverPart() const { return mRolloverPart; }
    int GetContextCell() const { return mContextCell; }
    int GetLastClickedCell() const { return mLastClicked; }

    // -- Cells and indexes

    // A hook each item passes through as it goes; nothing here.
    virtual void VoidCell(CCellSheetItem* item) {}
    // Null for a negative index, without items, or past the block's end.
    virtual CCellSheetItem* GetCellItem(int index) const;
    // -1 for null, without items, or when absent.
    virtual int CellItemIndex(CCellSheetItem const* item) const;
    // The cell size as laid out: stretched across a one-dimension line,
    // grown by fill-empty.
    virtual CPointL ActualCellSize() const;
    // The bounds less the margin (unchanged when empty), and the bounds.
    virtual CRectL GetSheetRect() const;
    virtual CRectL GetSheetFrame() const;
    // The cell (column, row) and its frame (grown by the spacing).
    virtual CRectL GetCellRect(CPointL const& cell) const;
    virtual CRectL GetCellFrame(CPointL const& cell) const;
    virtual CPointL IndexToCell(int index) const;
    virtual int CellToIndex(CPointL const& cell) const;

    // -- Changing the layout

    // Stores the values (each length at least 0) and lays the sheet out,
    // unless nothing changes and `force` is false.
    virtual void SetCellInfo(int count, CPointL const& size, CPointL const& spacing, CRectL const& margin,
                             bool flowRight, bool oneDimension, bool sizeVariable, bool variableResizes,
                             bool invalidate, bool update, bool force);
    // A new count re-lays the sheet out; the same count only redraws, when
    // a changed cell may show.
    virtual void CellsModified(int count, int firstChanged, bool update);
    virtual void RemoveAllCells(bool update);
    // Clears the selection, disposes of the items and builds them again.
    virtual void RebuildCells(bool update);
    virtual void InvalidateCellSizes();
    // One value changed, through SetCellInfo; the count redraws only when a
    // changed cell may show.
    void SetCellCount(int count, int firstChanged, bool update, bool force);
    void SetCellSize(CPointL const& size, bool update, bool force);
    void SetCellSpacing(CPointL const& spacing, bool update, bool force);
    void SetSheetMargin(CRectL const& margin, bool update, bool force);
    void SetFlowRight(bool on, bool update, bool force);
    void SetOneDimension(bool on, bool update, bool force);
    void SetSizeVariable(bool on, bool update, bool force);
    void SetVariableResizes(bool on, bool update, bool force);
    // The cell size alone, without laying out again.
    void SetSize(CPointL const& size) { mCellSize = size; }
    // The lengths of variable cells may have changed: their sums go.
    void CellSizesChanged() { mOffsetsValid = false; }

    // -- Selection

    virtual bool HasSelected() const;
    // The first and last selected index and how many are (0 each when
    // none); whether any is.
    virtual bool GetSelected(int& first, int& last, int& number) const;
    // One entry per cell, from the items.
    virtual void GetSelection(CSelectionArray& selection) const;
    // Brings the items' flags to `wanted` (a missing entry is false, extra
    // ones are ignored), redraws the cells that changed and reports the
    // change; whether any changed.
    virtual bool SetSelection(CSelectionArray const& wanted, int change, bool flag);
    // A value message of the change code, unless the code or the sheet's id
    // is 0.
    virtual void SelectionChanged(int change, bool flag);
    virtual void SelectNone(int change, bool flag);
    virtual void SelectAll(int change, bool flag);
    // Exactly first ... last, clamped to the cells (nothing when last <
    // first), with change 2; the anchor stays.
    virtual void SelectRange(int first, int last, bool flag);
    // A click's or key's selection of a cell (an index out of range is
    // ignored): extend runs from the selection to it, toggle flips it.
    virtual void SelectCell(int index, bool extend, bool toggle, int change, bool flag);
    virtual void ScrollCellIntoView(int index, bool minimal);
    virtual void RedrawCell(int index, bool now);

    // -- Geometry of drawing and hit testing

    // The cells (x0, y0, x1, y1, inclusive) a rectangle of the bounds
    // touches; false (and all 0) when none.
    virtual bool DrawRectToCellRange(CRectL const& rect, CRectL& range) const;
    // The cell under a point of the view; false (index -1) when none.
    virtual bool GetCellByLocation(CPointL const& point, int* index) const;

    // -- Drawing

    void Draw(CViewState const& state) override;
    // The port the present Draw draws on, for the items (the view's port
    // outside Draw).
    CSystemPort* DrawingPort() const;
    // A band selector's band: a one-pixel frame in black.
    virtual void RenderBandSelection(CRectL const& rect, CRegion const& region);
    virtual void EraseSheetCell(int index, CRegion const& region, CRectL const& rect);
    // A cell without an item: erased; its frame goes to the frame region
    // and its rectangle leaves what remains to draw.
    virtual void DrawSheetCell(int index, CRectL const& rect, CRectL const& frame, CRegion& remaining,
                               CRegion& frameRegion, CRegion& selectionRegion, bool rollover);
    virtual void DrawSheetFrame(CRegion const& region);
    virtual void DrawSheetSelection(CRegion const& region);
    virtual void DrawSheetBackground(CRegion const& region);

    // -- Mouse and keys

    virtual void SetRolloverCell(int cell, int part, bool redraw);
    virtual bool TestCellRollover(int cell, int x, int y, int& part);
    virtual void HandleRollover(CMouseState const& state);
    // The sheet's context menu, for empty space and for cells.
    virtual CMenu* GetNothingContextMenu();
    virtual CMenu* GetSheetCellContextMenu(int cell, int x, int y, bool* select);
    // Pops the menu up 4 pixels right of the click with the cell as the
    // context cell while it is open.
    virtual void ClickContextMenu(CMouseClick const& click, CMenu* menu, int cell);
    virtual void SetNothingCursor(CMouseState const& state);
    virtual void SetNothingContextCursor(CMouseState const& state);
    virtual void SetSheetCellCursor(CMouseState const& state, int cell, int x, int y);
    virtual void SetSheetCellContextCursor(CMouseState const& state, int cell, int x, int y);
    virtual void ClickNothing(CMouseClick const& click);
    virtual void ClickNothingContext(CMouseClick const& click);
    virtual void ClickSheetCell(CMouseClick const& click, int cell, int x, int y);
    virtual void ClickSheetCellContext(CMouseClick const& click, int cell, int x, int y);
    virtual bool MultiClickSheetCell(CMouseClick const& click, unsigned int count, int cell, int x, int y)
    {
        return false;
    }
    // The context cell's item first, then the sheet's hook, then on.
    bool HandleMenu(CMenuMessage const& message) override;
    bool HandleCommand(CCommandMessage const& message) override;
    bool HandleValue(CValueMessage const& message) override;

    // -- Laying out and building

    virtual void CalculateSheetMatrix(CPointL& matrix);
    virtual void CalculateSheetBounds(CRectL& bounds);
    virtual void UpdateSheetBounds(bool keepOrigin, bool invalidate, bool update);
    // Makes the items and answers the cell count; none here.
    virtual int BuildCells() { return 0; }
    // Voids and deletes the items, the last first, and lets the block go.
    virtual void DisposeCells();

    // -- Keys

    virtual void SelectItemToRight(bool extend);
    virtual void SelectItemToLeft(bool extend);
    virtual void SelectItemAbove(bool extend);
    virtual void SelectItemBelow(bool extend);
    virtual void SelectFirstItem();
    virtual void SelectLastItem();

    // -- Overrides

    void InitializeView() override;
    void AdjustView(CRectL const& frameDelta) override;
    void DestructPane() override;
    void GetScrollIncrements(CPointL& line, CPointL& page) override;
    void GetScrollHome(CPointL& position) override;
    void GetScrollEnd(CPointL& position) override;
    bool HandleSheetKeyboard(CKeyboardMessage const& message) override;
    bool HandleKeyboard(CKeyboardMessage const& message) override;
    void Click(CMouseClick const& click) override;
    void ClickContextual(CMouseClick const& click) override;
    bool MultiClick(CMouseClick const& click, unsigned int count) override;
    void MouseEnter(CMouseState const& state) override;
    void MouseMove(CMouseState const& state) override;
    void MouseMoveContextual(CMouseState const& state) override;
    void MouseLeave() override;
    void SetCursor(CMouseState const& state) override;
    void SetContextualCursor(CMouseState const& state) override;

protected:
    // The item block: null when the sheet has none.
    CList<CCellSheetItem>* GetCellItems() const { return mItems.get(); }
    // The block, made empty when there is none.
    CList<CCellSheetItem>& MakeCellItems();
    void SetAnchor(int anchor) { mAnchor = anchor; }
    void SetLastClickedCell(int cell) { mLastClicked = cell; }

private:
    // The wanted selection, reported as a key's change (code 2); whether the
    // sheet still stands: the report's handler may close its window.
    bool SelectAndStand(CSelectionArray const& wanted);
    // The layout every constructor ends with.
    void LayOut(CFlags<unsigned int> cellOptions, CRectL const& margin, CPointL const& cellSize,
                CPointL const& spacing, int count);
    // Whether a change from `firstChanged` on may show: no cell shows, or
    // the last one that does lies at or after it.
    bool ChangeMayShow(int firstChanged) const;
    // One dimension with variable sizes: lengths along the flow differ.
    bool IsVariableLine() const
    {
        return HasCellOption(kOneDimension) && HasCellOption(kSizeVariable);
    }
    // The length along the flow of a cell of a variable line.
    int CellLength(int index) const;
    // The sums of lengths plus spacing before each cell of a variable line
    // (count + 1 entries), made when missing.
    std::vector<std::int64_t> const& Offsets() const;
    // The offset of a cell of a variable line from the sheet rectangle's
    // start along the flow; cells past the count are as long as the actual
    // size.
    std::int64_t OffsetOf(int index) const;
    // The first cell of a variable line whose walk ends beyond `position`
    // (from the bounds' start along the flow); -1 when none.
    int FirstEndingAfter(std::int64_t position) const;
    // The last cell of a variable line that starts before `position`; -1.
    int LastStartingBefore(std::int64_t position) const;
    // Adds what of the cell's frame lies in the view.
    void AddVisibleFrame(int index, CRegion& region) const;
    CSelectionArray EmptySelection() const;
    // The cell under a mouse point and the point from its rectangle's top
    // left; false off the cells.
    bool CellUnder(CPointD const& where, int& cell, int& x, int& y) const;
    // The context menu of a cell, its item's when it has one.
    CMenu* CellContextMenu(int cell, int x, int y, bool& select);
    // An arrow key's move of the selection from a cell to another;
    // `onlyOne` says the selection was that cell alone.
    void MoveSelection(int from, int to, bool extend, bool onlyOne);

    unsigned int mCellOptions = 0;
    CRectL mMargin;
    std::unique_ptr<CList<CCellSheetItem>> mItems;
    CPointL mCellSize;
    CPointL mSpacing;
    int mCount = 0;
    CPointL mMatrix;
    int mAnchor = -1;
    int mRolloverCell = -1;
    int mRolloverPart = 0;
    int mContextCell = -1;
    int mLastClicked = -1;

    mutable std::vector<std::int64_t> mOffsets;
    mutable bool mOffsetsValid = false;
    CSystemPort* mDrawPort = nullptr;
};

} // namespace Dravon
