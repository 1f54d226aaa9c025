#pragma once

#include "graphics/CScreenPort.h"

namespace plat::ui {
class Window;
}

namespace Dravon {

// The port of a window's content: its bounds are the frame of the platform
// window's content view, and its top left lies at the top left of the
// window's content on the screen. The class that owns the window supplies
// it (GetOSWindow) and the platform context of each draw cycle (GetOSPort).
class CWindowPort : public CScreenPort {
public:
    // The top left of the window's content in screen coordinates; without a
    // window, that of the empty platform rectangle.
    CPointL GetGlobalOrigin() const override;
    // (0, 0, width, height) of the content view's frame, truncated toward
    // zero; all 0 without a content view.
    void GetPortBounds(CRectL& bounds) const override;
    // The content view's frame as (x, y, x + width, y + height), each
    // truncated toward zero; all 0 without a content view.
    void GetDrawBounds(CRectL& bounds) const override;

    virtual plat::ui::Window* GetOSWindow() const = 0;
    // The region of GetDrawBounds.
    virtual void GetVisibleRegion(CRegion& region) const;
    // The part of `rect` that scrolling it by (dx, dy) exposes: what the
    // moved rectangle no longer covers. No pixels move.
    virtual void Scroll(CRectL const& rect, int dx, int dy, CRegion& exposed);
    // Moves the window's pixels of `rect` (drawing coordinates) by
    // (dx, dy), within the rectangle. The origin and clip are kept.
    virtual void ScrollWindow(CRectL const& rect, int dx, int dy);
};

} // namespace Dravon
