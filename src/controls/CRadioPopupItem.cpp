#include "controls/CRadioPopupItem.h"

#include "controls/CRadioPopup.h"
#include "graphics/CIconSet.h"

namespace Dravon {

namespace {

CFlags<unsigned int> Normalized(CFlags<unsigned int> flags)
{
    unsigned int value = flags.Get();
    if (value & CRadioPopupItem::kItem_Divider)
        value |= CRadioPopupItem::kItem_Disabled;
    return value;
}

CString Translated(CString text)
{
    text.ConvertYarlet();
    return text;
}

} // namespace

CRadioPopupItem::CRadioPopupItem(CRadioPopup& owner, CString const& text, CFlags<unsigned int> flags, int indent,
                                 void* userData)
    : mOwner(owner), mFlags(Normalized(flags)), mText(Translated(text)), mIndent(indent), mIconSpace(0),
      mUserData(userData)
{
}

CRadioPopupItem::CRadioPopupItem(CRadioPopup& owner, CString const& text, CIconSet const& icon,
                                 CFlags<unsigned int> flags, int indent, int iconSpace, void* userData)
    : mOwner(owner), mFlags(Normalized(flags)), mText(Translated(text)), mIcon(std::make_unique<CIconSet>(icon)),
      mIndent(indent), mIconSpace(iconSpace < 1 ? mIcon->Width() : iconSpace), mUserData(userData)
{
}

CRadioPopupItem::CRadioPopupItem(CRadioPopup& owner, CFlags<unsigned int> flags, void* userData)
    : mOwner(owner), mFlags(Normalized(flags)), mIndent(0), mIconSpace(0), mUserData(userData)
{
}

CRadioPopupItem::~CRadioPopupItem() = default;

void CRadioPopupItem::Update(bool redraw) { mOwner.UpdateItem(mOwner.ItemToPosition(this), redraw); }

void CRadioPopupItem::SetText(CString const& text, bool redraw)
{
    mText = Translated(text);
    Update(redraw);
}

void CRadioPopupItem::SetEnabled(bool enabled, bool redraw)
{
    unsigned int const value = mFlags.Get();
    mFlags = enabled ? (value & ~kItem_Disabled) : (value | kItem_Disabled);
    Update(redraw);
}

void CRadioPopupItem::SetIcon(CIconSet const& icon, bool redraw)
{
    mIcon = std::make_unique<CIconSet>(icon);
    Update(redraw);
}

void CRadioPopupItem::SetIconSpace(int space, bool redraw)
{
    mIconSpace = space;
    Update(redraw);
}

void CRadioPopupItem::SetIndent(int indent, bool redraw)
{
    mIndent = indent;
    Update(redraw);
}

} // namespace Dravon
