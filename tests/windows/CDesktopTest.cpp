/*
 * Tests the shared CDesktop: its menu bar, its nested modal, dormant and full-screen states, its
 * monitors and the drags the platform hands to it. Scoped configuration objects set up displays or
 * screens, the desktop reads them, and its answers are compared with rectangles worked out by
 * hand. The drag tests send dragging events to the desktop and read the order of calls from a log
 * the panes share. Others cover the flips between the platform's y-up coordinates and the global
 * y-down ones. The desktop and the display bounds cache are shared state, so tests reset them
 * around their checks.
 */
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CService.h"
#include "graphics/CDesktopPort.h"
#include "graphics/CRegion.h"
#include "plat/testing/Cursors.h"
#include "plat/testing/Displays.h"
#include "plat/testing/Screens.h"
#include "plat/ui/Application.h"
#include "plat/ui/Cursor.h"
#include "plat/ui/DraggingInfo.h"
#include "plat/ui/Menu.h"
#include "plat/ui/SystemUIMode.h"
#include "views/CPane.h"
#include "windows/CDesktop.h"
#include "windows/CDrop.h"
#include "windows/CMenuBar.h"
#include "windows/CountingBar.h"
#include "windows/WindowFixtures.h"

namespace Dravon {
namespace {

using plat::testing::DisplayConfiguration;
using test::CountingBar;
using test::TestWindow;

TEST(CDesktop, InstalledMenuBar)
{
    CDesktop* desktop = CDesktop::Get(true);
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(CDesktop::Get(false), desktop);
    CountingBar first;
    CountingBar second;

    desktop->UpdateMenuBar(true, false); // nothing to update
    desktop->InstallMenuBar(&first);
    // Installing the same bar twice must leave it in place rather than remove it as the old one.
    desktop->InstallMenuBar(&first);
    EXPECT_EQ(desktop->GetMenuBar(), &first);
    desktop->UpdateMenuBar(false, true);
    // The single entry comes from the call just above: neither the update before installation nor
    // the two installations reached the bar.
    EXPECT_EQ(first.updates, (std::vector<std::pair<bool, bool>> {{false, true}}));

    // A new bar takes the old one's place; null only takes it away.
    desktop->InstallMenuBar(&second);
    EXPECT_EQ(desktop->GetMenuBar(), &second);
    desktop->InstallMenuBar(nullptr);
    EXPECT_EQ(desktop->GetMenuBar(), nullptr);

    desktop->InstallMenuBar(&first);
    EXPECT_EQ(desktop->RemoveMenuBar(), &first);
    EXPECT_EQ(desktop->RemoveMenuBar(), nullptr);
    CService::DisposeAll();
    EXPECT_EQ(CDesktop::Get(false), nullptr);
}

TEST(CDesktop, ModalStateNestsAndUpdatesTheMenuBarAtItsEnds)
{
    CService::DisposeAll();
    CDesktop* desktop = CDesktop::Get(true);
    CountingBar bar;
    desktop->InstallMenuBar(&bar);

    // A leave without an enter must not take the depth below zero, or the next enter would not
    // count as the first level.
    desktop->LeaveModalState(); // nothing to leave
    EXPECT_FALSE(desktop->InModalState());
    desktop->EnterModalState();
    EXPECT_TRUE(desktop->InModalState());
    desktop->EnterModalState();
    desktop->LeaveModalState();
    EXPECT_TRUE(desktop->InModalState());
    EXPECT_EQ(bar.updates.size(), 1u) << "only the first level updates the bar";
    desktop->LeaveModalState();
    EXPECT_FALSE(desktop->InModalState());
    // Four balanced calls give two entries, one from the first enter and one from the last leave;
    // the inner pair adds none.
    EXPECT_EQ(bar.updates, (std::vector<std::pair<bool, bool>> {{false, true}, {false, true}}));

    // The bar is a local, so it is taken off the desktop before either of them goes.
    desktop->RemoveMenuBar();
    CService::DisposeAll();
}

TEST(CDesktop, MonitorsAreReadAgainWhenAsked)
{
    CService::DisposeAll();
    CDesktop* desktop = CDesktop::Get(true);
    EXPECT_EQ(desktop->MonitorCount(), 1u);
    plat::ui::Screen const main = plat::ui::Screen::mainScreen();
    plat::testing::ScreenConfiguration const two({ main, main });
    // No application is alive here to pass the change on, so the desktop keeps its old count until
    // UpdateMonitors.
    EXPECT_EQ(desktop->MonitorCount(), 1u);
    desktop->UpdateMonitors();
    EXPECT_EQ(desktop->MonitorCount(), 2u);
    CService::DisposeAll();
}

// The union of the monitors in screen coordinates (y down from the top of
// the main screen): a second screen to the left, lower than the main one.
TEST(CDesktop, MonitorsBounds)
{
    CService::DisposeAll();
    plat::testing::ScreenConfiguration const two({{{{0, 0}, 1440, 900}, {{0, 0}, 1440, 878}, 1.0, 1},
                                                   {{{-1280, -200}, 1280, 800}, {{-1280, -200}, 1280, 800}, 2.0, 2}});
    CDesktop* desktop = CDesktop::Get(true);
    CRectL bounds;
    desktop->GetMonitorsBounds(bounds);
    // The left screen spans y -200 to 600 in y-up coordinates. Flipped at the main height of 900,
    // its top is 900 - 600 = 300 and its bottom 900 + 200 = 1100. With the main screen's 0 to 900
    // the union runs from 0 to 1100.
    EXPECT_EQ(bounds, CRectL(-1280, 0, 1440, 1100));
    CService::DisposeAll();
}

// A desktop port reaches the desktop through the windows layer: made
// without a rectangle it covers every monitor, read again when made.
TEST(CDesktop, DesktopPortsReadTheMonitors)
{
    CService::DisposeAll();
    plat::testing::ScreenConfiguration const one({{{{0, 0}, 1440, 900}, {{0, 0}, 1440, 878}, 1.0, 1}});
    CDesktopPort const whole;
    ASSERT_NE(CDesktop::Get(false), nullptr) << "made when missing";
    CRectL bounds;
    whole.GetPortBounds(bounds);
    EXPECT_EQ(bounds, CRectL(0, 0, 1440, 900));
    EXPECT_EQ(whole.GetGlobalOrigin(), CPointL(0, 0));
    {
        plat::ui::Screen const main = plat::ui::Screen::mainScreen();
        plat::testing::ScreenConfiguration const two({main, {{{1440, 0}, 800, 600}, {{1440, 0}, 800, 600}, 1.0, 2}});
        CDesktopPort const part(CRectL(-10, -20, 30, 40));
        EXPECT_EQ(CDesktop::Get(false)->MonitorCount(), 2u) << "read again for a given rectangle too";
        part.GetPortBounds(bounds);
        // A port's own coordinates start at zero whatever its place on the desktop: 30 - (-10) =
        // 40 wide and 40 - (-20) = 60 high.
        EXPECT_EQ(bounds, CRectL(0, 0, 40, 60));
        CDesktopPort const wider;
        wider.GetPortBounds(bounds);
        // The screens stand side by side, so the widths add up, 1440 + 800 = 2240, and the taller
        // one gives the height.
        EXPECT_EQ(bounds, CRectL(0, 0, 2240, 900));
    }
    CService::DisposeAll();
}


// Fixture with a fixed set of displays that differ in place, size and depth. The expected numbers
// in its tests are worked out from the three rectangles below, so changing one display shifts many
// of them.
class DesktopTest : public test::WindowsTest {
protected:
    // Three displays: main (0, 0, 1000, 800) 32 bits; left (-500, 100, 0,
    // 600) 8 bits; right (1000, 0, 1400, 300) 32 bits.
    DesktopTest()
        : mDisplays({{1, {{0, 0}, 1000, 800}, {}, "--------RRRRRRRRGGGGGGGGBBBBBBBB", 3},
                     {2, {{-500, 100}, 500, 500}, {}, "PPPPPPPP", 3},
                     {3, {{1000, 0}, 400, 300}, {}, "--------RRRRRRRRGGGGGGGGBBBBBBBB", 3}})
    {
    }

