#include "core/Framework.h"

#include <gtest/gtest.h>

#include "plat/testing/ProcessInformation.h"
#include "plat/testing/SystemVersion.h"

// What the framework reads once per process and keeps: each test wants a
// process of its own, where nothing has asked before it.
namespace Dravon {
namespace {

// The flavour is asked until the process information gives it, then kept.
TEST(FrameworkOnce, HostIsCarbonAsksUntilTheFlavourIsKnown)
{
    using plat::ui::ProcessInformation;
    {
        plat::testing::ProcessInformationOverride unavailable(std::nullopt);
        EXPECT_FALSE(HostIsCarbon());
    }
    {
        plat::testing::ProcessInformationOverride withoutFlavour(ProcessInformation {});
        EXPECT_FALSE(HostIsCarbon());
    }
    {
        plat::testing::ProcessInformationOverride carbon(ProcessInformation { { "Flavor", 2 } });
        EXPECT_TRUE(HostIsCarbon());
    }
    plat::testing::ProcessInformationOverride native(ProcessInformation { { "Flavor", 3 } });
    EXPECT_TRUE(HostIsCarbon()) << "the flavour once known is kept";
}

// Read once and kept, whatever the platform says later.
TEST(FrameworkOnce, GSystemVersionPacksTheVersionOnce)
{
    {
        plat::testing::SystemVersionOverride version(plat::sys::SystemVersion {12, 3, 4});
        EXPECT_EQ(GSystemVersion(), 0x000C0304u);
    }
    plat::testing::SystemVersionOverride later(plat::sys::SystemVersion {13, 0, 0});
    EXPECT_EQ(GSystemVersion(), 0x000C0304u);
}

} // namespace
} // namespace Dravon
