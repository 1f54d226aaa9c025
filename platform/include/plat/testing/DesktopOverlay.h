#pragma once

#ifndef PLAT_TESTING
#error "plat/testing/ is the stand-in's test-control surface: only tests, the test host and tools include it"
#endif

#include "plat/gfx/BitmapContext.h"

namespace plat::testing {

// While one lives the desktop has an overlay (plat/ui/DesktopOverlay.h)
// over the screens there are when it is made, one pixel a point, clear.
class ScopedDesktopOverlay {
public:
    ScopedDesktopOverlay();
    ~ScopedDesktopOverlay();
    ScopedDesktopOverlay(ScopedDesktopOverlay const&) = delete;
    ScopedDesktopOverlay& operator=(ScopedDesktopOverlay const&) = delete;

    // The overlay's raster: premultiplied 32-bit words (gfx::kNativeARGB32Pre),
    // the first row at the top of the desktop.
    static gfx::BitmapContext* raster();
};

} // namespace plat::testing
