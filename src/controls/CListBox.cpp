/*
 * Keeps a one-column list of rows on top of a cell sheet and sizes its cells to fit them. Rows
 * live in the sheet's item list, which the insert and remove methods edit directly; UpdateItems
 * then brings the cell count, cell size, control width and display into line with it. Several
 * edits can therefore be made with update off, followed by a single update. Row width is cached in
 * mItemsWidth, where a negative value means it must be measured again. Indexes count from 0 and
 * positions from 1, with position 0 standing for no row.
 */
#include "controls/CListBox.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "controls/CListBoxItem.h"
#include "controls/ContentWidth.h"
#include "graphics/CFontMetrics.h"
#include "graphics/CIconSet.h"
#include "graphics/CSystemPort.h"
#include "layout/CExpressView.h"
#include "layout/LayoutSum.h"
#include "layout/LyxaReaders.h"
#include "views/CContext.h"

namespace Dravon {
namespace {

CPaneBuilder<CListBox> gBuilder("CListBox");

constexpr unsigned int kLayoutOptions = CView::kView_ContextClick;
constexpr unsigned int kAlwaysSet = CView::kView_InvalidOnActivate;
constexpr unsigned int kAlwaysClear = CView::kView_DrawParts;
constexpr unsigned int kLayoutBinding = CView::kBind_YSizeable | CView::kBind_YScrollable | CView::kBind_LimitTopLeft;

// The digits a list box given no width has room for, before its rows
// widen it.
constexpr int kDefaultRowDigits = 4;

} // namespace

CPaneBuilder<CListBox>* CListBox::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CListBox>::Build(CView& parent, CExpressView& view) { return new CListBox(parent, view); }

void CPaneBuilder<CListBox>::Measure(CContext& context, CExpressView& view)
{
    CFont const font = LyxaControlFont(view);
    if (!CExpressView::IsDefined(view.GetMetric(CExpressView::kWidth))) {
        // A row of a few digits and its 2 + 2 around it.
        int const zero = context.StringWidth(CString("0"), font, 0);
        // With a zero 7 units wide this gives 7 * 4 + 4 = 32. The width is noted as coming from
        // the content only in this branch, so one set by the layout is not marked.
        view.SetMetric(CExpressView::kWidth, LayoutSum(std::int64_t(zero) * kDefaultRowDigits, 4));
        LyxaNoteWidthFromContent(view);
    }
    if (!CExpressView::IsDefined(view.GetMetric(CExpressView::kHeight))) {
        CFontMetrics metrics;
        context.FontMetrics(font, metrics);
        // Uses the same line height plus 2 as GetItemsHeight, so the default height holds whole
        // rows of plain text. Icons are not counted, since no rows exist yet.
        std::int64_t const row = std::int64_t(metrics.ascent) + metrics.descent + metrics.leading + 2;
        view.SetMetric(CExpressView::kHeight, LayoutSum(row * CListBox::kDefaultRows, 0));
    }
    CPaneBuilder<CCellSheet>::Measure(context, view);
}

CFlags<unsigned int> CListBox::MakeCellSheetFlags(CFlags<unsigned int> listOptions)
{
    // Multiplying maps list option bit 0 to kCellSheet_MultiSelect itself and each further bit to
    // twice the one before. Options above the low five bits are dropped, and the one-dimension
    // flag is always added.
    return (listOptions.Get() & 31u) * kCellSheet_MultiSelect + kCellSheet_OneDimension;
}

// The sheet starts with an empty cell size and no cells; SetDefaultCellSize fills in the size once
// mFont is set, which the row height depends on. The laid-out width is kept in mLeastWidth as the
// least width that FitToRows asks for.
CListBox::CListBox(CView& parent, CExpressView& view)
    : CCellSheet(parent, view, LyxaFrame(view, &parent),
                 LyxaViewOptions(view, kLayoutOptions, kAlwaysSet, kAlwaysClear),
                 LyxaViewBinding(view, kLayoutBinding, 0u, 0u), LyxaViewID(view, CObjID()),
                 MakeCellSheetFlags(LyxaListOptions(view, 0u, 0u, 0u)), CRectL(), CPointL(0, 0), CPointL(0, 0), 0),
      mFont(LyxaControlFont(view))
{
    SetDefaultCellSize();
    CRectL frame;
    GetEnclosureView(frame);
    mLeastWidth = frame.Width();
}

CListBox::CListBox(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
                   CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> listOptions, CFont const& font,
                   CRectL const& margin, CPointL const& cellSize, CPointL const& spacing, int count)
    : CCellSheet(parent, view, frame, options, binding, id, MakeCellSheetFlags(listOptions), margin, cellSize,
                 spacing, count),
      mFont(font)
{
    SetDefaultCellSize();
}

CListBox::CListBox(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                   CObjID id, CFlags<unsigned int> listOptions, CFont const& font, CRectL const& margin,
                   CPointL const& cellSize, CPointL const& spacing, int count)
    : CCellSheet(parent, frame, options, binding, id, MakeCellSheetFlags(listOptions), margin, cellSize, spacing,
                 count),
      mFont(font)
{
    SetDefaultCellSize();
}

CListBox::~CListBox() { CListBox::DestructPane(); }

void CListBox::SetDefaultCellSize()
{
    CPointL const given = GetCellSize();
    // Each side is decided by itself, and anything below 1 counts as not given: (0, 20) keeps the
    // height 20 and takes the width from the widest row.
    CPointL const size(given.x >= 1 ? given.x : GetItemsWidth(), given.y >= 1 ? given.y : GetItemsHeight());
    if (!(size == given))
        SetCellSize(size, false, false);
}

// -- Rows

unsigned int CListBox::ItemCount() const
{
    CList<CCellSheetItem> const* const items = GetCellItems();
    return items ? static_cast<unsigned int>(items->Count()) : 0u;
}

CListBoxItem* CListBox::GetItemByIndex(unsigned int index) const
{
    if (index >= ItemCount())
        return nullptr;
    // Gives null for a cell item of another type as well as for an index past the end, so callers
    // must check the result.
    return dynamic_cast<CListBoxItem*>(GetCellItem(static_cast<int>(index)));
}

CListBoxItem* CListBox::GetItemByPosition(unsigned int position) const
{
    return position == 0 ? nullptr : GetItemByIndex(position - 1);
}

// An item that is not in the list gives 0, the same as the first row; ItemToPosition tells the two
// apart.
unsigned int CListBox::ItemToIndex(CListBoxItem const& item) const
{
    int const index = CellItemIndex(&item);
    return index < 0 ? 0u : static_cast<unsigned int>(index);
}

unsigned int CListBox::ItemToPosition(CListBoxItem const& item) const
{
    int const index = CellItemIndex(&item);
    return index < 0 ? 0u : static_cast<unsigned int>(index) + 1;
}

unsigned int CListBox::GetSelectedPosition() const
{
    int first = 0, last = 0, number = 0;
    // With several rows selected this reports the first of them.
    return GetSelected(first, last, number) ? static_cast<unsigned int>(first) + 1 : 0u;
}

// Position 0 or one past the last row clears the selection and is not an error.
void CListBox::SetSelectedPosition(unsigned int position, bool flag)
{
    if (position >= 1 && position <= ItemCount())
        SelectCell(static_cast<int>(position - 1), false, false, 0, flag);
    else
        SelectNone(0, flag);
}

void CListBox::AppendTextItem(CString const& text, bool update, bool flag)
{
    AppendItem(new CListBoxItem(*this, text, 0u, 0, nullptr), update, flag);
}

void CListBox::PrependTextItem(CString const& text, bool update, bool flag)
{
    PrependItem(new CListBoxItem(*this, text, 0u, 0, nullptr), update, flag);
}

void CListBox::InsertTextItem(CString const& text, unsigned int position, bool update, bool flag)
{
    InsertItem(new CListBoxItem(*this, text, 0u, 0, nullptr), position, update, flag);
}

void CListBox::AppendItem(CListBoxItem* item, bool update, bool flag)
{
    InsertItem(item, ItemCount() + 1, update, flag);
}

void CListBox::PrependItem(CListBoxItem* item, bool update, bool flag) { InsertItem(item, 1, update, flag); }

void CListBox::InsertItem(CListBoxItem* item, unsigned int position, bool update, bool flag)
{
    // Owned from here on, also when the block cannot grow.
    std::unique_ptr<CListBoxItem> owned(item);
    if (!owned)
        return;
    CList<CCellSheetItem>& items = MakeCellItems();
    unsigned long const count = items.Count();
    // Positions are clamped and not rejected. With 3 rows, positions 0 and 1 insert at the front
    // (index 0), while 4 and 9 both append at index 3.
    unsigned long const index = position == 0 ? 0 : std::min<unsigned long>(count + 1, position) - 1;
    items.Insert(index, owned.get());
    // Ownership is given up only after Insert has returned; until then a throw still deletes the
    // item.
    owned.release();
    if (update)
        UpdateItems(flag);
}

// Removes and deletes one row, so pointers to it are dead afterwards. The position is clamped:
// with 3 rows, 0 removes the first and 9 the last. An empty list is left as it is.
void CListBox::RemoveItem(unsigned int position, bool update, bool flag)
{
    CList<CCellSheetItem>* const items = GetCellItems();
    if (!items || items->IsEmpty())
        return;
    unsigned long const index = (position == 0 ? 1 : std::min<unsigned long>(items->Count(), position)) - 1;
    CellSizesChanged();
    delete items->RemoveAt(index);
    if (update)
        UpdateItems(flag);
}

void CListBox::RemoveAllItems(bool update, bool flag)
{
    // The selection is cleared while the rows still exist; only then are they disposed of and the
    // item list asked for anew.
    SelectNone(0, flag);
    DisposeCells();
    MakeCellItems();
    if (update)
        UpdateItems(flag);
}

// The order matters. Rollover and last-clicked indexes are dropped first because they may now name
// other rows, and the count is set before sizes are taken. The cached width must be invalidated
// before UpdateItemsSize, or the old width would be used again, and FitToRows then reads the fresh
// one.
void CListBox::UpdateItems(bool)
{
    SetRolloverCell(-1, 0, false);
    SetLastClickedCell(-1);
    SetCellCount(static_cast<int>(ItemCount()), 0, false, false);
    InvalidateItemsWidth();
    UpdateItemsSize();
    FitToRows();
    InvalidateView();
}

void CListBox::FitToRows()
{
    // Skipped without a drawing context; the width then stays as it is until a later update finds
    // one.
    if (GetContext())
        FitWidthToContent(*this, GetItemsWidth(), mLeastWidth);
}

// BuildList fills the item list, and the count returned is that of the whole list, including rows
// it already held. The cached width is dropped because the new rows may be wider.
int CListBox::BuildCells()
{
    CList<CCellSheetItem>& items = MakeCellItems();
    BuildList(items);
    InvalidateItemsWidth();
    return static_cast<int>(items.Count());
}

void CListBox::RebuildList(bool update) { RebuildCells(update); }

void CListBox::SetFont(CFont const& font)
{
    mFont = font;
    InvalidateView();
}

// Reports no rollover for a cell wherever the mouse is, with part set to 0.
bool CListBox::TestCellRollover(int, int, int, int& part)
{
    part = 0;
    return false;
}

// -- Sizes

void CListBox::InvalidateItemsWidth() { mItemsWidth = -1; }

// Measures only after an invalidation. Zero is a valid cached result, for an empty list, which is
// why the unmeasured mark is negative.
int CListBox::GetItemsWidth()
{
    if (mItemsWidth < 0)
        mItemsWidth = CalcItemsWidth();
    return mItemsWidth;
}

int CListBox::CalcItemsWidth()
{
    int widest = 0;
    for (int i = 0; i < static_cast<int>(ItemCount()); ++i)
        if (CCellSheetItem* const item = GetCellItem(i))
            widest = std::max(widest, item->GetSize().x);
    return widest;
}

int CListBox::CalcItemsIconHeight()
{
    int tallest = 0;
    for (unsigned int i = 0; i < ItemCount(); ++i)
        if (CListBoxItem const* const item = GetItemByIndex(i); item && item->GetIcon())
            tallest = std::max(tallest, item->GetIcon()->Height());
    return tallest;
}

// Returns the held height while UpdateItemsSize is measuring rows. Otherwise it is the larger of
// the text line and the tallest icon plus 2, but the icon must exceed the line to count: with a
// line of 18, a 16-unit icon leaves 18 and a 24-unit icon gives 26.
int CListBox::GetItemsHeight()
{
    if (mHeldItemsHeight >= 0)
        return mHeldItemsHeight;
    CFontMetrics metrics;
    if (CSystemPort* const port = GetPort())
        port->FontMetrics(mFont, metrics);
    int const line = metrics.ascent + metrics.descent + metrics.leading + 2;
    int const icon = CalcItemsIconHeight();
    return icon > line ? icon + 2 : line;
}

void CListBox::UpdateItemsSize()
{
    // Each row measuring itself asks for the shared height, which walks
    // every row for the tallest icon: measured once here and held while
    // the rows are measured, an update takes time in proportion to the rows.
    int const height = GetItemsHeight();
    // Puts the earlier value back when the scope ends, including by an exception, so a held height
    // cannot outlast the update and hide later font or icon changes.
    struct Hold {
        int& held;
        int const before;
        Hold(int& held, int value) : held(held), before(held) { held = value; }
        ~Hold() { held = before; }
    } const hold(mHeldItemsHeight, height);
    // Must follow the hold, since GetItemsWidth is what measures the rows when the cache is empty.
    CPointL const size(GetItemsWidth(), height);
    if (!(size == GetCellSize()))
        SetCellSize(size, false, false);
}

} // namespace Dravon
