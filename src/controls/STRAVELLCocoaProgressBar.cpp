/*
 * Defers to the bound progress bar for where presses land and how the value is painted.
 */
#include "controls/STRAVELLCocoaProgressBar.h"

#include "controls/CSystemProgress.h"
#include "controls/NativeSeenPart.h"

namespace Dravon {

void STRAVELLCocoaProgressBar::initProgress(CWindow* window, CSystemProgress* progress)
{
    fWindow = window;
    fDravonProgress = progress;
}

plat::ui::Responder* STRAVELLCocoaProgressBar::hitTest(plat::ui::Point local)
{
    return IsSeenAt(fDravonProgress, *this, local) ? plat::ui::ProgressIndicator::hitTest(local) : nullptr;
}

void STRAVELLCocoaProgressBar::drawRect(plat::ui::Rect dirty)
{
    // A false result from DrawNative also brings in the platform's drawing, so the indicator does
    // not stay blank.
    if (!fDravonProgress || !window() || !fDravonProgress->DrawNative(doubleValue()))
        plat::ui::ProgressIndicator::drawRect(dirty);
}

} // namespace Dravon
