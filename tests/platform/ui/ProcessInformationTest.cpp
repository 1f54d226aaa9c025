/*
 * Checks what processInformation tells of running, quit and made-up processes, and how a test can
 * replace that answer for a while. Overrides nest by scope: the innermost one alive decides, and
 * its end brings back the answer that held before it.
 */
#include "plat/ui/ProcessInformation.h"

#include <optional>

#include <gtest/gtest.h>

#include "plat/testing/ProcessInformation.h"
#include "plat/testing/Processes.h"

namespace {

using plat::ui::ProcessInformation;
using plat::ui::ProcessManager;
using plat::ui::processInformation;

TEST(ProcessInformation, EveryKnownProcessIsANativeApplication)
{
    ProcessInformation const native { { "Flavor", plat::ui::kFlavorNative } };
    EXPECT_EQ(processInformation(ProcessManager::currentProcess()), native);
    auto const other = plat::testing::Processes::launch();
    EXPECT_EQ(processInformation(other), native);
    plat::testing::Processes::quit(other);
    EXPECT_EQ(processInformation(other), std::nullopt) << "a process that quit is unknown";
    // No process was launched under this number, and it gets the same empty answer as one that has
    // quit.
    EXPECT_EQ(processInformation({ 0, 0xDEAD }), std::nullopt);
}

TEST(ProcessInformation, TestsTellOtherInformationForAWhile)
{
    ProcessInformation const carbon { { "Flavor", plat::ui::kFlavorCarbon } };
    {
        plat::testing::ProcessInformationOverride older(carbon);
        EXPECT_EQ(processInformation(ProcessManager::currentProcess()), carbon);
        {
            // An empty optional is an override of its own: it makes even the current process
            // unknown instead of lifting the carbon one.
            plat::testing::ProcessInformationOverride unavailable(std::nullopt);
            EXPECT_EQ(processInformation(ProcessManager::currentProcess()), std::nullopt);
        }
        EXPECT_EQ(processInformation(ProcessManager::currentProcess()), carbon);
    }
    EXPECT_EQ(processInformation(ProcessManager::currentProcess())->at("Flavor"), plat::ui::kFlavorNative);
}

} // namespace
