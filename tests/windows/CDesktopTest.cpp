#include <gtest/gtest.h>

#include "core/CService.h"
#include "graphics/CDesktopPort.h"
#include "plat/testing/Screens.h"
#include "windows/CDesktop.h"
#include "windows/CMenuBar.h"
#include "windows/CountingBar.h"

namespace Dravon {
namespace {

using test::CountingBar;

TEST(CDesktop, InstalledMenuBar)
{
    CDesktop* desktop = CDesktop::Get(true);
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(CDesktop::Get(false), desktop);
    CountingBar first;
    CountingBar second;

    desktop->UpdateMenuBar(true, false); // nothing to update
    desktop->InstallMenuBar(&first);
    desktop->InstallMenuBar(&first);
    EXPECT_EQ(desktop->GetMenuBar(), &first);
    desktop->UpdateMenuBar(false, true);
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
    EXPECT_EQ(bar.updates, (std::vector<std::pair<bool, bool>> {{false, true}, {false, true}}));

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
        EXPECT_EQ(bounds, CRectL(0, 0, 40, 60));
        CDesktopPort const wider;
        wider.GetPortBounds(bounds);
        EXPECT_EQ(bounds, CRectL(0, 0, 2240, 900));
    }
    CService::DisposeAll();
}

} // namespace
} // namespace Dravon