    // Reads the monitors again on each call, so a test that sets another configuration first gets
    // a desktop that matches it.
    CDesktop& Desktop()
    {
        CDesktop* const desktop = CDesktop::Get(true);
        desktop->UpdateMonitors();
        return *desktop;
    }

    // Holds the display list in force for as long as the fixture lives; a configuration made
    // inside a test replaces it for that scope.
    DisplayConfiguration mDisplays;
};

// Null becomes 0. The displays configured here have ids from 1 up, so a missing monitor cannot
// pass for a real one.
unsigned int IdOf(CMonitor const* monitor) { return monitor ? monitor->GetID() : 0; }

TEST_F(DesktopTest, MonitorsComeFromTheDisplayListMainFirst)
{
    // Display 4 heads the list although display 5 sits at the origin. The list order decides which
    // is the main monitor, not the position.
    DisplayConfiguration const mainLast({{4, {{-300, 0}, 300, 200}, {}, "PP", 3}, {5, {{0, 0}, 800, 600}, {}, "P", 1}});
    CDesktop& desktop = Desktop();
    ASSERT_EQ(desktop.MonitorCount(), 2u);
    EXPECT_EQ(IdOf(desktop.GetMonitor(0)), 4u);
    EXPECT_EQ(IdOf(desktop.GetMainMonitor()), 4u);
    CRectL bounds;
    desktop.GetMonitorsBounds(bounds);
    EXPECT_EQ(bounds, CRectL(-300, 0, 800, 600));
    CRegion region;
    desktop.GetMonitorsRegion(region);
    // Display 4 covers y from 0 up to but not including 200, so 199 is inside and 200 outside.
    // Both points lie within the overall bounds, which shows that the region keeps the real shape.
    EXPECT_TRUE(region.Contains(CPointL(-1, 199)));
    EXPECT_FALSE(region.Contains(CPointL(-1, 200)));
}

TEST_F(DesktopTest, WithoutADisplayTheDesktopKeepsTheFirstScreensMonitor)
{
    // An empty display list makes the desktop fall back on the platform's first screen, whose work
    // area begins 22 below its top.
    DisplayConfiguration const none({});
    CDesktop& desktop = Desktop();
    ASSERT_EQ(desktop.MonitorCount(), 1u);
    EXPECT_EQ(desktop.GetMainMonitor()->GetDeviceBounds(), CRectL(0, 0, 1440, 900));
    EXPECT_EQ(desktop.GetMainMonitor()->GetWorkBounds(), CRectL(0, 22, 1440, 900));
    EXPECT_EQ(desktop.GetMonitorForPoint(CPointL(-5000, 0)), desktop.GetMainMonitor());
    {
        // With no screen either, the monitor gets a fixed size of 1024 by 768, so there is still a
        // main monitor to ask.
        plat::testing::ScreenConfiguration const noScreen({});
        desktop.UpdateMonitors();
        EXPECT_EQ(desktop.GetMainMonitor()->GetDeviceBounds(), CRectL(0, 0, 1024, 768));
    }
}

TEST_F(DesktopTest, BoundsAndRegionsOfWorkAndDesk)
{
    plat::testing::ScreenConfiguration const screen({test::ScreenAt(0, 0, 1000, 800, 20)});
    CDesktop& desktop = Desktop();
    CRectL work;
    desktop.GetWorkBounds(work);
    // The main work area starts at y 20, the left one at 100 and the right one at 0, so the union
    // starts at 0. The other sides are the left display's -500, the right one's 1400 and the main
    // one's 800.
    EXPECT_EQ(work, CRectL(-500, 0, 1400, 800)) << "the right display reaches the top";
    CRectL desk;
    desktop.GetDeskBounds(desk);
    EXPECT_EQ(desk, work);
    CRegion region;
    desktop.GetWorkRegion(region);
    // The point is inside the work bounds but not in the region: the bounds are one enclosing
    // rectangle, the region only what the work areas cover.
    EXPECT_FALSE(region.Contains(CPointL(10, 10))) << "the menu bar";
    EXPECT_TRUE(region.Contains(CPointL(-10, 150)));
    // Starts with bounds of its own, so that any write by the call would show; they come back
    // unchanged.
    CRegion untouched(CRectL(1, 2, 3, 4));
    desktop.GetDeskRegion(untouched);
    EXPECT_EQ(untouched.GetBounds(), CRectL(1, 2, 3, 4));
}

// The work rectangles: main (0, 20, 1000, 800) under a menu bar, left
// (-500, 100, 0, 600), right (1000, 0, 1400, 300).
TEST_F(DesktopTest, TheWorkAreaHoldsWhatItsRectanglesCoverTogether)
{
    plat::testing::ScreenConfiguration const screen({test::ScreenAt(0, 0, 1000, 800, 20)});
    CDesktop& desktop = Desktop();
    // The limits of int are here because a width taken from them overflows: kMax - kMin does not
    // fit in an int.
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        char const* name;
        CRectL rect;
        bool held;
    } const cases[] = {
        {"inside the main monitor", CRectL(10, 30, 100, 100), true},
        {"across the main and left monitors", CRectL(-100, 200, 100, 300), true},
        {"across all three", CRectL(-10, 150, 1010, 250), true},
        {"under the menu bar", CRectL(10, 10, 100, 100), false},
        {"into the corner below the right monitor", CRectL(900, 250, 1100, 350), false},
        {"above the left monitor", CRectL(-100, 50, 100, 300), false},
        {"an empty rectangle", CRectL(5000, 5000, 5000, 5100), true},
        {"near the start of the range", CRectL(kMin + 10, kMin + 10, kMin + 210, kMin + 110), false},
        {"at the end of the range", CRectL(kMax - 200, 30, kMax, 100), false},
        {"the whole range", CRectL(kMin, kMin, kMax, kMax), false},
    };
    // A rectangle is held when the work areas cover it jointly, even if none does alone. (-10,
    // 150, 1010, 250) is split among three displays with no gap. (900, 250, 1100, 350) fails
    // because the right display ends at y 300, which leaves x 1000 to 1100 below it bare. An empty
    // rectangle has nothing to cover and is held even far outside.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(desktop.WorkAreaHolds(c.rect), c.held);
    }
}

