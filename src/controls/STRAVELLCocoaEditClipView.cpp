/*
 * Answers null for presses where the pane is covered, so nothing inside gets them.
 */
#include "controls/STRAVELLCocoaEditClipView.h"

#include "controls/NativeSeenPart.h"

namespace Dravon {

plat::ui::Responder* STRAVELLCocoaEditClipView::hitTest(plat::ui::Point local)
{
    return IsSeenAt(mPane, *this, local) ? Control::hitTest(local) : nullptr;
}

} // namespace Dravon
