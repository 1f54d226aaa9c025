#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "core/CMutex.h"

namespace Dravon {
namespace {

TEST(CMutex, HolderMayEnterAgain)
{
    CMutex mutex;
    mutex.Enter();
    mutex.Enter();
    mutex.Leave();
    std::atomic<bool> entered{false};
    std::thread other([&] {
        mutex.Enter();
        entered = true;
        mutex.Leave();
    });
    // The other thread cannot get in until the last Leave.
    EXPECT_FALSE(entered.load());
    mutex.Leave();
    other.join();
    EXPECT_TRUE(entered.load());
}

} // namespace
} // namespace Dravon
