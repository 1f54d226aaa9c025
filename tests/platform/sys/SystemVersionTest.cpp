/*
 * Checks the reported system version and link-time library versions, with and without overrides.
 * Each override lasts for its scope, so the blocks show both the replaced value and its return.
 */
#include <optional>

#include <gtest/gtest.h>

#include "plat/sys/SystemVersion.h"
#include "plat/testing/SystemVersion.h"

namespace {

using plat::sys::OperatingSystemVersion;
using plat::sys::SystemVersion;

TEST(SystemVersion, TheStandInPlaysElevenUnlessATestSetsAnother)
{
    EXPECT_EQ(OperatingSystemVersion(), (SystemVersion { 11, 0, 0 }));
    {
        plat::testing::SystemVersionOverride const older(SystemVersion { 10, 14, 6 });
        EXPECT_EQ(OperatingSystemVersion(), (SystemVersion { 10, 14, 6 }));
        {
            // An empty version means "unknown"; it doesn't lift the outer override, which applies
            // again once this block ends.
            plat::testing::SystemVersionOverride const unknown(std::nullopt);
            EXPECT_EQ(OperatingSystemVersion(), std::nullopt);
        }
        EXPECT_EQ(OperatingSystemVersion(), (SystemVersion { 10, 14, 6 }));
    }
    EXPECT_EQ(OperatingSystemVersion(), (SystemVersion { 11, 0, 0 }));
}

TEST(SystemVersion, OnlyTheInterfaceLibraryIsLinked)
{
    // The major number sits above the low 16 bits; -1 marks a library that isn't linked, or no
    // name.
    EXPECT_EQ(plat::sys::LinkTimeLibraryVersion("AppKit"), 2022 << 16);
    EXPECT_EQ(plat::sys::LinkTimeLibraryVersion("Carbon"), -1);
    EXPECT_EQ(plat::sys::LinkTimeLibraryVersion(nullptr), -1);
    {
        plat::testing::LinkTimeLibraryVersionOverride const old(1561 << 16);
        EXPECT_EQ(plat::sys::LinkTimeLibraryVersion("AppKit"), 1561 << 16);
    }
    EXPECT_EQ(plat::sys::LinkTimeLibraryVersion("AppKit"), 2022 << 16);
}

} // namespace
