#pragma once

#include "plat/ui/Window.h"

namespace Dravon {

// The platform window class of framework windows that are panels (alerts,
// modal windows, floaters, utility windows, popups). It may be forced to
// become the key window, as a window is when it is selected
// (CWindow::Select).
class STRAVELLCocoaPanel : public plat::ui::Panel {
public:
    STRAVELLCocoaPanel(plat::ui::Rect contentRect, unsigned int styleMask, int backing, bool defer)
        : Panel(contentRect, styleMask, backing, defer)
    {
    }

    void forceKeyWindow(bool force) { fForceKeyWindow = force; }
    bool canBecomeKeyWindow() const override { return fForceKeyWindow || Panel::canBecomeKeyWindow(); }

private:
    bool fForceKeyWindow = false;
};

} // namespace Dravon
