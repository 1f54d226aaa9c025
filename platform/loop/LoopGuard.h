#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The guard that keeps a loop under test from hanging the test: a loop that
// would wait for nothing, or that runs away, fails with a message instead.
// Only the virtual clock arms it; with the real clock a loop waits as a real
// one does.

namespace plat::loop::detail {

// Reports a failed loop: throws plat::testing::LoopFailure. A failure that
// some caller swallowed (an event loop that reports every exception and goes
// on) must not turn into a hang either: the next failure before the guard is
// reset prints its message and aborts the process.
[[noreturn]] void failLoop(std::string const& message);

// A wait that moves the virtual clock from `from` to `to`; fails when the
// waits since the last reset add up to more than the time limit.
void noteWait(double from, double to, std::string_view what);

// One pass of a loop; fails when too many passes go by without the clock
// moving.
void notePass(std::string_view what);

void resetLoopGuard();
void setLoopTimeLimit(double seconds);
void setLoopPassLimit(std::uint64_t passes);

} // namespace plat::loop::detail
