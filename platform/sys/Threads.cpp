/*
 * Hands out thread ids, uses them to make a lock that its owner can enter repeatedly, and adds to
 * integers atomically.
 */
#include "plat/sys/Threads.h"

#include <atomic>
#include <chrono>

namespace plat::sys {

TaskID CurrentTaskID()
{
    static std::atomic<std::uint64_t> next{1};
    thread_local TaskID const id{next.fetch_add(1)};
    return id;
}

bool CriticalRegion::Enter(std::int32_t duration)
{
    TaskID const self = CurrentTaskID();
    std::unique_lock lock(mMutex);
    // The owner re-enters without waiting; each success needs its own Exit.
    if (mDepth != 0 && mOwner == self) {
        ++mDepth;
        return true;
    }
    auto const isFree = [this] { return mDepth == 0; };
    // Any other negative duration counts as zero and tests once; a timeout leaves owner and depth
    // untouched.
    if (duration == kDurationForever)
        mFree.wait(lock, isFree);
    else if (!mFree.wait_for(lock, std::chrono::milliseconds(duration < 0 ? 0 : duration), isFree))
        return false;
    mOwner = self;
    mDepth = 1;
    return true;
}

bool CriticalRegion::Exit()
{
    std::unique_lock lock(mMutex);
    if (mDepth == 0 || !(mOwner == CurrentTaskID()))
        return false;
    if (--mDepth == 0) {
        mOwner = TaskID{};
        // Unlocked first, so the woken thread does not block on mMutex at once.
        lock.unlock();
        mFree.notify_one();
    }
    return true;
}

std::int32_t AtomicAdd32Barrier(std::int32_t amount, std::int32_t* value)
{
    // Unsigned arithmetic, so the wrap is defined.
    std::atomic_ref<std::uint32_t> target(*reinterpret_cast<std::uint32_t*>(value));
    std::uint32_t const old = target.fetch_add(static_cast<std::uint32_t>(amount), std::memory_order_seq_cst);
    // fetch_add returns the old value, so amount is added again: 5 plus 3 returns 8.
    return static_cast<std::int32_t>(old + static_cast<std::uint32_t>(amount));
}

} // namespace plat::sys
