/*
 * Plots one icon for a flyout arrow, with the control size picking the icon set and the button
 * state picking the icon within it. Both are read at draw time, so a changed state or bounds shows
 * at the next Draw.
 */
#include "graphics/CFlyoutGraphic.h"

#include "graphics/CDrawTools.h"
#include "graphics/CIconSet.h"
#include "graphics/CSystemPort.h"

namespace Dravon {

CFlyoutGraphic::CFlyoutGraphic(EButtonState state, EControlSize size) : mState(state), mSize(size) {}

CFlyoutGraphic::CFlyoutGraphic(CRectL const& bounds, EButtonState state, EControlSize size)
    : mBounds(bounds), mState(state), mSize(size)
{
}

// A graphic built as small keeps using the small set after taking the bounds and state of a larger
// one.
CFlyoutGraphic& CFlyoutGraphic::operator=(CFlyoutGraphic const& other)
{
    mBounds = other.mBounds;
    mState = other.mState;
    return *this;
}

CFlyoutGraphic::~CFlyoutGraphic() = default;

void CFlyoutGraphic::Draw(CSystemPort& port) const
{
    CDrawTools& tools = *CDrawTools::Get(true);
    CIconSet const& set = mSize == kControlSize_Small ? tools.IconSet_IconTabFlyout() : tools.IconSet_Flyout();
    port.Plot(set.ButtonState(mState), mBounds);
}

int CFlyoutGraphic::DefaultWidth(EControlSize size) { return size == kControlSize_Small ? 14 : 18; }

int CFlyoutGraphic::DefaultHeight(EControlSize size) { return size == kControlSize_Small ? 7 : 13; }

} // namespace Dravon
