/*
 * Checks that the application is active just while its own process is in front, with launched test
 * processes as rivals. The front changes through setFrontProcess, through the application
 * activating itself or through the front process quitting. Each change is then read back from the
 * answer, isActive and the calls the delegate heard. A last test follows the options kept from the
 * latest successful request.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plat/testing/Processes.h"
#include "plat/ui/Application.h"
#include "plat/ui/ApplicationDelegate.h"
#include "plat/ui/ProcessManager.h"

namespace {

using plat::testing::Processes;
using plat::ui::Application;
using plat::ui::ProcessManager;
using plat::ui::ProcessSerialNumber;

struct Delegate : plat::ui::ApplicationDelegate {
    // Never cleared during a test, so a repeated or missing call shows as well as a wrong order.
    std::vector<std::string> heard;
    void applicationDidBecomeActive() override { heard.push_back("active"); }
    void applicationDidResignActive() override { heard.push_back("inactive"); }
};

TEST(ProcessManager, ThisProcessStartsInFront)
{
    EXPECT_EQ(ProcessManager::frontProcess(), ProcessManager::currentProcess());
    EXPECT_TRUE(Application::shared().isActive());
}

TEST(ProcessManager, FrontProcessDecidesWhetherTheApplicationIsActive)
{
    Delegate delegate;
    Application::shared().setDelegate(&delegate);
    ProcessSerialNumber const other = Processes::launch();
    // If both were the same process, no step below could take the front away, so the test stops
    // here.
    ASSERT_NE(other, ProcessManager::currentProcess());

    struct Step {
        char const* name;
        std::function<int()> action;
        int answer;
        bool active;
        std::vector<std::string> heard; // in all, so far
    };
    // The order matters, as each step starts from the state the one before left. Bringing up a
    // process already in front adds no call, so the list stays at one entry. When the front
    // process quits, this one takes the front again and "active" is heard as the fourth entry.
    Step const steps[] = {
        { "another process comes to the front", [&] { return ProcessManager::setFrontProcess(other); }, 0, false,
          { "inactive" } },
        { "it is already there", [&] { return ProcessManager::setFrontProcess(other); }, 0, false, { "inactive" } },
        { "an unknown process", [] { return ProcessManager::setFrontProcess({ 0, 0xDEAD }); },
          ProcessManager::kProcessNotFound, false, { "inactive" } },
        { "the application activates itself", [] { Application::shared().activate(); return 0; }, 0, true,
          { "inactive", "active" } },
        { "the other process comes back", [&] { return ProcessManager::setFrontProcess(other); }, 0, false,
          { "inactive", "active", "inactive" } },
        { "and quits", [&] { Processes::quit(other); return 0; }, 0, true,
          { "inactive", "active", "inactive", "active" } },
        { "after which it is unknown", [&] { return ProcessManager::setFrontProcess(other); },
          ProcessManager::kProcessNotFound, true, { "inactive", "active", "inactive", "active" } },
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.action(), step.answer);
        EXPECT_EQ(Application::shared().isActive(), step.active);
        EXPECT_EQ(delegate.heard, step.heard);
    }
}

TEST(ProcessManager, TheLastBringingToTheFrontKeepsWhetherAllWindowsCame)
{
    EXPECT_EQ(Processes::lastFrontOptions(), ProcessManager::kAllWindows);
    ProcessSerialNumber const other = Processes::launch();
    ProcessManager::setFrontProcess(other);
    ProcessManager::setFrontProcess(ProcessManager::currentProcess(), ProcessManager::kFrontWindowOnly);
    EXPECT_EQ(Processes::lastFrontOptions(), ProcessManager::kFrontWindowOnly);
    // A refused request changes nothing.
    ProcessManager::setFrontProcess({ 0, 0xDEAD });
    EXPECT_EQ(Processes::lastFrontOptions(), ProcessManager::kFrontWindowOnly);
    // Given no options, the request counts as kAllWindows and replaces the kFrontWindowOnly kept
    // until now.
    ProcessManager::setFrontProcess(other);
    EXPECT_EQ(Processes::lastFrontOptions(), ProcessManager::kAllWindows);
}

} // namespace
