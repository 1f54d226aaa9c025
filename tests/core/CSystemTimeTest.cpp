/*
 * Checks the conversions between seconds as a double and whole time units, and the values that
 * come from the platform: the current time, event timestamps, waiting and the double-click
 * interval. The clock is the test loop's virtual one, which moves only when told to, so exact
 * times can be expected.
 */
#include <gtest/gtest.h>

#include "core/CSystemTime.h"
#include "plat/loop/Clock.h"
#include "plat/testing/Loop.h"
#include "plat/testing/UserDefaults.h"
#include "plat/ui/Event.h"

namespace Dravon {
namespace {

TEST(CSystemTime, ConvertsToAndFromTickUnits)
{
    // Ticks are sixtieths of a second without a sign, so they equal the sixtieths column except
    // below zero, where they stay at 0. In the second row 0.0125 s is 12.5 thousandths, which
    // gives 13, but 1.25 hundredths, which gives 1.
    struct Row {
        double seconds;
        unsigned int ticks;
        int tenths, sixtieths, hundredths, thousandths;
    } const rows[] = {
        { 1.0, 60, 10, 60, 100, 1000 },
        { 0.0125, 1, 0, 1, 1, 13 },   // halves round away from zero
        { 0.005, 0, 0, 0, 1, 5 },
        { -0.05, 0, -1, -3, -5, -50 }, // no negative ticks
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.seconds);
        CSystemTime const time(row.seconds);
        EXPECT_EQ(time.GetOSTime(), row.ticks);
        EXPECT_EQ(time.Get10ths(), row.tenths);
        EXPECT_EQ(time.Get60ths(), row.sixtieths);
        EXPECT_EQ(time.Get100ths(), row.hundredths);
        EXPECT_EQ(time.Get1000ths(), row.thousandths);
    }
}

TEST(CSystemTime, SettersDivideByTheirUnit)
{
    CSystemTime time;
    time.Set60ths(90);
    EXPECT_DOUBLE_EQ(time.Seconds(), 1.5);
    time.SetOSTime(30);
    EXPECT_DOUBLE_EQ(time.Seconds(), 0.5);
    time.Set10ths(-3);
    EXPECT_DOUBLE_EQ(time.Seconds(), -0.3);
    time.Set1000ths(250);
    EXPECT_DOUBLE_EQ(time.Seconds(), 0.25);
}

TEST(CSystemTime, HugeTimesHoldToTheRangeOfInt)
{
    EXPECT_EQ(CSystemTime(1e12).Get1000ths(), 2147483647);
    // The lowest int cannot be written as a single int literal, hence the subtraction.
    EXPECT_EQ(CSystemTime(-1e12).Get1000ths(), -2147483647 - 1);
}

TEST(CSystemTime, NowAndEventsShareTheClock)
{
    plat::testing::Loop::advanceClock(12.5);
    EXPECT_DOUBLE_EQ(CSystemTime::Now().Seconds(), plat::loop::Clock::now());
    EXPECT_EQ(SystemTicks(), CSystemTime::Now().GetOSTime());
    plat::ui::Event event;
    event.timestamp = 3.25;
    EXPECT_DOUBLE_EQ(CSystemTime(event).Seconds(), 3.25);
}

TEST(CSystemTime, WaitMovesTheVirtualClockByWholeMilliseconds)
{
    double const before = plat::loop::Clock::now();
    Wait(0.0404);
    // Of the 40.4 ms asked for, 40 ms pass; the fraction of a millisecond is lost.
    EXPECT_NEAR(plat::loop::Clock::now() - before, 0.040, 1e-9);
}

TEST(CSystemTime, DoubleClickComesFromTheUserDefault)
{
    char const* const key = "com.apple.mouse.doubleClickThreshold";
    plat::testing::ClearUserDefaults();
    EXPECT_DOUBLE_EQ(CSystemTime::DoubleClick().Seconds(), 0.5);
    plat::testing::SetUserDefault(key, 0.3);
    EXPECT_DOUBLE_EQ(CSystemTime::DoubleClick().Seconds(), 0.3);
    // A stored 0 counts as not set and brings back the 0.5 s used when there is no value.
    plat::testing::SetUserDefault(key, 0.0);
    EXPECT_DOUBLE_EQ(CSystemTime::DoubleClick().Seconds(), 0.5);
    // The setting outlives the test body, so it is taken out again before other tests run.
    plat::testing::RemoveUserDefault(key);
}

} // namespace
} // namespace Dravon
