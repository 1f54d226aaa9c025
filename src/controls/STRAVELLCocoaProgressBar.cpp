#include "controls/STRAVELLCocoaProgressBar.h"

#include "controls/CSystemProgress.h"

namespace Dravon {

void STRAVELLCocoaProgressBar::initProgress(CWindow* window, CSystemProgress* progress)
{
    fWindow = window;
    fDravonProgress = progress;
}

void STRAVELLCocoaProgressBar::drawRect(plat::ui::Rect dirty)
{
    if (!fDravonProgress || !window() || !fDravonProgress->DrawNative(doubleValue()))
        plat::ui::ProgressIndicator::drawRect(dirty);
}

} // namespace Dravon
