#pragma once

#include "plat/gfx/GraphicsContext.h"
#include "plat/ui/Rect.h"

namespace plat::ui {

// Drawing straight on the desktop, over every window: the window server's
// overlay of all the screens (the union of their frames), clear where
// nothing is drawn, composited over the windows. A system that lets no
// program draw on its desktop has none; the stand-in has one only while a
// test asks for it (plat/testing/DesktopOverlay.h).
class DesktopOverlay {
public:
    // A context over the overlay, flipped by its owner: user space is in
    // points from the top left of the overlay's frame, y down. Null when
    // there is no overlay.
    static gfx::GraphicsContext* context();
    // The overlay's place on the screen (origin at the bottom left of the
    // primary screen, y up); empty when there is none.
    static Rect frame();
};

} // namespace plat::ui
