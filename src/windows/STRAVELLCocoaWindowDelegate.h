#pragma once

#include "plat/ui/Window.h"

namespace Dravon {

class CWindow;

// The delegate of a framework window's platform window: it leads from the
// platform window back to its CWindow (not owned; cleared before the
// window goes).
class STRAVELLCocoaWindowDelegate : public plat::ui::WindowDelegate {
public:
    explicit STRAVELLCocoaWindowDelegate(CWindow* window) : mWindow(window) {}

    CWindow* getDravonWindow() const { return mWindow; }
    void init(CWindow* window) { mWindow = window; }

private:
    CWindow* mWindow;
};

} // namespace Dravon
