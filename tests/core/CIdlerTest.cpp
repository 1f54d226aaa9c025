/*
 * Checks the list of idlers, which is shared by the whole process and driven through the static
 * ProcessNext. A logging subclass writes its name for each step and an extra entry when it stops,
 * so the order of the log is the order of the list. Because the list outlives a test, each started
 * idler finishes, is stopped or is destroyed before its test ends; one left behind would take
 * steps in the next test.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CIdler.h"

namespace Dravon {
namespace {

using Log = std::vector<std::string>;

class Idler : public CIdler {
public:
    Idler(std::string name, short priority, Log& log) : CIdler(priority), mName(std::move(name)), mLog(log) {}

    int stepsLeft = -1; // stops after this many steps; -1 runs for ever
    bool fail = false;

    bool DoProcess() override
    {
        mLog.push_back(mName);
        if (fail)
            throw std::runtime_error("idler failed");
        // Returning false ends the run. With stepsLeft at 2, the first step leaves 1 and returns
        // true, the second leaves 0 and returns false.
        return stepsLeft < 0 || --stepsLeft > 0;
    }
    void DoStopRunning() override { mLog.push_back(mName + " stopped"); }

private:
    std::string mName;
    Log& mLog;
};

// Clears the log first, so that entries from earlier steps are not compared again, and returns a
// copy.
Log Steps(int count, Log& log)
{
    log.clear();
    for (int i = 0; i < count; ++i)
        CIdler::ProcessNext();
    return log;
}

TEST(CIdler, ProcessNextOnAnEmptyListDoesNothing)
{
    EXPECT_FALSE(CIdler::NeedsTime());
    EXPECT_FALSE(CIdler::ProcessNext());
}

// Started P (5), Q (5), R (5, at front), S (7): the list is S, R, P, Q. S
// stays first while it runs; then the equals take turns.
TEST(CIdler, HigherPriorityFirstAndEqualsTakeTurns)
{
    Log log;
    Idler p("P", 5, log), q("Q", 5, log), r("R", 5, log), s("S", 7, log);
    p.StartRunning(false);
    q.StartRunning(false);
    r.StartRunning(true);
    s.StartRunning(false);
    s.stepsLeft = 2;
    EXPECT_TRUE(CIdler::NeedsTime());
    // Six steps give seven entries, because the second step of S also writes its stop.
    EXPECT_EQ(Steps(6, log), (Log { "S", "S", "S stopped", "R", "P", "Q", "R" }));
    for (Idler* idler : { &p, &q, &r })
        idler->StopRunning();
    EXPECT_FALSE(CIdler::NeedsTime());
}

TEST(CIdler, ProcessNextAnswersWhetherIdlersRemain)
{
    Log log;
    Idler once("once", 0, log);
    once.stepsLeft = 1;
    once.StartRunning(false);
    EXPECT_FALSE(CIdler::ProcessNext());
    EXPECT_FALSE(once.IsRunning());
}

TEST(CIdler, ChangingThePriorityMovesARunningIdler)
{
    Log log;
    Idler a("A", 1, log), b("B", 2, log);
    a.StartRunning(false);
    b.StartRunning(false);
    a.SetPriority(3, false);
    EXPECT_EQ(Steps(1, log), (Log { "A" }));
    b.SetPriority(3, true); // in front of its new equals
    EXPECT_EQ(Steps(2, log), (Log { "B", "A" }));
    a.StopRunning();
    b.StopRunning();
}

TEST(CIdler, AFailingStepIsReportedAndTheIdlerRunsOn)
{
    Log log;
    Idler failing("F", 0, log);
    failing.fail = true;
    failing.StartRunning(false);
    // DoProcess throws out of its step, so ProcessNext itself has to catch the exception for this
    // to hold.
    EXPECT_NO_THROW(CIdler::ProcessNext());
    EXPECT_TRUE(failing.IsRunning());
    failing.StopRunning();
}

TEST(CIdler, ProcessUntilDoneRunsTheIdlerToItsEnd)
{
    Log log;
    Idler idler("I", 0, log);
    idler.stepsLeft = 3;
    idler.StartRunning(false);
    idler.ProcessUntilDone();
    EXPECT_EQ(log, (Log { "I", "I", "I", "I stopped" }));
}

TEST(CIdler, DestroyingARunningIdlerLeavesTheList)
{
    Log log;
    {
        Idler idler("I", 0, log);
        idler.StartRunning(false);
        EXPECT_TRUE(CIdler::NeedsTime());
    }
    EXPECT_FALSE(CIdler::NeedsTime());
}

} // namespace
} // namespace Dravon