TEST_F(DesktopTest, LookupsOfRectanglesAndPoints)
{
    CDesktop& desktop = Desktop();
    // The expected ids are those of the monitor with the largest overlap and of the deepest one
    // touched; count is the number of monitors that share any area with the rectangle.
    struct Case {
        char const* name;
        CRectL rect;
        unsigned int most;
        unsigned int deepest;
        unsigned int count;
    };
    // For (-100, 200, 20, 300) the left display holds 100 * 100 = 10000 and the main one 20 * 100
    // = 2000, so the left one has the most. The main one is still the deepest, with 32 bits
    // against 8. Ties go to the monitor listed first, and a rectangle that meets none gives the
    // main one with a count of 0.
    Case const cases[] = {
        {"inside the main monitor", CRectL(10, 10, 50, 50), 1, 1, 1},
        {"mostly on the left", CRectL(-100, 200, 20, 300), 2, 1, 2},
        {"equal parts of main and left: the main one", CRectL(-50, 200, 50, 300), 1, 1, 2},
        {"equal parts of main and right: the main one", CRectL(950, 100, 1050, 200), 1, 1, 2},
        {"only on the 8-bit left one", CRectL(-400, 300, -300, 400), 2, 2, 1},
        {"on none: the main one", CRectL(2000, 2000, 2100, 2100), 1, 1, 0},
        {"empty: the main one", CRectL(-200, 200, -200, 300), 1, 1, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IdOf(desktop.GetMaximumIntersectingMonitor(c.rect)), c.most);
        EXPECT_EQ(IdOf(desktop.GetMaximumIntersectingMonitorForDeviceRect(c.rect)), c.most);
        EXPECT_EQ(IdOf(desktop.GetMaximumIntersectingMonitorForGlobalRect(c.rect)), c.most);
        EXPECT_EQ(IdOf(desktop.GetLargestIntersectingMonitorForDeviceRect(c.rect)), c.most);
        // This form takes a position and a size, not two corners.
        EXPECT_EQ(IdOf(desktop.GetMaximumIntersectingMonitor(CPointL(c.rect.left, c.rect.top),
                                                             CPointL(c.rect.Width(), c.rect.Height()))),
                  c.most);
        // All three displays have scale 1.0, so here the filter removes none and the answer must
        // match the unfiltered lookups.
        EXPECT_EQ(IdOf(desktop.GetMaximumIntersectingMonitorForDeviceRectWithScale(c.rect, 1.0)), c.most);
        EXPECT_EQ(IdOf(desktop.GetDeepestIntersectingMonitorForDeviceRect(c.rect)), c.deepest);
        EXPECT_EQ(desktop.CountIntersectingMonitors(c.rect), c.count);
    }
    // Monitors of another scale take no part: the main one answers.
    EXPECT_EQ(IdOf(desktop.GetMaximumIntersectingMonitorForDeviceRectWithScale(CRectL(1100, 10, 1200, 50), 2.0)),
              1u);
    // Starts at 0, so the 1.0 checked below can only have been written by the call.
    double scale = 0;
    EXPECT_TRUE(desktop.ScaleFactorForGlobalBounds(CRectL(1100, 10, 1200, 50), 3.0, scale));
    EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(desktop.ScaleFactorForGlobalPoint(CPointL(-100, 200)), 1.0);

    struct Point {
        CPointL point;
        unsigned int monitor;
    };
    // Edges count as inside for these lookups, unlike in the regions. (1000, 0) is on the main
    // display's right edge and the right display's left edge, while (1001, 300) is past the first
    // and still on the bottom edge of the second.
    Point const points[] = {
        {CPointL(1000, 800), 1}, // the right and bottom edges belong to it
        {CPointL(1000, 0), 1},   // the first of two that hold it
        {CPointL(1001, 300), 3},
        {CPointL(-500, 600), 2},
        {CPointL(-501, 600), 1}, // none: the main one
    };
    for (Point const& p : points) {
        SCOPED_TRACE(testing::PrintToString(p.point));
        EXPECT_EQ(IdOf(desktop.GetMonitorForPoint(p.point)), p.monitor);
    }
    EXPECT_EQ(IdOf(desktop.FindNearestDisplay(desktop.Monitors(), CPointL(1200, 100))), 3u);
    // A point that no display holds gives the main one, not the closest: (5000, 100) is nearer to
    // display 3, which ends at x 1400.
    EXPECT_EQ(IdOf(desktop.FindNearestDisplay(desktop.Monitors(), CPointL(5000, 100))), 1u);
}

