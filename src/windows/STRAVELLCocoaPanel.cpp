/*
 * Decides whether a panel may become key or main: KeyOrMainVerdict has the first word, and the
 * panel's own rules apply only when it returns nothing.
 */
#include "windows/STRAVELLCocoaPanel.h"

#include "windows/CWindow.h"
#include "windows/STRAVELLCocoaWindow.h"
#include "windows/STRAVELLCocoaWindowDelegate.h"

namespace Dravon {

bool STRAVELLCocoaPanel::canBecomeKeyWindow() const
{
    if (std::optional<bool> const verdict = KeyOrMainVerdict(*this, fForceKeyWindow))
        return *verdict;
    // An untitled, non-floating panel may become key whatever the base class says.
    bool const untitled = (styleMask() & plat::ui::kWindowStyleTitled) == 0;
    return (!isFloatingPanel() && untitled) || Panel::canBecomeKeyWindow();
}

bool STRAVELLCocoaPanel::canBecomeMainWindow() const
{
    if (std::optional<bool> const verdict = KeyOrMainVerdict(*this, false))
        return *verdict;
    // A modal framework window makes its panel eligible as main; another delegate type falls
    // through.
    if (auto const* const adapter = dynamic_cast<STRAVELLCocoaWindowDelegate const*>(delegate()))
        if (CWindow const* const window = adapter->getDravonWindow(); window && window->IsModal())
            return true;
    return Panel::canBecomeMainWindow();
}

} // namespace Dravon
