/*
 * Checks task identities, the re-entrant critical region and the atomic add, using real threads.
 * Every thread is joined before its plain results are read, so those reads don't race.
 */
#include <atomic>
#include <climits>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "plat/sys/Threads.h"

namespace sys = plat::sys;

namespace {

TEST(TaskID, SameOnOneThreadDifferentAcrossThreads)
{
    sys::TaskID const mine = sys::CurrentTaskID();
    EXPECT_EQ(mine, sys::CurrentTaskID());
    EXPECT_NE(mine.value, 0u);
    sys::TaskID other;
    std::thread([&] { other = sys::CurrentTaskID(); }).join();
    EXPECT_NE(mine, other);
}

// Tries the region from a new thread, because the holder's own thread would be let in again. A
// successful Enter is undone on that same thread, since only the holder may exit.
bool EnterFromOtherThread(sys::CriticalRegion& region, std::int32_t duration)
{
    bool entered = false;
    std::thread([&] {
        entered = region.Enter(duration);
        if (entered)
            region.Exit();
    }).join();
    return entered;
}

TEST(CriticalRegion, HolderMayEnterAgainOthersMayNot)
{
    sys::CriticalRegion region;
    ASSERT_TRUE(region.Enter());
    ASSERT_TRUE(region.Enter(sys::kDurationImmediate));
    EXPECT_FALSE(EnterFromOtherThread(region, sys::kDurationImmediate));
    EXPECT_TRUE(region.Exit());
    // Still held once: one Enter is not yet matched.
    EXPECT_FALSE(EnterFromOtherThread(region, 1));
    EXPECT_TRUE(region.Exit());
    EXPECT_TRUE(EnterFromOtherThread(region, sys::kDurationForever));
}

TEST(CriticalRegion, ExitWithoutHoldingIsRefused)
{
    sys::CriticalRegion region;
    EXPECT_FALSE(region.Exit());
    ASSERT_TRUE(region.Enter());
    // Starts as true, so the false checked below must come from Exit.
    bool exited = true;
    std::thread([&] { exited = region.Exit(); }).join();
    EXPECT_FALSE(exited);
    EXPECT_TRUE(region.Exit());
}

TEST(CriticalRegion, WaiterGetsTheRegionWhenItIsFreed)
{
    sys::CriticalRegion region;
    ASSERT_TRUE(region.Enter());
    std::atomic<bool> entered{false};
    std::thread waiter([&] {
        entered = region.Enter();
        region.Exit();
    });
    // Doesn't depend on timing: whether or not the waiter has started, it can't get past Enter
    // while this thread holds the region.
    EXPECT_FALSE(entered.load());
    region.Exit();
    waiter.join();
    EXPECT_TRUE(entered.load());
}

TEST(AtomicAdd, AnswersNewValueAndWraps)
{
    std::int32_t value = 5;
    EXPECT_EQ(sys::AtomicAdd32Barrier(3, &value), 8);
    EXPECT_EQ(sys::AtomicAdd32Barrier(-8, &value), 0);
    // Signed overflow in plain C++ is undefined, but this call must wrap from the largest value to
    // the smallest.
    value = INT_MAX;
    EXPECT_EQ(sys::AtomicAdd32Barrier(1, &value), INT_MIN);
}

TEST(AtomicAdd, NoIncrementIsLostAcrossThreads)
{
    // A plain integer on purpose: only the call makes the additions atomic. Four threads of 10000
    // steps must give exactly 40000.
    std::int32_t value = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i)
                sys::AtomicAdd32Barrier(1, &value);
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(value, 40000);
}

} // namespace