// Monitor 9 is the one under the owner's framework window.
TEST_F(DesktopTest, MonitorNineFollowsTheOwnerWindow)
{
    CDesktop& desktop = Desktop();
    // The owner lies wholly on the left display, so an answer of 2 can only come from following
    // it.
    TestWindow owner(kWin_Document, kWin_CanMove | kWin_CanSize, CWindowState(EWindowState(1), CRectL(-400, 200, -100, 400)));
    owner.BuildWindow();
    TestWindow owned(kWin_Document, 0, CWindowState(), &owner);
    owned.BuildWindow();
    TestWindow alone(kWin_Document, 0);
    EXPECT_EQ(IdOf(desktop.FindMonitor(EMonitor(9), &owned)), 2u);
    EXPECT_EQ(IdOf(desktop.FindMonitor(EMonitor(0), &owned)), 1u);
    // Without an owner, or without a window at all, there is nothing to follow and the main
    // monitor answers.
    EXPECT_EQ(IdOf(desktop.FindMonitor(EMonitor(9), &alone)), 1u);
    EXPECT_EQ(IdOf(desktop.FindMonitor(EMonitor(9), nullptr)), 1u);
    // The owned window's default bounds lie on the owner's monitor.
    TestWindow placed(kWin_Document, kWin_CanMove | kWin_CanSize,
                      CWindowState(EMonitor(9), CPointL(100, 50), CPointL(0, 0)), &owner);
    placed.BuildWindow();
    // The left display's corner is (-500, 100). The window stands 2 in from it on both axes, with
    // a further 22 on top and bottom, and keeps its size of 100 by 50.
    EXPECT_EQ(test::Bounds(placed), CRectL(-498, 102 + 22, -398, 152 + 22));
}

