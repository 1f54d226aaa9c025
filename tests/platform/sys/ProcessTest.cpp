/*
 * Ties the process name to this test binary's own, so renaming the binary breaks it.
 */
#include "plat/sys/Process.h"

#include <gtest/gtest.h>

TEST(ProcessName, IsTheProgramsFileName)
{
    EXPECT_EQ(plat::sys::ProcessName(), "plat_sys_test");
}
