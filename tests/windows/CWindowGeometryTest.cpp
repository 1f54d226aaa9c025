// A window's size and place: content and frame in step, placement from the
// state, keeping on screen, zoom and collapse, full screen, the conversions
// to the desktop and the announcements of resizing and moving.
#include <limits>

#include <gtest/gtest.h>

#include "core/CProcess.h"
#include "core/CService.h"
#include "graphics/CRegion.h"
#include "plat/testing/Loop.h"
#include "plat/testing/Screens.h"
#include "plat/ui/SystemUIMode.h"
#include "windows/CDesktop.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowIDs.h"

namespace Dravon {
namespace {

using test::Bounds;
using test::Frame;
using test::ScreenAt;
using test::TestWindow;

constexpr int kTitleBar = 22;

class CWindowGeometryTest : public test::WindowsTest {};

// A document placed at these bounds.
CWindowState At(CRectL const& bounds) { return CWindowState(EWindowState(1), bounds); }

constexpr unsigned int kSizable = kWin_CanMove | kWin_CanSize;

// A window at `bounds` kept on screen, resized or not, ends at `result`.
struct PlacementCase {
    char const* name;
    CRectL bounds;
    bool allowResize;
    CRectL result;
};

// The bounds of a sizable document shown at `bounds` once it is kept on
// screen.
CRectL ConfirmedOnScreen(CRectL const& bounds, bool allowResize)
{
    TestWindow window(kWin_Document, kSizable, At(bounds));
    window.BuildWindow();
    window.ConfirmOnScreen(allowResize);
    return Bounds(window);
}

TEST_F(CWindowGeometryTest, WithoutAPlatformWindowTheFactorIsOneAndTheFrameIsZero)
{
    TestWindow window(kWin_Document, kSizable);
    EXPECT_EQ(window.GetBackingScaleFactor(), 1.0);
    EXPECT_EQ(Frame(window), CRectL());
    window.Position(CRectL(10, 10, 100, 100));
    window.Move(CPointL(5, 5));
    EXPECT_FALSE(window.IsZoomed());
    EXPECT_FALSE(window.IsCollapsed());
    EXPECT_EQ(window.GetOSWindow(), nullptr);
}

// The content keeps at least 16 x 16; the frame adds its title bar.
TEST_F(CWindowGeometryTest, PositionGivesAtLeastTheMinimumSizeAndTheTitleBar)
{
    struct Case {
        char const* name;
        int windowClass;
        unsigned int features;
        CPointL frame;
    };
    Case const cases[] = {
        {"titled", kWin_Document, kSizable, CPointL(16, 16 + kTitleBar)},
        {"borderless", kWin_Dialog, 0, CPointL(16, 16)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TestWindow window(c.windowClass, c.features, At(CRectL(100, 100, 300, 200)));
        window.BuildWindow();
        window.Position(CRectL(100, 100, 105, 104));
        EXPECT_EQ(window.GetFrameSize(), c.frame);
        EXPECT_EQ(window.GetBoundsSize(), CPointL(16, 16));
        CRectL delta;
        window.GetFrameDelta(delta);
        EXPECT_EQ(delta, CRectL(0, c.frame.y - 16 == 0 ? 0 : -kTitleBar, 0, 0));
        CRectL view;
        window.GetView(view);
        EXPECT_EQ(view, CRectL(0, 0, 16, 16)) << "the root view follows the content";
    }
}

TEST_F(CWindowGeometryTest, SizesAndDeltasOfNothingChangeNothing)
{
    TestWindow window(kWin_Document, kSizable, At(CRectL(100, 100, 300, 200)));
    window.BuildWindow();
    window.Size(0, 50);
    window.Size(50, -1);
    window.SizeDelta(0, 0);
    window.PositionDelta(CRectL());
    EXPECT_EQ(Bounds(window), CRectL(100, 100, 300, 200));
    window.Size(50, 60);
    EXPECT_EQ(Bounds(window), CRectL(100, 100, 150, 160));
    window.SizeDelta(10, -20);
    EXPECT_EQ(Bounds(window), CRectL(100, 100, 160, 140));
    window.PositionDelta(CRectL(-5, 1, 5, 2));
    EXPECT_EQ(Bounds(window), CRectL(95, 101, 165, 142));
}

TEST_F(CWindowGeometryTest, MovesTakeTheContentOrTheFrameToThePoint)
{
    TestWindow window(kWin_Document, kSizable, At(CRectL(100, 100, 300, 200)));
    window.BuildWindow();
    window.Move(CPointL(-50, 40));
    EXPECT_EQ(Bounds(window), CRectL(-50, 40, 150, 140));
    window.MoveFrame(CPointL(10, 40));
    EXPECT_EQ(Frame(window), CRectL(10, 40, 210, 162));
    EXPECT_EQ(Bounds(window), CRectL(10, 62, 210, 162));
    window.MoveOffset(CPointL(5, -2));
    EXPECT_EQ(Bounds(window), CRectL(15, 60, 215, 160));

    // Place puts the frame at fractions of the room in the main monitor's
    // work bounds (0, 22, 1440, 900).
    window.Place(0, 0);
    EXPECT_EQ(Frame(window), CRectL(0, 22, 200, 144));
    window.Place(0.5, 0.5);
    EXPECT_EQ(Frame(window), CRectL(620, 400, 820, 522));
    window.Place(1, 1);
    EXPECT_EQ(Frame(window), CRectL(1240, 778, 1440, 900));
}

TEST_F(CWindowGeometryTest, AutoPositionCentresOnTheOwnerOrTheMainMonitor)
{
    TestWindow owner(kWin_Document, kSizable, At(CRectL(100, 122, 500, 522)));
    owner.BuildWindow();
    TestWindow alone(kWin_Document, kSizable, At(CRectL(0, 50, 200, 150)));
    alone.BuildWindow();
    alone.AutoPosition(2);
    // The frame (200 x 122) in the middle of (0, 22, 1440, 900).
    EXPECT_EQ(Frame(alone), CRectL(620, 400, 820, 522));

    TestWindow owned(kWin_Document, kSizable, At(CRectL(0, 50, 200, 150)), &owner);
    owned.BuildWindow();
    owned.AutoPosition(2);
    // The owner's frame is (100, 100, 500, 522).
    EXPECT_EQ(Frame(owned), CRectL(200, 250, 400, 372));

    owned.AutoPosition(0);
    EXPECT_EQ(Frame(owned), CRectL(200, 250, 400, 372)) << "other values do nothing";
    owned.Move(CPointL(0, -500));
    owned.AutoPosition(1);
    // Kept on the first screen, then centred on it: the third of the room
    // left above it.
    EXPECT_EQ(Frame(owned), CRectL(620, 274, 820, 396));
}

TEST_F(CWindowGeometryTest, ApplyWindowStateByState)
{
    struct Case {
        char const* name;
        int windowClass;
        unsigned int features;
        CWindowState state;
        CRectL bounds;
    };
    CWindowState defaults(EMonitor(0), CPointL(300, 200), CPointL(-50, -50));
    CWindowState last = defaults;
    last.SetState(EWindowState(1), CRectL(10, 40, 110, 90), CRectL(20, 50, 220, 250));
    CWindowState other = last;
    other.SetState(EWindowState(7));
    CWindowState full = last;
    full.SetState(EWindowState(4));
    Case const cases[] = {
        // 300 x 200 content, its frame (with the title bar) centred in
        // (2, 24, 1438, 898).
        {"0: the default bounds", kWin_Document, kSizable, defaults, CRectL(570, 372, 870, 572)},
        {"1: the last bounds", kWin_Document, kSizable, last, CRectL(10, 40, 110, 90)},
        {"any other: the last bounds", kWin_Document, kSizable, other, CRectL(10, 40, 110, 90)},
        {"movable, not sizable: the default size", kWin_Document, kWin_CanMove, last, CRectL(10, 40, 310, 240)},
        {"a popup keeps its size", kWin_Popup, kWin_CanMove, last, CRectL(10, 40, 110, 90)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TestWindow window(c.windowClass, c.features, c.state);
        window.BuildWindow();
        EXPECT_EQ(Bounds(window), c.bounds);
    }
    // 4, full screen: the user bounds, taken whole when the window shows.
    TestWindow window(kWin_Document, kSizable, full);
    window.BuildWindow();
    EXPECT_EQ(Bounds(window), CRectL(20, 50, 220, 250));
}

// A window that is not wholly on the monitors' work region comes back into
// the work bounds of the monitor holding most of it.
TEST_F(CWindowGeometryTest, ConfirmOnScreenOnOneMonitor)
{
    PlacementCase const cases[] = {
        {"inside stays", CRectL(100, 100, 300, 200), true, CRectL(100, 100, 300, 200)},
        {"past the right edge", CRectL(1400, 100, 1600, 200), true, CRectL(1240, 100, 1440, 200)},
        {"under the menu bar: the title bar comes out", CRectL(100, 30, 300, 130), true, CRectL(100, 44, 300, 144)},
        {"below the bottom", CRectL(100, 850, 300, 950), false, CRectL(100, 800, 300, 900)},
        {"too wide is made narrower", CRectL(-100, 100, 1600, 200), true, CRectL(0, 100, 1440, 200)},
        {"too wide without resizing starts at the left", CRectL(-100, 100, 1600, 200), false,
         CRectL(0, 100, 1700, 200)},
        {"too tall keeps the title bar", CRectL(100, 0, 300, 2000), true, CRectL(100, 44, 300, 900)},
    };
    for (PlacementCase const& c : cases)
        EXPECT_EQ(ConfirmedOnScreen(c.bounds, c.allowResize), c.result) << c.name;
}

TEST_F(CWindowGeometryTest, ConfirmOnScreenOnThreeMonitorsWithNegativeOrigins)
{
    // Global: main (0, 0, 1440, 900) with a 22 menu bar; left
    // (-1280, -124, 0, 900); right (1440, -168, 2464, 600).
    plat::testing::ScreenConfiguration const three({ScreenAt(0, 0, 1440, 900, kTitleBar),
                                                    ScreenAt(-1280, 0, 1280, 1024, 0, 1.0, 2),
                                                    ScreenAt(1440, 300, 1024, 768, 0, 1.0, 3)});
    CDesktop::Get(true)->UpdateMonitors();
    struct Case {
        char const* name;
        CRectL bounds;
        CRectL result;
    };
    Case const cases[] = {
        {"across the left and main monitors stays", CRectL(-200, 300, 200, 500), CRectL(-200, 300, 200, 500)},
        {"over the top of the left monitor comes down into it", CRectL(-900, -150, -700, -50),
         CRectL(-900, -102, -700, -2)},
        {"over the bottom of the right monitor goes up into it", CRectL(2000, 550, 2200, 650),
         CRectL(2000, 500, 2200, 600)},
        {"in the gap at the bottom right: into the main monitor", CRectL(1500, 700, 1700, 800),
         CRectL(1240, 700, 1440, 800)},
    };
    for (Case const& c : cases)
        EXPECT_EQ(ConfirmedOnScreen(c.bounds, true), c.result) << c.name;
    // A collapsed window is left alone.
    TestWindow collapsed(kWin_Document, kSizable, At(CRectL(5000, 5000, 5100, 5100)));
    collapsed.BuildWindow();
    collapsed.SetMinimized();
    collapsed.ConfirmOnScreen(true);
    EXPECT_EQ(Bounds(collapsed), CRectL(5000, 5000, 5100, 5100));
}

// A window whose frame stands near either end of the coordinate range comes
// back into the work bounds whole, as one anywhere else does. These frames
// used to stay where they were.
TEST_F(CWindowGeometryTest, ConfirmOnScreenBringsBackWindowsFromTheEndsOfTheRange)
{
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // Frames of 200 x 122 in the main monitor's work bounds (0, 22, 1440, 900).
    PlacementCase const cases[] = {
        {"far top left", CRectL(kMin + 10, kMin + 40, kMin + 210, kMin + 140), true, CRectL(0, 44, 200, 144)},
        {"far bottom right", CRectL(kMax - 210, kMax - 140, kMax - 10, kMax - 40), true,
         CRectL(1240, 800, 1440, 900)},
        {"far left only", CRectL(kMin + 1000, 300, kMin + 1200, 400), false, CRectL(0, 300, 200, 400)},
        {"far right only", CRectL(kMax - 1200, 300, kMax - 1000, 400), false, CRectL(1240, 300, 1440, 400)},
        {"far up only", CRectL(100, kMin + 5000, 300, kMin + 5100), false, CRectL(100, 44, 300, 144)},
        {"far down only", CRectL(100, kMax - 5100, 300, kMax - 5000), true, CRectL(100, 800, 300, 900)},
        {"at the very end: the width stays", CRectL(kMax - 200, 300, kMax, 400), false,
         CRectL(1240, 300, 1440, 400)},
        // Its frame comes back one wide from there: it is placed at the
        // window's least width (16), which its frame will have, not at one.
        // It used to end 15 past the right edge.
        {"one from the very end", CRectL(kMax - 1, 300, kMax, 400), true, CRectL(1424, 300, 1440, 400)},
    };
    for (PlacementCase const& c : cases)
        EXPECT_EQ(ConfirmedOnScreen(c.bounds, c.allowResize), c.result) << c.name;
}

TEST_F(CWindowGeometryTest, ConfirmDimensionsKeepsTheContentWithinItsLimits)
{
    TestWindow window(kWin_Document, kSizable, At(CRectL(100, 100, 400, 300)));
    window.BuildWindow();
    window.maxSize = CPointL(250, 1000);
    window.ConfirmDimensions();
    EXPECT_EQ(Bounds(window), CRectL(100, 100, 350, 300));
    window.ConfirmDimensions();
    EXPECT_EQ(Bounds(window), CRectL(100, 100, 350, 300));
}

TEST_F(CWindowGeometryTest, ZoomBoundsFillTheWorkBoundsLessTheSlopAndTheFrame)
{
    TestWindow window(kWin_Document, kSizable | kWin_CanZoom, At(CRectL(100, 100, 300, 200)));
    window.BuildWindow();
    CRectL zoom;
    EXPECT_FALSE(window.GetZoomBounds(zoom));
    EXPECT_EQ(zoom, CRectL(2, 2 + 22 + kTitleBar, 1438, 898));
    window.Position(zoom);
    EXPECT_TRUE(window.GetZoomBounds(zoom)) << "already at its zoom bounds";

    // A smaller zoom size keeps the top left and moves in from the edges.
    window.maxSize = CPointL(500, 300);
    window.Position(CRectL(1200, 700, 1300, 750));
    EXPECT_FALSE(window.GetZoomBounds(zoom));
    EXPECT_EQ(zoom, CRectL(938, 598, 1438, 898));
}

TEST_F(CWindowGeometryTest, ZoomCollapseAndNormalize)
{
    TestWindow window(kWin_Document, kSizable | kWin_CanZoom, At(CRectL(100, 100, 300, 200)));
    window.BuildWindow();
    window.Zoom();
    EXPECT_TRUE(window.IsZoomed());
    window.Zoom();
    EXPECT_TRUE(window.IsZoomed()) << "a zoomed window stays zoomed";
    window.Normalize();
    EXPECT_FALSE(window.IsZoomed());
    EXPECT_EQ(Bounds(window), CRectL(100, 100, 300, 200));

    window.Minimize();
    EXPECT_TRUE(window.IsCollapsed());
    window.SetMinimized();
    window.Normalize();
    EXPECT_FALSE(window.IsCollapsed());
    EXPECT_TRUE(window.IsNormalized());
    window.Collapse();
    window.Maximize();
    EXPECT_FALSE(window.IsCollapsed());
    EXPECT_TRUE(window.IsZoomed());
}

TEST_F(CWindowGeometryTest, FullScreenAndBackGiveTheSameBoundsAndTitle)
{
    TestWindow window(kWin_Document, kSizable | kWin_HasSizeBox, At(CRectL(100, 100, 500, 400)));
    window.BuildWindow();
    window.SetTitle("Photo");
    CDesktop* const desktop = CDesktop::Get(false);
    unsigned int mode = 0;

    window.FullScreen(true);
    EXPECT_TRUE(window.IsFullScreen());
    EXPECT_EQ(Bounds(window), CRectL(0, 0, 1440, 900)) << "the whole monitor, without a title bar";
    EXPECT_TRUE(desktop->InFullScreenState());
    plat::ui::getSystemUIMode(&mode, nullptr);
    EXPECT_EQ(mode, plat::ui::kUIModeAllSuppressed);
    window.FullScreen(false);
    plat::ui::getSystemUIMode(&mode, nullptr);
    EXPECT_EQ(mode, plat::ui::kUIModeAllSuppressed) << "a second call does nothing";

    window.NormalScreen();
    EXPECT_FALSE(window.IsFullScreen());
    EXPECT_EQ(Bounds(window), CRectL(100, 100, 500, 400));
    EXPECT_STREQ(window.Title().AsUTF8(), "Photo");
    EXPECT_FALSE(desktop->InFullScreenState());
    plat::ui::getSystemUIMode(&mode, nullptr);
    EXPECT_EQ(mode, plat::ui::kUIModeNormal);

    window.ToggleScreen(false);
    EXPECT_TRUE(window.IsFullScreen());
    plat::ui::getSystemUIMode(&mode, nullptr);
    EXPECT_EQ(mode, plat::ui::kUIModeAllHidden);
    window.ToggleScreen(false);
    EXPECT_EQ(Bounds(window), CRectL(100, 100, 500, 400));

    // A window that blocks full screen stays as it is.
    window.SetOption(CWindow::kOptNoFullScreen, true);
    window.FullScreen(true);
    EXPECT_FALSE(window.IsFullScreen());
}

TEST_F(CWindowGeometryTest, PortToDesktopScalesAndDesktopToPortDoesNot)
{
    plat::testing::ScreenConfiguration const retina({ScreenAt(0, 0, 1440, 900, kTitleBar, 2.0)});
    TestWindow window(kWin_Document, kSizable, At(CRectL(100, 100, 300, 200)));
    window.BuildWindow();
    EXPECT_EQ(window.GetBackingScaleFactor(), 2.0);
    EXPECT_EQ(window.GetDesktopOrigin(), CPointL(100, 100));

    CPointL point(10, 20);
    window.PortToDesktop(point);
    EXPECT_EQ(point, CPointL(120, 140));
    window.DesktopToPort(point);
    EXPECT_EQ(point, CPointL(20, 40));
    CRectL rect(10, 20, 30, 50);
    window.PortToDesktop(rect);
    EXPECT_EQ(rect, CRectL(120, 140, 140, 170));
    window.DesktopToPort(rect);
    EXPECT_EQ(rect, CRectL(20, 40, 40, 70));
    CRegion region(CRectL(0, 0, 10, 10));
    window.PortToDesktop(region);
    EXPECT_EQ(region.GetBounds(), CRectL(100, 100, 110, 110));
    window.DesktopToPort(region);
    EXPECT_EQ(region.GetBounds(), CRectL(0, 0, 10, 10));
    // Integer ends saturate.
    CPointL far(0x7fffff00, -0x7fffff00);
    window.PortToDesktop(far);
    EXPECT_EQ(far, CPointL(0x7fffffff, -0x7fffffff - 1));
}

TEST_F(CWindowGeometryTest, ResizingAndMovingAreAnnouncedToTheWindow)
{
    TestWindow window(kWin_Document, kSizable, At(CRectL(100, 100, 300, 200)));
    window.BuildWindow();
    window.Show();
    // The platform's resize first: its delegate ends a resize when the size
    // has changed, and none is under way yet.
    window.GetOSWindow()->setContentRect(window.GetOSWindow()->contentRectForFrameRect({{100, 600}, 250, 122}));
    window.SetResizing(true);
    window.SetResizing(true);
    THandlerInfo info;
    window.HandleWindowBoundsChanged(info);
    window.SetResizing(false);
    window.SetMoving(true);
    window.HandleWindowBoundsChanged(info);
    window.SetMoving(false);
    window.SetMoving(false);
    using Values = std::vector<std::pair<CObjID, int>>;
    EXPECT_EQ(window.values, (Values{{kMsg_WindowResize, 6}, {kMsg_WindowResize, 7},
                                     {kMsg_WindowResize, 8}, {kMsg_WindowResize, 2},
                                     {kMsg_WindowMove, 6}, {kMsg_WindowMove, 7},
                                     {kMsg_WindowMove, 8}, {kMsg_WindowMove, 2}}));
    EXPECT_FALSE(window.IsResizing());
    EXPECT_FALSE(window.IsMoving());
}

// A platform resize (the user's) reaches the root view through the content
// view.
TEST_F(CWindowGeometryTest, TheRootViewFollowsThePlatformWindow)
{
    TestWindow window(kWin_Document, kSizable, At(CRectL(100, 100, 300, 200)));
    window.BuildWindow();
    plat::ui::Window* const native = window.GetOSWindow();
    native->setContentRect({{100, 700}, 320, 240});
    CRectL view;
    window.GetView(view);
    EXPECT_EQ(view, CRectL(0, 0, 320, 240));
    EXPECT_EQ(Bounds(window).Width(), 320);
}

} // namespace
} // namespace Dravon
