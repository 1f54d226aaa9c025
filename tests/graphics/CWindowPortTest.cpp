#include "graphics/CWindowPort.h"

#include <gtest/gtest.h>

#include "core/PlatformGeometry.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/PortFixture.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/testing/Graphics.h"
#include "plat/testing/Screens.h"
#include "plat/ui/Window.h"

namespace Dravon {
namespace {

using dravon_graphics_test::CanvasPort;

// The port of a window's content as a window class makes it: it keeps the
// context each draw cycle hands it, and starts over from origin (0, 0) and
// no clip with each.
class WindowPort : public CWindowPort {
public:
    explicit WindowPort(plat::ui::Window* window) : mWindow(window) {}
    plat::ui::Window* GetOSWindow() const override { return mWindow; }
    plat::gfx::GraphicsContext* GetOSPort() const override { return mContext.Get(); }
    void SetPortContext(plat::gfx::GraphicsContext* context, CRectL const& rect) override
    {
        CWindowPort::SetPortContext(context, rect);
        mContext = plat::gfx::Ref<plat::gfx::GraphicsContext>::RetainOf(context);
        InitOriginAndClip();
    }

private:
    plat::ui::Window* mWindow;
    plat::gfx::Ref<plat::gfx::GraphicsContext> mContext;
};

class CWindowPortTest : public plat_gfx_test::GraphicsTest {
protected:
    plat::testing::ScreenConfiguration mScreens {{{{{0, 0}, 1440, 900}, {{0, 0}, 1440, 878}, 1.0, 1}}};
};

TEST_F(CWindowPortTest, BoundsAreTheContentViewsFrame)
{
    plat::ui::Window window({{100, 200}, 400, 300}, "Window");
    WindowPort const port(&window);
    CRectL bounds;
    port.GetPortBounds(bounds);
    EXPECT_EQ(bounds, CRectL(0, 0, 400, 300));
    port.GetDrawBounds(bounds);
    EXPECT_EQ(bounds, CRectL(0, 0, 400, 300));
    CRegion visible;
    port.GetVisibleRegion(visible);
    EXPECT_EQ(visible.GetBounds(), CRectL(0, 0, 400, 300));
    // The content's top left on the screen, y down from the top of the
    // 900-high main screen: 900 - (200 + 300).
    EXPECT_EQ(port.GetGlobalOrigin(), CPointL(100, 400));
    port.GetGlobalBounds(bounds);
    EXPECT_EQ(bounds, CRectL(100, 400, 500, 700));
}

TEST_F(CWindowPortTest, WithoutAWindowOrAContentView)
{
    WindowPort const none(nullptr);
    CRectL bounds(1, 1, 2, 2);
    none.GetPortBounds(bounds);
    EXPECT_EQ(bounds, CRectL());
    none.GetDrawBounds(bounds);
    EXPECT_EQ(bounds, CRectL());
    CRectL const empty = TranslateScreenCGtoCRect(plat::ui::Rect());
    EXPECT_EQ(none.GetGlobalOrigin(), CPointL(empty.left, empty.top));

    plat::ui::Window window({{0, 0}, 50, 50}, "Bare");
    window.setContentView(nullptr);
    WindowPort const bare(&window);
    bare.GetPortBounds(bounds);
    EXPECT_EQ(bounds, CRectL());
}

// What scrolling a rectangle exposes: the strip the content leaves, on the
// side it moves away from; both together make an L.
TEST_F(CWindowPortTest, ScrollGivesTheExposedArea)
{
    struct Row {
        char const* name;
        int dx, dy;
        std::vector<CRectL> exposed; // the region's boxes
    } const rows[] = {
        {"down", 0, 10, {CRectL(0, 0, 100, 10)}},
        {"up", 0, -10, {CRectL(0, 90, 100, 100)}},
        {"right", 10, 0, {CRectL(0, 0, 10, 100)}},
        {"left", -10, 0, {CRectL(90, 0, 100, 100)}},
        {"down and right: the L along the top and left", 5, 5, {CRectL(0, 0, 100, 5), CRectL(0, 5, 5, 100)}},
        {"nowhere", 0, 0, {}},
        {"further than the rectangle", 0, 200, {CRectL(0, 0, 100, 100)}},
    };
    WindowPort port(nullptr);
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CRegion exposed(CRectL(7, 7, 8, 8));
        port.Scroll(CRectL(0, 0, 100, 100), row.dx, row.dy, exposed);
        CRegion expected;
        for (CRectL const& box : row.exposed)
            CRegion::UnionF(expected, CRegion(box), expected);
        EXPECT_TRUE(exposed.Equals(expected)) << exposed.GetBounds().left << " " << exposed.GetBounds().top;
    }
}

// The window's pixels move inside the rectangle, given in drawing
// coordinates; origin and clip stay as they were.
TEST_F(CWindowPortTest, ScrollWindowMovesTheContentViewsPixels)
{
    plat::ui::Window window({{0, 0}, 20, 20}, "Window");
    plat::ui::View& view = *window.contentView();
    plat::gfx::Context& backing = *view.backing();
    backing.TranslateCTM(0, 20);
    backing.ScaleCTM(1, -1);
    plat::gfx::Ref<plat::gfx::GraphicsContext> const context = plat::gfx::GraphicsContext::Create(&backing, true);
    WindowPort port(&window);
    port.SetPortContext(context.Get(), CRectL(0, 0, 20, 20));
    port.SetOrigin(CPointL(2, 3));
    port.ClipAll();
    port.FillRect(CRectL(2, 3, 6, 7), CBrush(CColor(0xFF0000), kDrawMode_Normal));
    CRegion clipBefore;
    port.GetClipRegion(clipBefore);

    port.ScrollWindow(CRectL(2, 3, 22, 23), 5, 1);

    auto red = [&](int x, int y) { return plat::testing::PixelAt(*view.backing(), x, y) == 0xFFFF0000u; };
    EXPECT_TRUE(red(5, 1));
    EXPECT_TRUE(red(8, 4));
    EXPECT_FALSE(red(9, 4));
    EXPECT_FALSE(red(8, 5));
    EXPECT_TRUE(red(0, 0)) << "what the scroll leaves behind keeps its pixels";
    EXPECT_EQ(port.GetOrigin(), CPointL(2, 3));
    CRegion clip;
    port.GetClipRegion(clip);
    EXPECT_TRUE(clip.Equals(clipBefore));
}

// A context borrowed for a scope goes back with it: the draw cycle that
// made it current may release it.
TEST_F(CWindowPortTest, ASavedPortGivesTheBorrowedContextBack)
{
    CanvasPort current(10, 10);
    plat::gfx::GraphicsContext::SetCurrent(current.osPort.Get());
    plat::ui::Window window({{0, 0}, 10, 10}, "Window");
    WindowPort port(&window);
    port.SetOrigin(CPointL(4, 4));
    {
        CSaveGraphicsPort const save(&port);
        EXPECT_EQ(port.GetOSPort(), current.osPort.Get());
        EXPECT_EQ(port.GetOrigin(), CPointL(4, 4));
    }
    EXPECT_EQ(port.GetOSPort(), nullptr);
    EXPECT_EQ(port.GetOrigin(), CPointL(4, 4));
    plat::gfx::GraphicsContext::SetCurrent(nullptr);
}

} // namespace
} // namespace Dravon
