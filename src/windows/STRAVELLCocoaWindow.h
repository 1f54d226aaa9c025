#pragma once

#include "plat/ui/Window.h"

namespace Dravon {

// The platform window class of framework windows that are not panels. It
// may be forced to become the key window, as a window is when it is
// selected (CWindow::Select).
class STRAVELLCocoaWindow : public plat::ui::Window {
public:
    STRAVELLCocoaWindow(plat::ui::Rect contentRect, unsigned int styleMask, int backing, bool defer)
        : Window(contentRect, styleMask, backing, defer)
    {
    }

    void forceKeyWindow(bool force) { fForceKeyWindow = force; }
    bool canBecomeKeyWindow() const override { return fForceKeyWindow || Window::canBecomeKeyWindow(); }

private:
    bool fForceKeyWindow = false;
};

} // namespace Dravon
