/*
 * Measures and draws one row of a list box and keeps the list's shared size in step with it.
 * Setters that affect the width store their value and end in Changed(), which drops the measured
 * sizes and has the list work out its cells again. CalculateSize() and DrawCell() each lay out
 * indent, icon room and text with the same margins of 2, so a change to one needs the same change
 * in the other.
 */
#include "controls/CListBoxItem.h"

#include "controls/CListBox.h"
#include "core/CoordinateCast.h"
#include "core/NumericUtilities.h"
#include "graphics/CDrawTools.h"
#include "graphics/CIconSet.h"
#include "graphics/CRegion.h"
#include "graphics/CSystemPort.h"

namespace Dravon {
namespace {

// A separator is disabled from the start, whatever flags it is given: 0x2 becomes 0x3.
unsigned int RowFlags(CFlags<unsigned int> flags)
{
    unsigned int const bits = flags.Get();
    return (bits & CListBoxItem::kSeparator) ? bits | CListBoxItem::kDisabled : bits;
}

CString Localised(CString text)
{
    text.ConvertYarlet();
    return text;
}

} // namespace

CListBoxItem::CListBoxItem(CListBox& list, CFlags<unsigned int> flags, void* data)
    : CCellSheetItem(list), mItemFlags(RowFlags(flags)), mData(data)
{
}

CListBoxItem::CListBoxItem(CListBox& list, CString const& text, CFlags<unsigned int> flags, int indent, void* data)
    : CCellSheetItem(list), mItemFlags(RowFlags(flags)), mText(Localised(text)), mIndent(indent), mData(data)
{
}

// The room falls back to the icon's width only here; SetIconSpace() stores what it is given.
CListBoxItem::CListBoxItem(CListBox& list, CString const& text, CIconSet const& icon, CFlags<unsigned int> flags,
                           int indent, int iconSpace, void* data)
    : CCellSheetItem(list), mItemFlags(RowFlags(flags)), mText(Localised(text)),
      mIcon(std::make_unique<CIconSet>(icon)), mIndent(indent), mIconSpace(iconSpace < 1 ? icon.Width() : iconSpace),
      mData(data)
{
}

CListBoxItem::~CListBoxItem() = default;

CListBox* CListBoxItem::GetListBox() const { return dynamic_cast<CListBox*>(&GetSheet()); }

void CListBoxItem::SetEnabled(bool enabled)
{
    mItemFlags = enabled ? mItemFlags & ~kDisabled : mItemFlags | kDisabled;
}

void CListBoxItem::SetMark(bool shown, bool set)
{
    mMarkShown = shown;
    mMarkSet = set;
}

void CListBoxItem::SetSize(CPointL const& size) { GetSheet().SetSize(size); }

// The order matters: the row's own size and the list's kept width are dropped first, since
// UpdateItemsSize() would otherwise work from the old widest row.
void CListBoxItem::Changed()
{
    InvalidateSize();
    if (CListBox* const list = GetListBox()) {
        list->InvalidateItemsWidth();
        list->UpdateItemsSize();
    }
    RedrawCell(false);
}

void CListBoxItem::SetText(CString const& text, bool)
{
    mText = Localised(text);
    Changed();
}

void CListBoxItem::SetIcon(CIconSet const& icon, bool)
{
    mIcon = std::make_unique<CIconSet>(icon);
    Changed();
}

void CListBoxItem::ClearIcon(bool)
{
    mIcon.reset();
    Changed();
}

void CListBoxItem::SetIconSpace(int space, bool)
{
    mIconSpace = space;
    Changed();
}

void CListBoxItem::SetIndent(int indent, bool)
{
    mIndent = indent;
    Changed();
}

CPointL CListBoxItem::CalculateSize(CPointL const&)
{
    CListBox* const list = GetListBox();
    int const height = list ? list->GetItemsHeight() : 0;
    if (IsSeparator())
        return CPointL(0, height);
    // Summed in 64 bits and saturated at the end, so a huge indent can't wrap. Indent 10, icon
    // room 16 and a text 50 wide give 10 + 18 + 52 + 2 = 82.
    std::int64_t width = mIndent;
    if (mIcon)
        width += std::int64_t(mIconSpace) + 2;
    // Without a port the text can't be measured and adds nothing.
    if (!mText.IsEmpty() && list && list->GetPort())
        width += std::int64_t(list->GetPort()->StringWidth(mText, list->GetFont(), 0)) + 2;
    width += 2;
    return CPointL(SaturateToInt32(width), height);
}

void CListBoxItem::DrawCell(int index, CRectL const& rect, CRectL const& frame, CRegion& remaining,
                            CRegion& frameRegion, CRegion&)
{
    CListBox* const list = GetListBox();
    CSystemPort* const port = list ? list->DrawingPort() : nullptr;
    if (port) {
        CDrawTools& tools = *CDrawTools::Get(true);
        // SetEnabled(true) can clear a separator's disabled bit, so the separator is tested as
        // well.
        bool const enabled = list->IsAble() && IsEnabled() && !IsSeparator();
        bool const active = list->IsActive();
        bool const highlighted = enabled && active && IsSelected();
        if (highlighted)
            port->FillRect(rect, tools.Brush_3DHighlight());
        else
            list->EraseSheetCell(index, remaining, rect);
        int const mid = rect.top + (rect.bottom - rect.top) / 2;
        if (IsSeparator()) {
            port->FillRect(CRectL(rect.left, mid, rect.right, mid + 1), tools.Brush_DimBorder());
        } else {
            // With left 0, indent 10 and icon room 16, the icon is plotted at 12 and the text
            // starts at 30; a shown mark moves both 11 to the right.
            int x = rect.left + mIndent;
            if (mMarkShown) {
                port->FillRect(CRectL(rect.left + 1, mid - 4, rect.left + 9, mid + 4), tools.Brush_3DLight());
                if (mMarkSet)
                    port->FillRect(CRectL(rect.left + 3, mid - 2, rect.left + 7, mid + 2), tools.Brush_3DDark());
                x = rect.left + 11 + mIndent;
            }
            if (mIcon) {
                port->Plot(mIcon->State(enabled, active, highlighted, false), CPointL(x + 2, mid), 0.0, 0.5, &RoundF);
                x = x + 2 + mIconSpace;
            }
            if (!mText.IsEmpty()) {
                // A copy takes the colour, as the list's font serves all its rows.
                CFont font = list->GetFont();
                font.SetForeground(highlighted ? tools.Color_ButtonText() : tools.Color_3DTextNormal());
                port->DrawString(mText, CPointL(x + 2, mid), font, kAlign_Left, kTextPos_Middle,
                                 enabled && active ? 1u : 3u);
            }
        }
    }
    // Done without a port too. The cell leaves the remaining region only now, because
    // EraseSheetCell() above still needs it there.
    CRegion::UnionF(frameRegion, CRegion(frame), frameRegion);
    CRegion::DifferenceF(remaining, CRegion(rect), remaining);
}

} // namespace Dravon
