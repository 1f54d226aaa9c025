#pragma once

#ifndef PLAT_TESTING
#error "plat/testing/ is the stand-in's test-control surface: only tests, the test host and tools include it"
#endif

#include <cstdint>
#include <stdexcept>
#include <string>

namespace plat::testing {

// Thrown when a loop under test would wait for nothing (no event queued, no
// scripted input, no timer due) or runs away past the virtual-time or pass
// limit. The message says which loop and why.
class LoopFailure : public std::runtime_error {
public:
    explicit LoopFailure(std::string const& message);
    ~LoopFailure() override;
};

// Control of the clock, the run loop and the application's event state.
class Loop {
public:
    // Puts the stand-in into its test state: the virtual clock at `start`,
    // no event queued, no current event, no timer or observer scheduled, no
    // scripted input, no key or button down, the US keyboard layout, this
    // process in front, no Apple event handler, queued or recorded Apple
    // event, no file panel or menu recorded, every pasteboard empty, mouse
    // coalescing off (every move arrives), the system UI mode normal, the
    // limits at their defaults and no failure recorded. Tests start this
    // way.
    static void reset(double start = 0.0);

    // Back to the monotonic clock (the command-line host); the guard is off.
    static void useRealClock();

    // Moves the virtual clock forward without running any loop: timers that
    // fall due fire the next time a loop runs.
    static void advanceClock(double seconds);
    // From now until the next reset, each reading of the virtual clock moves
    // it on by `seconds` first, so that code that waits by reading the
    // clock in a loop sees time pass (0 turns it off).
    static void setClockStep(double seconds);

    // The guard: the most virtual time the loops may wait in all since the
    // last reset (default 3600 s), and the most passes a loop may make
    // without time passing (default 200000).
    static void setTimeLimit(double seconds);
    static void setPassLimit(std::uint64_t passes);
};

} // namespace plat::testing
