// Drawing on the desktop: none unless a test asks for it; then one clear
// raster over all the screens, drawn in points from its top left.
#include <gtest/gtest.h>

#include "plat/testing/DesktopOverlay.h"
#include "plat/testing/Graphics.h"
#include "plat/testing/Screens.h"
#include "plat/ui/DesktopOverlay.h"

namespace {

using namespace plat::ui;

TEST(DesktopOverlay, OnlyWhileATestAsksForItAndOverAllTheScreens)
{
    EXPECT_EQ(DesktopOverlay::context(), nullptr);
    EXPECT_EQ(DesktopOverlay::frame(), Rect {});
    plat::testing::ScreenConfiguration const screens(
        { Screen { { { 0, 0 }, 300, 200 }, { { 0, 0 }, 300, 180 }, 1.0, 1 },
          Screen { { { -100, 150 }, 100, 100 }, { { -100, 150 }, 100, 100 }, 1.0, 2 } });
    {
        plat::testing::ScopedDesktopOverlay const overlay;
        ASSERT_NE(DesktopOverlay::context(), nullptr);
        EXPECT_TRUE(DesktopOverlay::context()->IsFlipped());
        EXPECT_EQ(DesktopOverlay::frame(), (Rect { { -100, 0 }, 400, 250 }));
        plat::gfx::BitmapContext& raster = *plat::testing::ScopedDesktopOverlay::raster();
        EXPECT_EQ(plat::testing::PixelAt(raster, 5, 5), 0u) << "clear";
        plat::gfx::Context& context = *DesktopOverlay::context()->GraphicsPort();
        context.SetRGBFillColor(0, 0, 1, 1);
        context.FillRect({ { 1, 2 }, 1, 1 });
        // The top left of the second screen, which stands out above the
        // first, is the overlay's.
        EXPECT_EQ(plat::testing::PixelAt(raster, 1, 2), 0xFF0000FFu);
        EXPECT_EQ(plat::testing::PixelAt(raster, 1, 247), 0u);
    }
    EXPECT_EQ(DesktopOverlay::context(), nullptr);
}

} // namespace
