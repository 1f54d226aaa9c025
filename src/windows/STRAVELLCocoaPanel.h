#pragma once

#include "plat/ui/Window.h"

namespace Dravon {

// The platform window class of framework windows that are panels (alerts,
// modal windows, floaters, utility windows, popups). It may be forced to
// become the key window, as a window is when it is selected
// (CWindow::Select), and unlike a plain panel it may become key without a
// title bar unless it floats, and main when its window is modal. The same
// refusals as a window's hold (STRAVELLCocoaWindow.h).
class STRAVELLCocoaPanel : public plat::ui::Panel {
public:
    STRAVELLCocoaPanel(plat::ui::Rect contentRect, unsigned int styleMask) : Panel(contentRect, styleMask) {}

    void forceKeyWindow(bool force) { fForceKeyWindow = force; }
    bool canBecomeKeyWindow() const override;
    bool canBecomeMainWindow() const override;

private:
    bool fForceKeyWindow = false;
};

} // namespace Dravon