TEST_F(DesktopTest, ALeaveAtZeroDoesNothingInEveryState)
{
    CDesktop& desktop = Desktop();
    // The three counters start at zero and have to stay there. The depth check below would show a
    // negative modal count.
    desktop.LeaveModalState();
    desktop.LeaveDormantState();
    desktop.LeaveFullScreenState();
    EXPECT_EQ(desktop.ModalDepth(), 0);
    EXPECT_FALSE(desktop.InDormantState());
    EXPECT_FALSE(desktop.InFullScreenState());

    // The dormant state takes one modal level for all its levels.
    desktop.EnterDormantState();
    desktop.EnterDormantState();
    EXPECT_TRUE(desktop.InDormantState());
    EXPECT_EQ(desktop.ModalDepth(), 1);
    // The inner leave gives nothing back; the modal level is returned only with the last dormant
    // level.
    desktop.LeaveDormantState();
    EXPECT_EQ(desktop.ModalDepth(), 1);
    desktop.LeaveDormantState();
    EXPECT_FALSE(desktop.InDormantState());
    EXPECT_EQ(desktop.ModalDepth(), 0);
}

TEST_F(DesktopTest, FullScreenNestsAndSetsThePresentationMode)
{
    CDesktop& desktop = Desktop();
    // Reads the mode back from the platform. The start value 99 would stand out if the call wrote
    // nothing.
    auto const mode = [] {
        unsigned int value = 99;
        plat::ui::getSystemUIMode(&value, nullptr);
        return value;
    };
    // The argument chooses the mode: false hides everything, true suppresses it, as the toggle
    // further down shows. It counts only when the first level is entered.
    desktop.EnterFullScreenState(false);
    EXPECT_EQ(mode(), plat::ui::kUIModeAllHidden);
    desktop.EnterFullScreenState(true);
    EXPECT_EQ(mode(), plat::ui::kUIModeAllHidden) << "only the first level acts";
    // Disabling gives the normal mode back but keeps the nesting. Two levels survive it, which is
    // why one leave below still finds the desktop in full screen.
    desktop.EnableFullScreen(false);
    EXPECT_EQ(mode(), plat::ui::kUIModeNormal);
    EXPECT_FALSE(desktop.IsFullScreenActive());
    desktop.EnableFullScreen(true);
    EXPECT_EQ(mode(), plat::ui::kUIModeAllHidden);
    desktop.LeaveFullScreenState();
    EXPECT_TRUE(desktop.InFullScreenState());
    // One level is left, so this toggle leaves the state; the next one finds none and enters with
    // the suppressed mode.
    desktop.ToggleFullScreen(true);
    EXPECT_FALSE(desktop.InFullScreenState());
    EXPECT_EQ(mode(), plat::ui::kUIModeNormal);
    desktop.ToggleFullScreen(true);
    EXPECT_EQ(mode(), plat::ui::kUIModeAllSuppressed);
    // While disabled, entering does not activate.
    desktop.ToggleFullScreen(true);
    // The toggle above left full screen again, so the following enter is a first level and would
    // change the mode if full screen were enabled.
    desktop.EnableFullScreen(false);
    desktop.EnterFullScreenState(false);
    EXPECT_EQ(mode(), plat::ui::kUIModeNormal);
}

// The second modal level lifts the front window to the floating level until
// the level is left; a lifted window that goes is forgotten.
TEST_F(DesktopTest, TheSecondModalLevelLiftsTheFrontWindow)
{
    CDesktop& desktop = Desktop();
    TestWindow first(kWin_Dialog, kWin_CanMove);
    first.Open();
    TestWindow second(kWin_Dialog, kWin_CanMove);
    second.Open();
    // Each opened dialog takes a modal level of its own. The first dialog was in front when the
    // second level began, so it is the one lifted.
    EXPECT_EQ(desktop.ModalDepth(), 2);
    EXPECT_EQ(desktop.GetRaisedWindow(), &first);
    EXPECT_EQ(first.GetOSWindow()->level(), plat::ui::kFloatingWindowLevel);
    // Hiding a dialog gives its level back. The depth falls to one, and the first dialog returns
    // to the normal window level.
    second.Hide();
    EXPECT_EQ(desktop.ModalDepth(), 1);
    EXPECT_EQ(desktop.GetRaisedWindow(), nullptr);
    EXPECT_EQ(first.GetOSWindow()->level(), plat::ui::kNormalWindowLevel);

    {
        TestWindow lifted(kWin_Document, kWin_CanMove);
        lifted.Open();
        // Gives up the last dialog's level, so the depth is 0 and the document window is in front
        // when the two enters below lift it.
        first.Hide();
        desktop.EnterModalState();
        desktop.EnterModalState();
        EXPECT_EQ(desktop.GetRaisedWindow(), &lifted);
        // The window is destroyed at the end of this block with three levels still entered. The
        // desktop must forget it by then, or a later leave would lower a window that no longer
        // exists.
        desktop.EnterModalState();
    }
    EXPECT_EQ(desktop.GetRaisedWindow(), nullptr) << "the lifted window went away";
    // Three leaves answer the three explicit enters.
    desktop.LeaveModalState();
    desktop.LeaveModalState();
    desktop.LeaveModalState();
    EXPECT_EQ(desktop.ModalDepth(), 0);
}

