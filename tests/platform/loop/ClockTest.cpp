/*
 * Checks that the clock counts whole sixtieths of a second, that sleeping moves virtual time
 * exactly, and that the real clock advances by itself.
 */
#include <gtest/gtest.h>

#include "plat/loop/Clock.h"
#include "plat/testing/Loop.h"

namespace {

using plat::loop::Clock;

TEST(Clock, TicksAreWholeSixtiethsSinceStart)
{
    struct Case {
        double seconds;
        std::uint32_t ticks;
    };
    Case const cases[] = {
        { 0.0, 0 },
        { 1.0, 60 },
        { 1.5, 90 },
        { 0.016, 0 }, // just short of one tick
        { 3600.0, 216000 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.seconds);
        plat::testing::Loop::reset(c.seconds);
        EXPECT_EQ(Clock::now(), c.seconds);
        // Ticks are cut, not rounded: 0.016 * 60 = 0.96 gives 0.
        EXPECT_EQ(Clock::ticks(), c.ticks);
    }
}

TEST(Clock, SleepMovesTheVirtualClock)
{
    plat::testing::Loop::reset(10.0);
    Clock::sleep(2.5);
    EXPECT_EQ(Clock::now(), 12.5);
    // A negative sleep leaves the clock alone instead of turning it back.
    Clock::sleep(-1.0);
    EXPECT_EQ(Clock::now(), 12.5);
    plat::testing::Loop::advanceClock(0.5);
    EXPECT_EQ(Clock::now(), 13.0);
}

TEST(Clock, RealClockRunsOnItsOwn)
{
    plat::testing::Loop::useRealClock();
    double const before = Clock::now();
    Clock::sleep(0.002);
    EXPECT_GE(Clock::now() - before, 0.002);
    // Time cannot be moved by hand while the real clock runs.
    EXPECT_THROW(plat::testing::Loop::advanceClock(1.0), std::logic_error);
    plat::testing::Loop::reset();
}

} // namespace
