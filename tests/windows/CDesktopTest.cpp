#include <gtest/gtest.h>

#include "core/CService.h"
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

} // namespace
} // namespace Dravon
