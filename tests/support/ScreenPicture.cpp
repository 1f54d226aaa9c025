/*
 * Composites window rasters into one ARGB picture in software. The picture starts as plain opaque
 * desktop; each visible window's pixels are blended on it in list order, then the desktop overlay,
 * if there is one, goes over the result. WindowPicture makes a single window redraw, then takes
 * the same path with that window alone. Positions are brought into screen coordinates and then
 * made relative to the requested area.
 */
#include "support/ScreenPicture.h"

#include <cmath>
#include <cstring>

#include "core/PlatformGeometry.h"
#include "plat/testing/DesktopOverlay.h"
#include "plat/testing/Graphics.h"
#include "plat/ui/DesktopOverlay.h"
#include "plat/ui/View.h"
#include "plat/ui/Window.h"
#include "windows/CWindow.h"

namespace Dravon::test {

namespace {

constexpr std::uint32_t kDesktop = 0xFF808080;

// Premultiplied `over` composited on `under` with the extra alpha.
std::uint32_t Over(std::uint32_t over, std::uint32_t under, double alpha)
{
    // The colour in `over` already contains its own alpha, so only the extra alpha scales it,
    // while both together fade what lies under. For 0x80800000 on 0xFF808080 at alpha 1, red is
    // 128 + 128 * 0.498 = 192 and green 64, giving 0xFFC04040.
    double const a = double(over >> 24) / 255.0 * alpha;
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        double const top = double((over >> shift) & 0xFF) * alpha;
        double const bottom = double((under >> shift) & 0xFF);
        result |= std::uint32_t(std::lround(top + bottom * (1.0 - a))) << shift;
    }
    return result;
}

} // namespace

ArgbRaster ScreenPicture(std::vector<plat::ui::Window const*> const& windows, CRectL const& area)
{
    ArgbRaster picture {area.Width(), area.Height(), {}};
    picture.pixels.assign(std::size_t(picture.width) * std::size_t(picture.height), kDesktop);
    for (plat::ui::Window const* const window : windows) {
        plat::ui::View const* const view = window->contentView();
        if (!window->isVisible() || !view || !view->pixels())
            continue;
        CRectL const place = TranslateScreenCGtoCRect(window->contentRect());
        // The width comes from the row stride at 4 bytes a pixel; a zero stride leaves the height
        // 0 and nothing is drawn.
        int const width = int(view->bytesPerRow() / 4);
        int const height = width ? int(view->backing()->RasterHeight()) : 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int const px = place.left + x - area.left, py = place.top + y - area.top;
                // Windows may reach past the area: with place.left 100 and area.left 110, columns
                // 0 to 9 land at -10 to -1 and are skipped.
                if (px < 0 || py < 0 || px >= picture.width || py >= picture.height)
                    continue;
                // The raster holds native premultiplied words.
                std::uint32_t word;
                std::memcpy(&word, view->pixels() + std::size_t(y) * view->bytesPerRow() + std::size_t(x) * 4, 4);
                std::uint32_t& under = picture.pixels[std::size_t(py) * std::size_t(picture.width) + std::size_t(px)];
                under = Over(word, under, window->alphaValue());
            }
        }
    }
    // What was drawn on the desktop itself lies over every window.
    if (plat::gfx::BitmapContext const* const overlay = plat::testing::ScopedDesktopOverlay::raster()) {
        CRectL const place = TranslateScreenCGtoCRect(plat::ui::DesktopOverlay::frame());
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                std::uint32_t& under = picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)];
                under = Over(plat::testing::PixelAt(*overlay, x + area.left - place.left, y + area.top - place.top),
                             under, 1.0);
            }
        }
    }
    return picture;
}

ArgbRaster WindowPicture(CWindow& window, int border)
{
    CRectL frame;
    window.GetDesktopBounds(frame);
    // Invalidation comes first so that displayIfNeeded has the whole window to draw before its
    // raster is read.
    window.InvalidateAll();
    window.GetOSContentView()->displayIfNeeded();
    return ScreenPicture({window.GetOSWindow()},
                         CRectL(frame.left - border, frame.top - border, frame.right + border, frame.bottom + border));
}

} // namespace Dravon::test
