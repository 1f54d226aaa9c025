#include <memory>

#include <gtest/gtest.h>

#include "core/CObjID.h"
#include "plat/testing/Screens.h"
#include "plat/testing/User.h"
#include "plat/ui/Button.h"
#include "plat/ui/Window.h"
#include "windows/CWindow.h"

namespace Dravon {
namespace {

// A modal window whose layout is one button that Escape presses to close it.
class ClosingWindow : public CWindow {
public:
    ClosingWindow() : CWindow(nullptr, CObjID(), "Test", true) {}

    int built = 0;
    int initialized = 0;

protected:
    void BuildFromLayout(char const*) override
    {
        ++built;
        auto& close = GetOSWindow()->add(std::make_unique<plat::ui::Button>(plat::ui::Rect {}, "Close"));
        close.setKeyEquivalent(u"\x1b");
        close.setAction([this](plat::ui::Control&) { SetClosing(true); });
        SetSizeIfZero(CPointL(200, 100));
    }
    void InitializeView() override { ++initialized; }
};

CRectL Bounds(CWindow const& window)
{
    CRectL bounds;
    window.GetDesktopBounds(bounds);
    return bounds;
}

TEST(CWindow, ScreenBoundsAreTheMainScreensWorkAreaFromTheTop)
{
    ClosingWindow window;
    CRectL bounds;
    window.GetScreenBounds(EMonitor(0), bounds);
    EXPECT_EQ(bounds, CRectL(0, 22, 1440, 900));

    // The window state places its default bounds on that area.
    CRectL defaults;
    CWindowState(EMonitor(0), CPointL(0, 0), CPointL(0, 0)).GetDefaultBounds(window, defaults);
    EXPECT_EQ(defaults, CRectL(2, 24, 3, 25));

    plat::ui::Screen const tall { { { 0, 0 }, 1000, 2000 }, { { 0, 40 }, 1000, 1900 }, 1.0, 3 };
    plat::testing::ScreenConfiguration const screens({ tall });
    window.GetScreenBounds(EMonitor(0), bounds);
    EXPECT_EQ(bounds, CRectL(0, 60, 1000, 1960));
}

TEST(CWindow, OpeningPlacesTheWindowByItsState)
{
    struct Case {
        char const* name;
        CWindowState state;
        CRectL bounds;
    };
    CWindowState withLast(EWindowState(1), CRectL(10, 30, 110, 130), CRectL(50, 60, 70, 80));
    CWindowState withUser(EWindowState(4), CRectL(10, 30, 110, 130), CRectL(50, 60, 250, 260));
    Case const cases[] = {
        // 200 x 100 from the layout, centred in 1436 x 874 less the slop.
        { "default: the size from the layout, centred", CWindowState(EMonitor(0), CPointL(0, 0), CPointL(-50, -50)),
          CRectL(620, 411, 820, 511) },
        { "a state: the last bounds", withLast, CRectL(10, 30, 110, 130) },
        { "state 4: the user's bounds", withUser, CRectL(50, 60, 250, 260) },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ClosingWindow window;
        window.SetWindowState(c.state);
        window.OpenFromResourceName("Test.lyxa");
        EXPECT_EQ(Bounds(window), c.bounds);
        EXPECT_TRUE(window.IsVisible());
        EXPECT_TRUE(window.GetOSWindow()->isKeyWindow());
        EXPECT_EQ(window.built, 1);
        EXPECT_EQ(window.initialized, 1);
    }
}

TEST(CWindow, ConfirmOnScreenBringsTheWindowBackIntoTheWorkArea)
{
    struct Case {
        char const* name;
        CRectL bounds;
        bool allowResize;
        CRectL result;
    };
    Case const cases[] = {
        { "inside stays", CRectL(100, 100, 300, 200), true, CRectL(100, 100, 300, 200) },
        { "past the right edge", CRectL(1400, 100, 1600, 200), true, CRectL(1240, 100, 1440, 200) },
        { "under the menu bar", CRectL(100, 0, 300, 100), true, CRectL(100, 22, 300, 122) },
        { "below the bottom", CRectL(100, 850, 300, 950), false, CRectL(100, 800, 300, 900) },
        { "too wide is made narrower", CRectL(-100, 100, 1600, 200), true, CRectL(0, 100, 1440, 200) },
        { "too wide without resizing starts at the left", CRectL(-100, 100, 1600, 200), false,
          CRectL(0, 100, 1700, 200) },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ClosingWindow window;
        window.OpenFromResourceName("Test.lyxa");
        window.Position(c.bounds);
        window.ConfirmOnScreen(c.allowResize);
        EXPECT_EQ(Bounds(window), c.result);
    }
}

TEST(CWindow, AModalRunEndsWhenTheWindowCloses)
{
    ClosingWindow window;
    window.OpenFromResourceName("Test.lyxa");
    window.Position(CRectL(40, 50, 240, 150));
    plat::testing::User::pressKey(plat::ui::kKeyEscape);
    window.Run();

    EXPECT_FALSE(window.IsOpen());
    EXPECT_FALSE(window.IsVisible());
    // Closing remembers where the window was.
    CWindowState state;
    window.GetWindowState(state);
    EXPECT_EQ(state.LastBounds(), CRectL(40, 50, 240, 150));
}

TEST(CWindow, NormalizingBringsACollapsedWindowBackAndSelectingPutsItInFront)
{
    ClosingWindow window;
    EXPECT_FALSE(window.IsCollapsed()) << "no platform window yet";
    window.Normalize();
    window.Select();
    window.OpenFromResourceName("Test.lyxa");
    window.GetOSWindow()->miniaturize();
    EXPECT_TRUE(window.IsCollapsed());
    window.Normalize();
    EXPECT_FALSE(window.IsCollapsed());

    window.GetOSWindow()->orderOut();
    window.Select();
    EXPECT_TRUE(window.IsVisible());
    EXPECT_TRUE(window.GetOSWindow()->isKeyWindow());
}

} // namespace
} // namespace Dravon
