#include <gtest/gtest.h>

#include "core/CService.h"
#include "windows/CDesktop.h"
#include "windows/CMenuBar.h"

namespace Dravon {
namespace {

class CountingBar : public CMenuBar {
public:
    void Update(bool first, bool second) override { updates.push_back({first, second}); }
    std::vector<std::pair<bool, bool>> updates;
};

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

} // namespace
} // namespace Dravon
