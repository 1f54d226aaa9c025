#pragma once

#include <optional>

#include "plat/ui/Window.h"

namespace Dravon {

class CWindow;
struct THandlerInfo;

// The delegate of a framework window's platform window: it leads from the
// platform window back to its CWindow (not owned; cleared before the window
// goes) and turns the platform window's notifications into the window's
// calls: resizes and moves announced (and the colour space matched to the
// monitor after them), popups closed and the running tracker aborted when
// the window moves, resizes or stops being key or main, the close box asked
// and told, the dock's collapse and expansion.
//
// Zooming alternates between the default frame the platform proposes and
// the frame the window had before; each delegate remembers its own window's
// (the first zoom of a window already at its default size goes to the
// default frame shrunk to 80 %, centred).
class STRAVELLCocoaWindowDelegate : public plat::ui::WindowDelegate {
public:
    explicit STRAVELLCocoaWindowDelegate(CWindow* window) : mWindow(window) {}

    CWindow* getDravonWindow() const { return mWindow; }
    void init(CWindow* window) { mWindow = window; }

    bool windowShouldZoom(plat::ui::Window& window, plat::ui::Rect toFrame) override;
    plat::ui::Rect windowWillUseStandardFrame(plat::ui::Window& window, plat::ui::Rect defaultFrame) override;
    plat::gfx::Size windowWillResize(plat::ui::Window& window, plat::gfx::Size proposed) override;
    void windowDidResize(plat::ui::Window& window) override;
    void windowWillMove(plat::ui::Window& window) override;
    void windowDidMove(plat::ui::Window& window) override;
    void windowDidBecomeKey(plat::ui::Window& window) override;
    void windowDidResignKey(plat::ui::Window& window) override;
    void windowDidResignMain(plat::ui::Window& window) override;
    bool windowShouldClose(plat::ui::Window& window) override;
    void windowWillClose(plat::ui::Window& window) override;
    void windowDidMiniaturize(plat::ui::Window& window) override;
    void windowDidDeminiaturize(plat::ui::Window& window) override;

private:
    // The window's colour space follows the monitor that holds most of it.
    void UpdateColorSpace(plat::ui::Window& window);
    // The window's handler with the application's current event.
    void Tell(int (CWindow::*handler)(THandlerInfo&));

    CWindow* mWindow;
    std::optional<plat::ui::Rect> mStandardFrame;
};

} // namespace Dravon
