/*
 * Holds the state of one combo box line and paints it, both inside the closed box and as a row of
 * the open list. Constructors and setters pass flags and text through the same two helpers, so the
 * divider rule and the localisation hold however an item is filled. Each setter stores its value
 * first and then reports to the owner, which looks the item up by position. Drawing changes
 * nothing in the item: it works out the state from the view it is shown in, then paints
 * background, divider or icon, and text in that order.
 */
#include "controls/CComboItem.h"

#include <cstdint>

#include "controls/CComboBox.h"
#include "core/NumericUtilities.h"
#include "graphics/CBrush.h"
#include "graphics/CDrawTools.h"
#include "graphics/CRegion.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/CSystemPort.h"
#include "layout/LayoutSum.h"
#include "views/CView.h"

namespace Dravon {

namespace {

// Between the left edge (or the icon) and what follows.
constexpr int kPad = 2;

// A divider is always disabled.
unsigned int Checked(unsigned int flags)
{
    // A divider given as 0x2 comes back as 0x3; flags without the divider bit come back unchanged.
    return (flags & CComboItem::kDivider) ? flags | CComboItem::kDisabled : flags;
}

CString Localised(CString const& text)
{
    // ConvertYarlet works in place, so the caller's constant string is copied first.
    CString converted(text);
    converted.ConvertYarlet();
    return converted;
}

} // namespace

CComboItem::CComboItem(CComboBox* owner, unsigned int flags, void* userData)
    : mOwner(owner)
    , mFlags(Checked(flags))
    , mUserData(userData)
{
}

CComboItem::CComboItem(CComboBox* owner, CString const& text, unsigned int flags, int indent, void* userData)
    : mOwner(owner)
    , mFlags(Checked(flags))
    , mText(Localised(text))
    , mIndent(indent)
    , mUserData(userData)
{
}

CComboItem::CComboItem(CComboBox* owner, CString const& text, CIconSet const& icon, unsigned int flags, int indent,
                       int iconSpace, void* userData)
    : mOwner(owner)
    , mFlags(Checked(flags))
    , mText(Localised(text))
    , mIcon(std::make_unique<CIconSet>(icon))
    , mIndent(indent)
    , mIconSpace(iconSpace < 1 ? icon.Width() : iconSpace)
    , mUserData(userData)
{
}

CComboItem::~CComboItem() = default;

void CComboItem::Changed(bool redraw)
{
    // Without an owner only the item's own value changes. The position is looked up at each call,
    // so the item need not track its place in the box.
    if (mOwner)
        mOwner->UpdateItem(mOwner->ItemToPosition(this), redraw);
}

void CComboItem::SetText(CString const& text, bool redraw)
{
    mText = Localised(text);
    Changed(redraw);
}

void CComboItem::SetEnabled(bool enabled, bool redraw)
{
    // Enabling a divider has no lasting effect: 0x3 loses the disabled bit to become 0x2, and
    // Checked makes it 0x3 again.
    mFlags = Checked(enabled ? mFlags & ~kDisabled : mFlags | kDisabled);
    Changed(redraw);
}

void CComboItem::SetIcon(CIconSet const& icon, bool redraw)
{
    // The icon space is left as it was, so the text of a row keeps its column when the icon set is
    // replaced.
    mIcon = std::make_unique<CIconSet>(icon);
    Changed(redraw);
}

void CComboItem::SetIconSpace(int space, bool redraw)
{
    mIconSpace = space;
    Changed(redraw);
}

void CComboItem::SetIndent(int indent, bool redraw)
{
    mIndent = indent;
    Changed(redraw);
}

void CComboItem::Draw(CComboBox const& box, CSystemPort& port, CRectL const& rect, CRegion const& region,
                      CBrush const& brush, CView const* list, bool selected, bool rollover) const
{
    CDrawTools* const tools = CDrawTools::Get(true);
    if (tools == nullptr)
        return;
    // A row takes its able and active state from the list, the closed box from the box itself.
    CView const& view = list ? *list : static_cast<CView const&>(box);
    bool const enabled = view.IsAble() && IsSelectable();
    bool const live = enabled && view.IsActive();
    // The selection colour needs a live view and a selectable item; otherwise the row falls
    // through to the rollover colour or the plain brush.
    bool const shownSelected = selected && live;

    CSaveGraphicsPort const save(&port);
    // Limits painting to the part of the item that lies in the region still to be drawn, so long
    // text or a wide icon cannot spill into neighbours.
    port.SetClipRegion(CRegion(region, CRegion(rect), &CRegion::IntersectF));
    if (shownSelected)
        port.FillRect(rect, tools->Brush_3DSelect());
    else if (rollover)
        port.FillRect(rect, CBrush(tools->Color_ComboItemRollover(), kDrawMode_Normal));
    else
        port.FillRect(rect, brush);

    int const middle = rect.top + (rect.bottom - rect.top) / 2;
    if (IsDivider()) {
        port.FillRect(CRectL(rect.left, middle, rect.right, middle + 1), tools->Brush_DimBorder());
        return;
    }

    // Summed in 64 bits so that a large indent plus a large icon space cannot overflow an int on
    // the way.
    std::int64_t x = rect.left;
    if (list) {
        x += mIndent;
        if (mIcon) {
            CIcon const icon = mIcon->State(enabled, view.IsActive(), shownSelected, false);
            int const rowHeight = rect.bottom - rect.top;
            int const iconLeft = LayoutSum(x, kPad);
            // An icon taller than its row is shrunk in proportion: 32 by 32 in a row of 16 gets a
            // width of 32 * 16 / 32 = 16. The test for a height above 0 protects the division,
            // since a reversed rectangle has a negative row height that even 0 exceeds.
            if (mIcon->Height() > rowHeight && mIcon->Height() > 0) {
                std::int64_t const width = std::int64_t(mIcon->Width()) * rowHeight / mIcon->Height();
                port.Plot(icon, CRectL(iconLeft, rect.top, LayoutSum(iconLeft, width), rect.bottom));
            } else {
                port.Plot(icon, CPointL(iconLeft, middle), 0.0, 0.5, &RoundF);
            }
            // The full icon space is added even when the icon was shrunk, so rows with equal
            // indent and icon space start their text in the same column.
            x += kPad + std::int64_t(mIconSpace);
        }
    }

    if (mText.IsEmpty())
        return;
    int const textLeft = LayoutSum(x, kPad);
    if (textLeft >= rect.right)
        return;
    // Trimming changes the string, so it is done on a copy and the item keeps its whole text for a
    // wider rectangle.
    CString text(mText);
    CFont font = box.GetFont();
    port.TrimStringToFit(text, font, rect.right - textLeft, kTrim_End, 0);
    unsigned int flags = 0;
    if (!live)
        flags = kText_Disabled;
    else
        font.SetForeground(shownSelected ? tools->Color_3DTextInvert()
                                         : list ? CColor(0x000000) : tools->Color_ButtonText());
    port.DrawString(text, CRectL(textLeft, rect.top, rect.right, rect.bottom), font, kAlign_Left, kAlign_Center,
                    flags);
}

} // namespace Dravon
