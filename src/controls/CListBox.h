#pragma once

#include "graphics/CFont.h"
#include "views/CCellSheet.h"

namespace Dravon {

class CListBoxItem;

// The list options a list box is made with (the layout's "list_options"
// and its boolean keys "list_multi_select" ...).
enum EListBoxOption : unsigned int {
    kListBox_NoOptions = 0,
    kListBox_MultiSelect = 1,
    kListBox_ContiguousSelect = 2,
    kListBox_TrackSelect = 4,
    kListBox_TrackRange = 8,
    kListBox_DeselectOutside = 16,
};

// A one-column list of rows, each a CListBoxItem with a text, an optional
// icon, an indent and a user pointer, selected by the cell sheet's rules.
// All rows share one height (the taller of the font's line and the tallest
// icon, plus 2) and one width (the widest row, kept until a row changes),
// so the list scrolls up and down in its scroller. Rows are addressed by
// 1-based positions (0 is none) or 0-based indexes.
class CListBox : public CCellSheet {
public:
    using Inherited = CCellSheet;

    // The layout constructor: "list_options" and "control_font" besides a
    // pane's keys; one column of cells of the rows' shared size.
    CListBox(CView& parent, CExpressView& view);
    CListBox(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
             CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> listOptions, CFont const& font,
             CRectL const& margin, CPointL const& cellSize, CPointL const& spacing, int count);
    CListBox(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
             CObjID id, CFlags<unsigned int> listOptions, CFont const& font, CRectL const& margin,
             CPointL const& cellSize, CPointL const& spacing, int count);
    ~CListBox() override;

    // "CListBox": a width the layout leaves open holds a few characters and
    // then the widest row as the rows come (the list widens as a popup does,
    // FitWidthToContent); a height left open holds kDefaultRows rows.
    static CPaneBuilder<CListBox>* GetBuilder();
    static constexpr int kDefaultRows = 4;
    // The cell options of list options: the five selection options, one
    // column flowing down.
    static CFlags<unsigned int> MakeCellSheetFlags(CFlags<unsigned int> listOptions);

    CFont const& GetFont() const { return mFont; }

    // -- Rows

    virtual unsigned int ItemCount() const;
    // Null past the end or for an item that is no list row.
    virtual CListBoxItem* GetItemByIndex(unsigned int index) const;
    // Null for 0.
    virtual CListBoxItem* GetItemByPosition(unsigned int position) const;
    // 0 when absent (as is the first row's index).
    virtual unsigned int ItemToIndex(CListBoxItem const& item) const;
    // 0 when absent.
    virtual unsigned int ItemToPosition(CListBoxItem const& item) const;
    // The first selected row's position; 0 when none.
    virtual unsigned int GetSelectedPosition() const;
    // Selects the row alone, or nothing for a position out of range;
    // neither sends a value message.
    virtual void SetSelectedPosition(unsigned int position, bool flag);
    // Text rows made here, then appended, prepended or inserted.
    void AppendTextItem(CString const& text, bool update, bool flag);
    void PrependTextItem(CString const& text, bool update, bool flag);
    void InsertTextItem(CString const& text, unsigned int position, bool update, bool flag);
    // The list takes the row (null: nothing), at the position (0 or 1 the
    // first, past the end the last).
    virtual void AppendItem(CListBoxItem* item, bool update, bool flag);
    virtual void PrependItem(CListBoxItem* item, bool update, bool flag);
    virtual void InsertItem(CListBoxItem* item, unsigned int position, bool update, bool flag);
    // Deletes the row at the position (0 the first, past the end the last).
    virtual void RemoveItem(unsigned int position, bool update, bool flag);
    virtual void RemoveAllItems(bool update, bool flag);
    // The cells follow the rows: count, shared width and height, redrawn.
    virtual void UpdateItems(bool flag);
    virtual void RebuildList(bool update);
    virtual void SetFont(CFont const& font);

    // -- Sizes

    virtual void UpdateItemsSize();
    virtual void InvalidateItemsWidth();
    // The widest row (0 for none); kept until invalidated.
    virtual int GetItemsWidth();
    virtual int CalcItemsWidth();
    // The tallest icon; 0 when no row has one.
    virtual int CalcItemsIconHeight();
    // The font's line (ascent, descent and leading) plus 2, or the tallest
    // icon plus 2 when it is taller.
    virtual int GetItemsHeight();

    int BuildCells() override;
    // List rows never show rollover.
    bool TestCellRollover(int cell, int x, int y, int& part) override;

protected:
    // Adds the rows of a rebuild to the new block; none here.
    virtual void BuildList(CList<CCellSheetItem>& items) {}

private:
    // The cell size from the one given, or from the rows where it is 0.
    void SetDefaultCellSize();
    // Without a width from the layout: the width the widest row needs.
    void FitToRows();

    CFont mFont;
    int mItemsWidth = -1;
    // The shared height while an update measures the rows; -1 otherwise.
    int mHeldItemsHeight = -1;
    // The builder's measure: the least a list whose layout left its width
    // open takes as it fits its widest row.
    int mLeastWidth = 0;
};

template <>
class CPaneBuilder<CListBox> : public CPaneBuilder<CCellSheet> {
public:
    using CPaneBuilder<CCellSheet>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
