#pragma once

#include <cstdint>
#include <limits>

namespace plat::loop {

// A deadline that never comes, and one that has always passed (a poll).
inline constexpr double kDistantFuture = std::numeric_limits<double>::infinity();
inline constexpr double kDistantPast = -std::numeric_limits<double>::infinity();

// The system clock: seconds since the system started, the time base of event
// time stamps and of timer fire dates.
//
// In use it runs on the monotonic clock. Under test it is a virtual clock that
// only moves when a test advances it, when a run loop waits (the wait jumps to
// the moment the loop would wake) or when the thread waits (`sleep`), so that
// timing never depends on how fast the machine is.
class Clock {
public:
    static double now();

    // Sixtieths of a second since start (the platform's tick), truncated.
    static std::uint32_t ticks();

    // Blocks the calling thread for the given time; under test the virtual
    // clock moves on by that much instead. Timers do not fire meanwhile: the
    // thread is not running a loop.
    static void sleep(double seconds);
};

} // namespace plat::loop
