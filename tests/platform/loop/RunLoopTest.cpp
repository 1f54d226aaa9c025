/*
 * Runs the main run loop on a virtual clock and checks which timers and observers it calls, at
 * what times and in which order. Timers note the clock's time as they fire, so whole schedules can
 * be compared exactly. The tests count on a clock that starts at 0 and a loop that holds nothing
 * from before; those that go through several cases call Loop::reset() ahead of each. The second
 * argument of run is a point in time, not a duration. Later tests cover nested runs and the guards
 * that end a loop which would not stop.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "plat/loop/Clock.h"
#include "plat/loop/Observer.h"
#include "plat/loop/RunLoop.h"
#include "plat/loop/Timer.h"
#include "plat/testing/Loop.h"

namespace {

using plat::loop::Clock;
using plat::loop::kCommonModes;
using plat::loop::kDefaultMode;
using plat::loop::kDistantFuture;
using plat::loop::kDistantPast;
using plat::loop::kEventTrackingMode;
using plat::loop::kModalPanelMode;
using plat::loop::Observer;
using plat::loop::RunLoop;
using plat::loop::RunResult;
using plat::loop::Timer;

using Firings = std::vector<std::pair<std::string, double>>;

// A timer that notes its name and the time of each firing.
std::shared_ptr<Timer> recordingTimer(Firings& firings, std::string name, double interval, bool repeats,
                                      std::string_view mode = kDefaultMode)
{
    // The list is captured by reference and has to outlive the timer's time in the loop; the name
    // is copied into the callback.
    auto timer = Timer::create(interval, repeats, [&firings, name](Timer&) {
        firings.emplace_back(name, Clock::now());
    });
    RunLoop::main().addTimer(timer, mode);
    return timer;
}

std::shared_ptr<Observer> countingObserver(int& calls, std::string_view mode, int order = 0)
{
    auto observer = Observer::create(plat::loop::kActivityBeforeWaiting, true, order,
                                     [&calls](Observer&, unsigned) { ++calls; });
    RunLoop::main().addObserver(observer, mode);
    return observer;
}

// Intervals are binary fractions, so due dates add up exactly.
TEST(RunLoop, TimersFireInDueOrder)
{
    Firings firings;
    auto const a = recordingTimer(firings, "A once", 0.5, false);
    auto const b = recordingTimer(firings, "B every", 0.25, true);
    auto const c = recordingTimer(firings, "C once", 0.125, false);
    auto const d = recordingTimer(firings, "D every", 0.375, true);

    // The limit is inclusive: the repeating timer due at exactly 1.0 still fires before the run
    // ends.
    EXPECT_EQ(RunLoop::main().run(kDefaultMode, 1.0, false), RunResult::TimedOut);

    // Timers due at the same moment fire in the order they were scheduled.
    Firings const expected {
        { "C once", 0.125 }, { "B every", 0.25 }, { "D every", 0.375 }, { "A once", 0.5 },
        { "B every", 0.5 },  { "B every", 0.75 }, { "D every", 0.75 },  { "B every", 1.0 },
    };
    EXPECT_EQ(firings, expected);
    EXPECT_FALSE(a->isValid());
    EXPECT_FALSE(c->isValid());
    EXPECT_TRUE(b->isValid());
    // It fired at 0.375 and 0.75, so the next date is 3 * 0.375 = 1.125, beyond the limit of the
    // run.
    EXPECT_EQ(d->fireDate(), 1.125);
}

TEST(RunLoop, TimersFireOnlyInTheirModes)
{
    struct Case {
        char const* name;
        std::string_view scheduled;
        std::string_view running;
        bool fires;
    };
    Case const cases[] = {
        { "same mode", kModalPanelMode, kModalPanelMode, true },
        { "other mode", kDefaultMode, kEventTrackingMode, false },
        { "common modes cover default", kCommonModes, kDefaultMode, true },
        { "common modes cover modal panels", kCommonModes, kModalPanelMode, true },
        { "common modes cover tracking", kCommonModes, kEventTrackingMode, true },
        { "common modes leave private modes alone", kCommonModes, "private", false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the timer of the case before, whose callback refers to a list that is gone by
        // now.
        plat::testing::Loop::reset();
        Firings firings;
        auto const timer = recordingTimer(firings, "t", 0.25, false, c.scheduled);
        RunLoop::main().run(c.running, 0.5, false);
        EXPECT_EQ(firings.size(), c.fires ? 1u : 0u);
    }
}

TEST(RunLoop, LateRepeatingTimerFiresOnceAndKeepsItsRhythm)
{
    Firings firings;
    auto const timer = recordingTimer(firings, "t", 0.25, true);
    // The thread is busy for over four intervals.
    Clock::sleep(1.1);

    // A limit in the past makes this a single poll: what is due fires and the loop does not wait.
    RunLoop::main().run(kDefaultMode, kDistantPast, false);

    EXPECT_EQ(firings, (Firings { { "t", 1.1 } }));
    // The dates 0.25, 0.5, 0.75 and 1.0 were missed and are made up for by one firing at 1.1. The
    // next date is the following multiple of 0.25, not 1.1 + 0.25 = 1.35.
    EXPECT_EQ(timer->fireDate(), 1.25);
}

TEST(RunLoop, TimerMayDropItselfInsideItsCallback)
{
    Firings firings;
    int calls = 0;
    // The callback gives up the last reference held here while it is still running, so the loop
    // has to keep the timer alive until the callback returns. The second timer shows that the loop
    // carries on afterwards.
    std::shared_ptr<Timer> self = Timer::create(0.125, true, [&](Timer& timer) {
        ++calls;
        timer.invalidate();
        self.reset(); // the last reference outside the run loop
    });
    RunLoop::main().addTimer(self, kDefaultMode);
    auto const later = recordingTimer(firings, "later", 0.25, false);

    RunLoop::main().run(kDefaultMode, 1.0, false);

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(self, nullptr);
    EXPECT_EQ(firings, (Firings { { "later", 0.25 } }));
}

TEST(RunLoop, TimerInvalidatedByAnEarlierCallbackDoesNotFire)
{
    Firings firings;
    std::shared_ptr<Timer> victim;
    // The victim is captured by reference because it is assigned only after this timer has been
    // scheduled, and that order is what makes the killer fire first.
    auto const killer = Timer::create(0.25, false, [&](Timer&) { victim->invalidate(); });
    RunLoop::main().addTimer(killer, kDefaultMode);
    victim = recordingTimer(firings, "victim", 0.25, false);

    // Both are due in the same pass; the killer was scheduled first.
    RunLoop::main().run(kDefaultMode, 1.0, false);

    EXPECT_TRUE(firings.empty());
}

TEST(RunLoop, NestedLoopDoesNotFireATimerWhoseCallbackRuns)
{
    Firings firings;
    int depth = 0;
    int deepest = 0;
    auto const outer = Timer::create(0.125, true, [&](Timer&) {
        firings.emplace_back("outer", Clock::now());
        // Would reach 2 if the timer were called again from within its own callback.
        deepest = std::max(deepest, ++depth);
        // Only the first firing starts a nested run, from 0.125 to 0.625. The outer timer's dates
        // within it are passed over; it fires once at 0.625 when the nested run is done, and then
        // at 0.75 and 0.875 as before.
        if (firings.size() == 1)
            RunLoop::main().run(kDefaultMode, Clock::now() + 0.5, false);
        --depth;
    });
    RunLoop::main().addTimer(outer, kDefaultMode);
    auto const inner = recordingTimer(firings, "inner", 0.25, true);

    RunLoop::main().run(kDefaultMode, 0.875, false);

    // The nested run (0.125 to 0.625) fires only the other timer; the outer
    // one comes back on its rhythm afterwards.
    Firings const expected {
        { "outer", 0.125 }, { "inner", 0.25 }, { "inner", 0.5 },  { "outer", 0.625 },
        { "outer", 0.75 },  { "inner", 0.75 }, { "outer", 0.875 },
    };
    EXPECT_EQ(firings, expected);
    EXPECT_EQ(deepest, 1);
}

TEST(RunLoop, ObserversRunEachTimeTheLoopIsAboutToWait)
{
    Firings firings;
    int calls = 0;
    auto const observer = countingObserver(calls, kDefaultMode);
    auto const timer = recordingTimer(firings, "t", 0.25, true);

    RunLoop::main().run(kDefaultMode, 1.0, false);
    // Waits toward 0.25, 0.5, 0.75 and 1.0.
    EXPECT_EQ(calls, 4);

    // A poll does not wait, so it calls no observer.
    RunLoop::main().run(kDefaultMode, kDistantPast, false);
    EXPECT_EQ(calls, 4);
}

TEST(RunLoop, ObserversRunByOrderInTheirModes)
{
    std::vector<int> calls;
    // Notes the order number when called. The observers are added as 2, 0, 1, -1, so a sorted
    // result cannot come from the order of adding; -1 belongs to the default mode and stays silent
    // in a modal run.
    auto observe = [&](int order, std::string_view mode) {
        auto observer = Observer::create(plat::loop::kActivityBeforeWaiting, true, order,
                                         [&calls, order](Observer&, unsigned) { calls.push_back(order); });
        RunLoop::main().addObserver(observer, mode);
        return observer;
    };
    auto const two = observe(2, kCommonModes);
    auto const zero = observe(0, kModalPanelMode);
    auto const one = observe(1, kCommonModes);
    auto const other = observe(-1, kDefaultMode);

    RunLoop::main().run(kModalPanelMode, 0.25, false);
    EXPECT_EQ(calls, (std::vector<int> { 0, 1, 2 }));

    calls.clear();
    // Takes the observer out of one mode although it was added under the common modes.
    RunLoop::main().removeObserver(one, kModalPanelMode);
    // The clock already stands at 0.25, so this run waits once more, up to 0.5, and calls each
    // remaining observer once.
    RunLoop::main().run(kModalPanelMode, 0.5, false);
    EXPECT_EQ(calls, (std::vector<int> { 0, 2 }));
}

TEST(RunLoop, OneShotObserverRunsOnce)
{
    int calls = 0;
    auto const observer = Observer::create(plat::loop::kActivityBeforeWaiting, false, 0,
                                           [&calls](Observer&, unsigned) { ++calls; });
    RunLoop::main().addObserver(observer, kDefaultMode);
    Firings firings;
    auto const timer = recordingTimer(firings, "t", 0.25, true);

    RunLoop::main().run(kDefaultMode, 1.0, false);

    // The loop waits four times in this run, but the false passed to create ends the observer
    // after its first call.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(observer->isValid());
}

// The process object's observer holds a lock while it runs posted work; work
// that runs a modal loop must not bring the observer back into that lock.
TEST(RunLoop, NestedLoopDoesNotCallAnObserverWhoseCallbackRuns)
{
    int depth = 0;
    int deepest = 0;
    int callsInNestedLoop = 0;
    int otherCallsInNestedLoop = 0;
    bool nested = false;
    auto const outer = Observer::create(plat::loop::kActivityBeforeWaiting, true, 0, [&](Observer&, unsigned) {
        deepest = std::max(deepest, ++depth);
        if (nested)
            ++callsInNestedLoop;
        if (!nested) {
            // The flag is raised before the nested run, so a call that came back in would be
            // counted above instead of starting another loop.
            nested = true;
            RunLoop::main().run(kModalPanelMode, Clock::now() + 1.0, false);
            nested = false;
        }
        --depth;
    });
    RunLoop::main().addObserver(outer, kCommonModes);
    auto const other = Observer::create(plat::loop::kActivityBeforeWaiting, true, 1, [&](Observer&, unsigned) {
        if (nested)
            ++otherCallsInNestedLoop;
    });
    RunLoop::main().addObserver(other, kCommonModes);
    Firings firings;
    // Shares the common modes so that it also fires in the modal run. That run waits toward 0.25,
    // 0.5, 0.75 and 1.0, which gives the other observer its four calls.
    auto const timer = recordingTimer(firings, "t", 0.25, true, kCommonModes);

    // The nested run starts at the first wait and takes the clock to 1.0, past this limit, so the
    // four firings checked below come from inside it.
    RunLoop::main().run(kDefaultMode, 0.5, false);

    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(callsInNestedLoop, 0);
    EXPECT_EQ(otherCallsInNestedLoop, 4);
    EXPECT_GT(firings.size(), 3u);
}

TEST(RunLoop, LoopKeptAwakeByItsObserverReachesItsTimer)
{
    int calls = 0;
    auto const waker = Observer::create(plat::loop::kActivityBeforeWaiting, true, 0, [&calls](Observer&, unsigned) {
        ++calls;
        RunLoop::main().wakeUp();
    });
    RunLoop::main().addObserver(waker, kDefaultMode);
    Firings firings;
    auto const timer = recordingTimer(firings, "t", 0.125, false);

    RunLoop::main().run(kDefaultMode, 0.25, false);

    // Each wake-up cuts the wait short after at most a millisecond, and the
    // last step lands on the timer's due date, not past it.
    EXPECT_EQ(firings, (Firings { { "t", 0.125 } }));
    EXPECT_EQ(Clock::now(), 0.25);
    // At most a millisecond passes per wait, so 0.25 s takes at least 250 of them, each announced
    // to the observer.
    EXPECT_GE(calls, 250);
}

TEST(RunLoop, SignalledInputEndsARunThatAskedForIt)
{
    auto const signaller = Timer::create(0.25, false, [](Timer&) { RunLoop::main().signalInput(); });
    RunLoop::main().addTimer(signaller, kDefaultMode);

    // The last argument asks the run to return once input is handled, so it ends at 0.25 instead
    // of at the limit of 1.0.
    EXPECT_EQ(RunLoop::main().run(kDefaultMode, 1.0, true), RunResult::HandledInput);
    EXPECT_EQ(Clock::now(), 0.25);
}

TEST(RunLoop, WaitingForNothingFailsWithAMessage)
{
    struct Case {
        char const* name;
        std::string_view timerMode; // empty: no timer at all
    };
    Case const cases[] = {
        { "nothing scheduled", "" },
        { "a timer only in another mode", kEventTrackingMode },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        plat::testing::Loop::reset();
        Firings firings;
        // Declared outside the condition so that a timer, if the case has one, is held through the
        // run.
        std::shared_ptr<Timer> timer;
        if (!c.timerMode.empty())
            timer = recordingTimer(firings, "t", 0.25, true, c.timerMode);
        try {
            // With no time limit and nothing that could fire in this mode, the wait could not end,
            // so a LoopFailure is expected in its place.
            RunLoop::main().run(kDefaultMode, kDistantFuture, true);
            ADD_FAILURE() << "the loop returned";
        } catch (plat::testing::LoopFailure const& failure) {
            EXPECT_NE(std::string(failure.what()).find("would wait for ever"), std::string::npos)
                << failure.what();
        }
    }
}

TEST(RunLoop, RunawayLoopsStopAtTheGuard)
{
    struct Case {
        char const* name;
        bool signalEachPass; // else a repeating timer keeps time moving
        char const* message;
    };
    Case const cases[] = {
        { "time keeps passing", false, "virtual time limit of 10 s" },
        { "time stands still", true, "1000 passes without time passing" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        plat::testing::Loop::reset();
        // The two limits guard different things: one bounds how far the clock may go, the other
        // how many passes may follow each other while it stands still.
        plat::testing::Loop::setTimeLimit(10.0);
        plat::testing::Loop::setPassLimit(1000);
        Firings firings;
        // In the first case its firings every 0.5 s carry the clock to the limit of 10 s. In the
        // second, input signalled before each wait keeps the loop from waiting, so the clock does
        // not reach the timer's date and the passes add up.
        auto const timer = recordingTimer(firings, "t", 0.5, true);
        auto const signaller = Observer::create(plat::loop::kActivityBeforeWaiting, true, 0, [&c](Observer&, unsigned) {
            if (c.signalEachPass)
                RunLoop::main().signalInput();
        });
        RunLoop::main().addObserver(signaller, kDefaultMode);
        try {
            // The false keeps signalled input from ending the run, which leaves the guard as the
            // way out.
            RunLoop::main().run(kDefaultMode, kDistantFuture, false);
            ADD_FAILURE() << "the loop returned";
        } catch (plat::testing::LoopFailure const& failure) {
            EXPECT_NE(std::string(failure.what()).find(c.message), std::string::npos) << failure.what();
        }
    }
}

// An event loop that reports every exception and goes on would otherwise
// turn a failed wait into a hang.
TEST(RunLoopDeathTest, FailureSwallowedByTheCallerStopsTheProcess)
{
    // This style starts the test binary afresh for the dying process instead of going on from a
    // fork, which matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            for (;;) {
                // The first failure is thrown and swallowed here, and the loop asks to wait again.
                // That second failure has to end the process with the message below, since another
                // exception would be swallowed too and the loop would go round for ever.
                try {
                    RunLoop::main().run(kDefaultMode, kDistantFuture, true);
                } catch (...) {
                }
            }
        },
        "failed again after its first failure was swallowed");
}

} // namespace
