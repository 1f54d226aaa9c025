/*
 * Checks periodic timers along their two firing paths: polled by hand, where the test passes in
 * the time, and driven by the platform run loop on a virtual clock. Record appends each call to a
 * vector that the timer carries as its data pointer, so tests can compare the number, order and
 * times of firings. A timer takes part from StartTicking until StopTicking or its destruction, and
 * its own callback may delete it.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/CTimer.h"
#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/testing/Loop.h"

namespace Dravon {
namespace {

struct Firing {
    CTimer* timer;
    double now;
    double elapsed;
};

// `data` must be the address of a Firing vector, as given to the timer's constructor, and that
// vector has to live as long as the timer can fire.
void Record(CTimer* timer, CSystemTime const& now, CSystemTime const& elapsed, void* data)
{
    static_cast<std::vector<Firing>*>(data)->push_back({ timer, now.Seconds(), elapsed.Seconds() });
}

// Runs the main run loop in the default mode for `seconds` of virtual time.
void RunFor(double seconds)
{
    plat::loop::RunLoop::main().run(plat::loop::kDefaultMode, plat::loop::Clock::now() + seconds, false);
}

TEST(CTimer, NextWaitTakesTheShortestWait)
{
    CTimer timer(1.0, nullptr);
    timer.StartTicking();
    // Three quarters of the period are over, which leaves 0.25 s.
    plat::testing::Loop::advanceClock(0.75);
    struct Row {
        double wait;
        double expected;
    } const rows[] = {
        { -1.0, 0.25 }, // none chosen yet
        { 0.1, 0.1 },   // a shorter one stays
        { 0.5, 0.25 },
    };
    CSystemTime const now = CSystemTime::Now();
    for (Row const& row : rows) {
        // `wait` is both input and output. A negative value means that no timer has set it yet;
        // otherwise it is only ever lowered, so 0.1 stays and 0.5 becomes 0.25.
        CSystemTime wait = row.wait;
        timer.NextWait(now, wait);
        EXPECT_DOUBLE_EQ(wait.Seconds(), row.expected) << row.wait;
    }
    CSystemTime wait = 0.5;
    timer.NextWait(now + 2.0, wait); // overdue
    // At 2.75 s after the start the timer is 1.75 s late. The wait stops at 0, because a negative
    // one would read as none chosen.
    EXPECT_DOUBLE_EQ(wait.Seconds(), 0.0);

    timer.StopTicking();
    wait = -1.0;
    // No timer is ticking any more, so the walk over the timers leaves the -1 as it was.
    CTimer::NextTimerWait(now, wait);
    EXPECT_DOUBLE_EQ(wait.Seconds(), -1.0);
}

TEST(CTimer, PollFiresExactlyOnePeriodAfterTheLastFiring)
{
    std::vector<Firing> firings;
    CTimer timer(0.5, &Record, &firings, nullptr);
    timer.StartTicking();
    CSystemTime const start = timer.GetLastTime();
    // Poll goes by the time passed in, so the virtual clock need not move.
    timer.Poll(start + 0.49);
    EXPECT_TRUE(firings.empty());
    timer.Poll(start + 0.5);
    ASSERT_EQ(firings.size(), 1u);
    EXPECT_DOUBLE_EQ(firings[0].elapsed, 0.5);
    timer.SetHeld(true);
    // Several periods have gone by since the firing at 0.5 s, but a held timer does not fire.
    timer.Poll(start + 5.0);
    EXPECT_EQ(firings.size(), 1u);
}

TEST(CTimer, PollTimersVisitsTimersInTheOrderTheyStarted)
{
    std::vector<Firing> firings;
    CTimer first(0.1, &Record, &firings, nullptr), second(0.1, &Record, &firings, nullptr);
    first.StartTicking();
    second.StartTicking();
    // A time one second ahead makes both timers due without moving the clock.
    CTimer::PollTimers(CSystemTime::Now() + 1.0);
    ASSERT_EQ(firings.size(), 2u);
    EXPECT_EQ(firings[0].timer, &first);
    EXPECT_EQ(firings[1].timer, &second);
}

// The callback deletes its own timer and records its id: the walk does not
// touch the deleted timer again and goes on with the next one.
TEST(CTimer, ATimerMayDeleteItselfWhilePolled)
{
    struct Owner {
        std::unique_ptr<CTimer> timer;
        int fired = 0;
    } doomed;
    auto deleteSelf = [](CTimer* timer, CSystemTime const&, CSystemTime const&, void* data) {
        auto* owner = static_cast<Owner*>(data);
        ++owner->fired;
        // The id has to be read and recorded before the reset, which destroys the timer and leaves
        // `timer` dangling. The recorded id is how the walk learns of the deletion.
        CTimerUtils::DeletedTimerID(timer->GetID());
        owner->timer.reset();
    };
    std::vector<Firing> firings;
    CTimer before(0.1, &Record, &firings, nullptr);
    doomed.timer = std::make_unique<CTimer>(0.1, deleteSelf, &doomed, nullptr);
    CTimer after(0.1, &Record, &firings, nullptr);
    before.StartTicking();
    doomed.timer->StartTicking();
    after.StartTicking();
    CTimer::PollTimers(CSystemTime::Now() + 1.0);
    EXPECT_EQ(doomed.fired, 1);
    EXPECT_EQ(doomed.timer, nullptr);
    ASSERT_EQ(firings.size(), 2u);
    EXPECT_EQ(firings[1].timer, &after);
    // The walk has put the recorded id back to 0, so it cannot be mistaken for a deletion in a
    // later walk.
    EXPECT_EQ(CTimerUtils::DeletedTimerID(), 0u);
}

TEST(CTimer, TheRunLoopFiresATickingTimerEveryPeriod)
{
    std::vector<Firing> firings;
    CTimer timer(0.5, &Record, &firings, nullptr);
    double const start = plat::loop::Clock::now();
    timer.StartTicking();
    EXPECT_NE(timer.GetID(), 0u);
    RunFor(1.6);
    // The firings fall 0.5, 1.0 and 1.5 s after the start; the next, at 2.0 s, lies beyond the 1.6
    // s run.
    ASSERT_EQ(firings.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(firings[i].now, start + 0.5 * (i + 1));
        EXPECT_DOUBLE_EQ(firings[i].elapsed, 0.5);
    }
    timer.StopTicking();
    EXPECT_EQ(timer.GetID(), 0u);
    RunFor(1.0);
    EXPECT_EQ(firings.size(), 3u);
}

TEST(CTimer, ANewPeriodStartsAfresh)
{
    std::vector<Firing> firings;
    CTimer timer(1.0, &Record, &firings, nullptr);
    timer.StartTicking();
    RunFor(0.9);
    double const changed = plat::loop::Clock::now();
    timer.SetPeriod(0.25);
    RunFor(0.3);
    ASSERT_EQ(firings.size(), 1u);
    // The firing comes at 0.9 + 0.25 = 1.15 s, inside the run that ends at 1.2 s. If the 0.9 s
    // already waited still counted, the new period would have been over at once.
    EXPECT_DOUBLE_EQ(firings[0].now, changed + 0.25);
}

TEST(CTimer, ATimerMayDeleteItselfWhenTheRunLoopFiresIt)
{
    struct Owner {
        std::unique_ptr<CTimer> timer;
        int fired = 0;
    } owner;
    auto deleteSelf = [](CTimer*, CSystemTime const&, CSystemTime const&, void* data) {
        auto* owner = static_cast<Owner*>(data);
        ++owner->fired;
        // Unlike under PollTimers, no id is recorded before the deletion. `owner` belongs to the
        // test, so it is still there after the timer is gone.
        owner->timer.reset();
    };
    owner.timer = std::make_unique<CTimer>(0.2, deleteSelf, &owner, nullptr);
    owner.timer->StartTicking();
    std::vector<Firing> firings;
    CTimer other(0.3, &Record, &firings, nullptr);
    other.StartTicking();
    RunFor(1.0);
    EXPECT_EQ(owner.fired, 1);
    // The other timer is undisturbed and fires at 0.3, 0.6 and 0.9 s.
    EXPECT_EQ(firings.size(), 3u);
}

TEST(CTimer, DestroyingATickingTimerTakesItOffTheList)
{
    std::vector<Firing> firings;
    {
        CTimer timer(0.1, &Record, &firings, nullptr);
        timer.StartTicking();
    }
    // Tries both paths: a poll would reach a timer left on the list, and the run loop one that was
    // still scheduled.
    CTimer::PollTimers(CSystemTime::Now() + 1.0);
    RunFor(1.0);
    EXPECT_TRUE(firings.empty());
}

} // namespace
} // namespace Dravon