TEST_F(DesktopTest, TheMainMenuBarsHeight)
{
    CDesktop& desktop = Desktop();
    EXPECT_EQ(desktop.GetMainMenuBarHeight(), 0) << "no main menu";
    auto const menu = std::make_shared<plat::ui::Menu>(u"Main");
    plat::ui::Application::shared().setMainMenu(menu);
    EXPECT_EQ(desktop.GetMainMenuBarHeight(), 22);
    desktop.RedrawMenuBar(true);
    // The platform application is shared, so a menu left behind would change the height other
    // tests see.
    plat::ui::Application::shared().setMainMenu(nullptr);
}

TEST_F(DesktopTest, TheDragCursorByAction)
{
    struct Case {
        int action;
        plat::ui::Cursor* cursor;
    };
    // Actions 0 to 4 have the listed cursors. Numbers outside that range, here 7 and -1, fall back
    // to the arrow, while 0 means that the drop is refused.
    Case const cases[] = {
        {0, plat::ui::Cursor::operationNotAllowedCursor()}, {1, plat::ui::Cursor::arrowCursor()},
        {2, plat::ui::Cursor::dragCopyCursor()},            {3, plat::ui::Cursor::dragLinkCursor()},
        {4, plat::ui::Cursor::disappearingItemCursor()},    {7, plat::ui::Cursor::arrowCursor()},
        {-1, plat::ui::Cursor::arrowCursor()},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.action);
        CDesktop::SetDragCursor(c.action);
        EXPECT_EQ(plat::testing::CurrentCursor(), c.cursor);
    }
}

// The flips between the platform's screen coordinates and the global ones
// come back to where they started, whatever the primary screen's height.
TEST(DesktopCoordinates, FlipsAreInvolutions)
{
    // A height of 0 stands for no screens at all. The primary rectangle is then 0 high and a flip
    // only negates y.
    for (double height : {900.0, 1117.0, 0.0}) {
        SCOPED_TRACE(height);
        std::vector<plat::ui::Screen> screens;
        if (height > 0)
            screens.push_back(test::ScreenAt(0, 0, 1440, height, 22));
        plat::testing::ScreenConfiguration const configured(screens);
        EXPECT_EQ(PrimaryScreenRect().height, height);
        for (CRectL const rect : {CRectL(0, 0, 10, 10), CRectL(-300, -40, 25, 7000), CRectL(5, 5, 5, 5)}) {
            EXPECT_EQ(TranslateUnflippedNSRectToFlippedCRect(TranslateFlippedCRectToUnflippedNSRect(rect)), rect);
            plat::ui::Rect const native = TranslateFlippedCRectToUnflippedNSRect(rect);
            // The native origin is the lower left corner, so it comes from the bottom edge and not
            // the top. With height 900, a bottom of 7000 gives 900 - 7000 = -6100.
            EXPECT_EQ(native.origin.y, height - rect.bottom);
        }
        for (CPointL const point : {CPointL(0, 0), CPointL(-7, 901), CPointL(123456, -99)}) {
            EXPECT_EQ(TranslateUnflippedNSPointToFlippedCPoint(TranslateFlippedCPointToUnflippedNSPoint(point)), point);
        }
        // Halves, quarters and eighths have exact binary forms, so the round trip can be compared
        // without a tolerance.
        for (CPointD const point : {CPointD(0.25, 0.5), CPointD(-7.75, 901.125)}) {
            EXPECT_EQ(TranslateUnflippedNSPointToFlippedFloatPoint(TranslateFlippedFloatPointToUnflippedNSPoint(point)),
                      point);
        }
    }
    plat::testing::ScreenConfiguration const screen({test::ScreenAt(0, 0, 1000, 800, 30)});
    CRectL work;
    GetMainWindowRectMinusDock(work);
    EXPECT_EQ(work, CRectL(0, 30, 1000, 800));
}

