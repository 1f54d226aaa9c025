// This file implements part of the test-control surface.
#define PLAT_TESTING 1

#include "plat/ui/DesktopOverlay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "plat/gfx/ColorSpace.h"
#include "plat/gfx/PixelFormat.h"
#include "plat/testing/DesktopOverlay.h"
#include "plat/ui/Screen.h"

namespace plat::ui {

namespace {

// Members are destroyed in reverse order: the context goes before the raster it draws on, and the
// raster before the pixels it was created over.
struct Overlay {
    Rect frame;
    std::vector<std::uint8_t> pixels;
    gfx::Ref<gfx::BitmapContext> raster;
    gfx::Ref<gfx::GraphicsContext> context;
};

Overlay* gOverlay = nullptr;

} // namespace

gfx::GraphicsContext* DesktopOverlay::context() { return gOverlay ? gOverlay->context.Get() : nullptr; }

Rect DesktopOverlay::frame() { return gOverlay ? gOverlay->frame : Rect {}; }

} // namespace plat::ui

namespace plat::testing {

ScopedDesktopOverlay::ScopedDesktopOverlay()
{
    using namespace ui;
    // Drops a standing overlay first, so the early returns below leave none at all.
    delete gOverlay;
    gOverlay = nullptr;
    std::vector<Screen> const screens = Screen::screens();
    if (screens.empty())
        return;
    // Grows a box around all screens: 1440 by 900 at (0, 0) and 1000 by 800 at (1440, -100) give
    // left 0, bottom -100, right 2440, top 900, hence a frame of 2440 by 1000.
    double left = screens[0].frame.origin.x, bottom = screens[0].frame.origin.y;
    double right = left + screens[0].frame.width, top = bottom + screens[0].frame.height;
    for (Screen const& screen : screens) {
        left = std::min(left, screen.frame.origin.x);
        bottom = std::min(bottom, screen.frame.origin.y);
        right = std::max(right, screen.frame.origin.x + screen.frame.width);
        top = std::max(top, screen.frame.origin.y + screen.frame.height);
    }
    auto overlay = std::make_unique<Overlay>();
    overlay->frame = { { left, bottom }, right - left, top - bottom };
    // Rounded up so that a fractional edge still has pixels.
    std::size_t const width = static_cast<std::size_t>(std::ceil(right - left));
    std::size_t const height = static_cast<std::size_t>(std::ceil(top - bottom));
    // Four zero bytes a pixel, so the overlay starts fully transparent.
    overlay->pixels.assign(width * height * 4, 0);
    gfx::Ref<gfx::ColorSpace> const space = gfx::ColorSpace::CreateDeviceRGB();
    overlay->raster = gfx::BitmapContext::Create(overlay->pixels.data(), width, height, 8, width * 4, space.Get(),
                                                 gfx::kImageAlphaPremultipliedFirst | gfx::kBitmapByteOrder32Host);
    // The unique_ptr still owns everything here; gOverlay is set only once the overlay is
    // complete.
    if (!overlay->raster)
        return;
    // Turns y over within the raster: at height 1000, a y of 30 lands at 970.
    overlay->raster->TranslateCTM(0, static_cast<double>(height));
    overlay->raster->ScaleCTM(1, -1);
    overlay->context = gfx::GraphicsContext::Create(overlay->raster.Get(), true);
    gOverlay = overlay.release();
}

ScopedDesktopOverlay::~ScopedDesktopOverlay()
{
    delete ui::gOverlay;
    ui::gOverlay = nullptr;
}

gfx::BitmapContext* ScopedDesktopOverlay::raster() { return ui::gOverlay ? ui::gOverlay->raster.Get() : nullptr; }

} // namespace plat::testing
