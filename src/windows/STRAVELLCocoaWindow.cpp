/*
 * Settles whether a framework window may become key or main. A verdict common to windows and
 * panels answers first, and the rule of the window's own kind is asked only when that verdict is
 * empty.
 */
#include "windows/STRAVELLCocoaWindow.h"

#include "core/CApplication.h"
#include "plat/ui/Application.h"

namespace Dravon {

std::optional<bool> KeyOrMainVerdict(plat::ui::Window const& window, bool force)
{
    if (!CApplication::Get() && !window.childWindows().empty())
        return false;
    // The force is tested before the modal window, so a forced window may become key even while an
    // unrelated window runs modally.
    if (force)
        return true;
    plat::ui::Window const* const modal = plat::ui::Application::shared().modalWindow();
    if (modal && modal != &window && modal != window.parentWindow())
        return false;
    return std::nullopt;
}

bool STRAVELLCocoaWindow::canBecomeKeyWindow() const
{
    if (std::optional<bool> const verdict = KeyOrMainVerdict(*this, fForceKeyWindow))
        return *verdict;
    return (styleMask() & plat::ui::kWindowStyleTitled) == 0 || Window::canBecomeKeyWindow();
}

bool STRAVELLCocoaWindow::canBecomeMainWindow() const
{
    if (std::optional<bool> const verdict = KeyOrMainVerdict(*this, false))
        return *verdict;
    return Window::canBecomeMainWindow();
}

} // namespace Dravon