TEST(DesktopCoordinates, AllDisplayBoundsAreKeptUntilTheCacheIsDropped)
{
    // The cache is shared by the whole process; bounds kept from an earlier test would otherwise
    // be returned here.
    InvalidateDisplayBoundsCache();
    plat::testing::ScreenConfiguration const one({test::ScreenAt(0, 0, 1000, 800)});
    EXPECT_EQ(GetFlippedAllDisplayBounds(), (plat::ui::Rect{{0, 0}, 1000, 800}));
    EXPECT_EQ(GetUnflippedAllDisplayBounds(), (plat::ui::Rect{{0, 0}, 1000, 800}));
    {
        plat::testing::ScreenConfiguration const two(
            {test::ScreenAt(0, 0, 1000, 800), test::ScreenAt(1000, 200, 500, 700, 0, 1.0, 2)});
        EXPECT_EQ(GetFlippedAllDisplayBounds(), (plat::ui::Rect{{0, 0}, 1000, 800})) << "kept";
        InvalidateDisplayBoundsCache();
        // The second display reaches 100 above the main one.
        EXPECT_EQ(GetFlippedAllDisplayBounds(), (plat::ui::Rect{{0, -100}, 1500, 900}));
        EXPECT_EQ(GetUnflippedAllDisplayBounds(), (plat::ui::Rect{{0, 0}, 1500, 900}));
    }
    // Keeps the bounds of these two displays from reaching the next test.
    InvalidateDisplayBoundsCache();
}

// A view that takes drops and writes down what it hears.
class DropPane : public CPane {
public:
    // The panes share one log by reference, which keeps the order of calls across panes. The log
    // must outlive them.
    DropPane(CView& parent, CRectL const& frame, char const* name, std::vector<std::string>& heard)
        : CPane(parent, frame, 0, 0, CObjID(name)), mName(name), mHeard(heard)
    {
    }

    bool takes = true;
    // The answer to the desktop when the drag moves off this pane to a place without a target:
    // false keeps the drag here.
    bool confirmLeave = true;

    CView* DragTarget(CDrop&) override { return takes ? this : nullptr; }
    void DragEnter(CDrop&) override { mHeard.push_back(mName + " enter"); }
    void DragMove(CDrop& drop) override
    {
        // The position is global, not local to the pane. With the window's left edge at 100, a
        // drag at local x 10 is logged as 110.
        mHeard.push_back(mName + " move " + std::to_string(int(drop.GetMouse().Where().x)));
    }
    void DragLeave(CDrop&) override { mHeard.push_back(mName + " leave"); }
    void DragDrop(CDrop&) override { mHeard.push_back(mName + " drop"); }
    bool DragConfirmLeave(CDrop&) override { return confirmLeave; }

private:
    std::string mName;
    std::vector<std::string>& mHeard;
};

// Fixture with one open window that has two drop targets and a plain pane. Tests build dragging
// information with At, pass it to the desktop's handlers and compare the shared log.
class DragTest : public test::WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        window = std::make_unique<TestWindow>(kWin_Document, kWin_CanMove | kWin_CanSize,
                                              CWindowState(EWindowState(1), CRectL(100, 100, 300, 200)));
        window->BuildWindow();
        // The panes span x 0 to 50, 60 to 110 and 120 to 170, with gaps between them, so x 10 hits
        // the first target, x 70 the second and x 130 the plain pane.
        a = new DropPane(*window, CRectL(0, 0, 50, 50), "a", heard);
        b = new DropPane(*window, CRectL(60, 0, 110, 50), "b", heard);
        new CPane(*window, CRectL(120, 0, 170, 50), 0, 0, CObjID("plain"));
        window->Open();
        desktop = CDesktop::Get(true);
    }
    void TearDown() override
    {
        // The drag view is static and may still point at a pane, so it is cleared before the
        // window goes.
        CView::SetDragView(nullptr);
        window.reset();
        WindowsTest::TearDown();
    }

    // The platform's dragging information at a point of the window's
    // content (its local coordinates).
    plat::ui::DraggingInfo At(int x, int y, unsigned int mask = plat::ui::kDragOperationEvery)
    {
        // Goes from the window's local coordinates to global ones, then to the platform's screen
        // and last to the native window's base coordinates, which is the form dragging information
        // carries.
        CPointL global(x, y);
        window->LocalToGlobal(global);
        plat::ui::Window* const native = window->GetOSWindow();
        return {native->convertScreenToBase(TranslateScreenCPointToCG(global)), native, mask};
    }

    // Declared before the window, so it is also destroyed after it and the panes' references stay
    // valid.
    std::vector<std::string> heard;
    std::unique_ptr<TestWindow> window;
    DropPane* a = nullptr;
    DropPane* b = nullptr;
    CDesktop* desktop = nullptr;
};

