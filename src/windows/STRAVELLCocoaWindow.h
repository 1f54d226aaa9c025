#pragma once

#include "plat/ui/Window.h"

namespace Dravon {

// The platform window class of framework windows that are not panels. It
// may be forced to become the key window, as a window is when it is
// selected (CWindow::Select), and unlike a plain platform window it may
// become key without a title bar.
class STRAVELLCocoaWindow : public plat::ui::Window {
public:
    STRAVELLCocoaWindow(plat::ui::Rect contentRect, unsigned int styleMask) : Window(contentRect, styleMask) {}

    void forceKeyWindow(bool force) { fForceKeyWindow = force; }
    bool canBecomeKeyWindow() const override
    {
        return fForceKeyWindow || (styleMask() & plat::ui::kWindowStyleTitled) == 0 || Window::canBecomeKeyWindow();
    }

private:
    bool fForceKeyWindow = false;
};

} // namespace Dravon
