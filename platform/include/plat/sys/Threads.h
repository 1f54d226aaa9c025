#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// Threads and atomics of the stand-in platform.
namespace plat::sys {

// The identity of a thread ("task"), comparable for equality. Each thread
// gets a number of its own the first time it asks; 0 is never given out.
struct TaskID {
    std::uint64_t value = 0;
    friend bool operator==(TaskID, TaskID) = default;
};
TaskID CurrentTaskID();

// Durations for CriticalRegion::Enter, in milliseconds.
enum : std::int32_t {
    kDurationImmediate = 0,
    kDurationForever = 0x7FFFFFFF,
};

// A critical region: a lock that the thread holding it may enter again; it is
// free once every Enter of that thread has been matched by an Exit.
class CriticalRegion {
public:
    CriticalRegion() = default;
    CriticalRegion(CriticalRegion const&) = delete;
    CriticalRegion& operator=(CriticalRegion const&) = delete;

    // Waits up to `duration` milliseconds (kDurationForever: without limit);
    // answers whether the region was entered.
    bool Enter(std::int32_t duration = kDurationForever);
    // Answers false, and does nothing, when the caller does not hold it.
    bool Exit();

private:
    std::mutex mMutex;
    std::condition_variable mFree;
    TaskID mOwner;
    std::uint32_t mDepth = 0;
};

// Adds `amount` to the 32-bit value with a full memory barrier and answers
// the new value; the addition wraps.
std::int32_t AtomicAdd32Barrier(std::int32_t amount, std::int32_t* value);

} // namespace plat::sys