TEST_F(DragTest, ADragFromTargetToTargetLeavesTheFirstBeforeEnteringTheNext)
{
    plat::ui::DraggingInfo info = At(10, 10);
    // Entering a target sends it a first move at once, so this one call logs both an enter and a
    // move.
    EXPECT_EQ(desktop->HandleDragEntered(window.get(), &info), unsigned(plat::ui::kDragOperationMove));
    EXPECT_EQ(CView::GetDragView(), a);
    info = At(20, 10);
    desktop->HandleDragUpdated(window.get(), &info);
    info = At(70, 10);
    // One update does the whole change of target: a hears the leave, then b hears the enter and a
    // move.
    EXPECT_EQ(desktop->HandleDragUpdated(window.get(), &info), unsigned(plat::ui::kDragOperationMove));
    EXPECT_EQ(plat::testing::CurrentCursor(), plat::ui::Cursor::arrowCursor()) << "move: the arrow";
    info = At(130, 10);
    // The plain pane is no target and a lets go by default, so the drag view is dropped and the
    // cursor says that no drop is possible.
    EXPECT_EQ(desktop->HandleDragUpdated(window.get(), &info), unsigned(plat::ui::kDragOperationNone));
    EXPECT_EQ(plat::testing::CurrentCursor(), plat::ui::Cursor::operationNotAllowedCursor());
    EXPECT_EQ(CView::GetDragView(), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"a enter", "a move 110", "a move 120", "a leave", "b enter",
                                               "b move 170", "b leave"}));
}

TEST_F(DragTest, ATargetThatDoesNotLetGoKeepsTheDragInItsWindow)
{
    a->confirmLeave = false;
    plat::ui::DraggingInfo info = At(10, 10);
    desktop->HandleDragEntered(window.get(), &info);
    info = At(130, 10);
    // Over the plain pane the drag still belongs to a, which also hears this move: 100 + 130 gives
    // the 230 in the log.
    EXPECT_EQ(desktop->HandleDragUpdated(window.get(), &info), unsigned(plat::ui::kDragOperationMove));
    EXPECT_EQ(CView::GetDragView(), a);
    // Another target takes it all the same.
    info = At(70, 10);
    desktop->HandleDragUpdated(window.get(), &info);
    EXPECT_EQ(CView::GetDragView(), b);
    EXPECT_EQ(heard, (std::vector<std::string>{"a enter", "a move 110", "a move 230", "a leave", "b enter",
                                               "b move 170"}));
}

TEST_F(DragTest, DropsExitsAndConclusions)
{
    plat::ui::DraggingInfo info = At(130, 10);
    EXPECT_EQ(desktop->HandlePerformDragOperation(window.get(), &info), -1857) << "no drag target there";
    // Without a window the drop fails with the same code, and the enter and update handlers below
    // report no operation.
    EXPECT_EQ(desktop->HandlePerformDragOperation(nullptr, &info), -1857);
    EXPECT_EQ(desktop->HandleDragEntered(nullptr, &info), 0u);
    EXPECT_EQ(desktop->HandleDragUpdated(nullptr, &info), 0u);
    info = At(70, 10);
    // A drop finds its target from the position alone. No enter came before it, and the log shows
    // just the drop.
    EXPECT_EQ(desktop->HandlePerformDragOperation(window.get(), &info), 0);

    desktop->HandleDragEntered(window.get(), &info);
    desktop->SetExcludedWindow(window.get());
    // Leaving the window ends the drag for the view and clears the excluded window as well.
    desktop->HandleDragExited(window.get(), &info);
    EXPECT_EQ(CView::GetDragView(), nullptr);
    EXPECT_EQ(desktop->GetExcludedWindow(), nullptr);
    desktop->HandleDragEntered(window.get(), &info);
    // Concluding a drag that is still over a target sends it a leave. The second call finds no
    // drag view and logs nothing.
    desktop->HandleConcludeDragOperation(&info);
    EXPECT_EQ(CView::GetDragView(), nullptr);
    desktop->HandleConcludeDragOperation(&info);
    EXPECT_EQ(heard, (std::vector<std::string>{"b drop", "b enter", "b move 170", "b leave", "b enter",
                                               "b move 170", "b leave"}));
}

// The drag's modifiers come from what its source allows, and the default
// action from them.
TEST_F(DragTest, TheSourcesOperationsChooseTheAction)
{
    struct Case {
        unsigned int mask;
        unsigned int operation;
    };
    // A source that allows only linking gets a move. The link operation comes from generic and
    // copy allowed together, and copy alone gives a copy.
    Case const cases[] = {
        {plat::ui::kDragOperationCopy, plat::ui::kDragOperationCopy},
        {plat::ui::kDragOperationLink, plat::ui::kDragOperationMove},
        {plat::ui::kDragOperationGeneric, plat::ui::kDragOperationMove},
        {plat::ui::kDragOperationGeneric | plat::ui::kDragOperationCopy, plat::ui::kDragOperationLink},
        {plat::ui::kDragOperationMove, plat::ui::kDragOperationMove},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.mask);
        plat::ui::DraggingInfo info = At(10, 10, c.mask);
        // The handler is called again with no exit in between, so the operation has to be worked
        // out afresh from each mask, even when the target stays the same.
        EXPECT_EQ(desktop->HandleDragEntered(window.get(), &info), c.operation);
    }
    // A drop made from null has no source to ask and gives action 0.
    EXPECT_EQ(CDrop(nullptr).GetDropAction(), 0u);
}

} // namespace
} // namespace Dravon
