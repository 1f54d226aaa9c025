#pragma once

#include <optional>

#include "plat/ui/Window.h"

namespace Dravon {

// The platform window class of framework windows that are not panels. It
// may be forced to become the key window, as a window is when it is
// selected (CWindow::Select), and unlike a plain platform window it may
// become key without a title bar.
//
// Neither it nor a panel (STRAVELLCocoaPanel) becomes key or main while
// another window runs modally (unless that window is it or its parent),
// nor, in a plug-in (no application object), while it has child windows.
class STRAVELLCocoaWindow : public plat::ui::Window {
public:
    STRAVELLCocoaWindow(plat::ui::Rect contentRect, unsigned int styleMask) : Window(contentRect, styleMask) {}

    void forceKeyWindow(bool force) { fForceKeyWindow = force; }
    bool canBecomeKeyWindow() const override;
    bool canBecomeMainWindow() const override;

private:
    bool fForceKeyWindow = false;
};

// What a framework window's platform window answers, window and panel
// alike, before its own kind decides: false in a plug-in while it has child
// windows, true when forced (`force`: asked whether it may become key),
// false while another window runs modally; none: its kind decides.
std::optional<bool> KeyOrMainVerdict(plat::ui::Window const& window, bool force);

} // namespace Dravon
