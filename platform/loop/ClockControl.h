#pragma once

// The clock's switch between the monotonic clock and the virtual clock of the
// tests. Only the stand-in's own sources see it; tests reach it through
// plat::testing::Loop.

namespace plat::loop::detail {

bool clockIsVirtual();
void useVirtualClock(double start);
void useRealClock();

// Moves the virtual clock forward to `time` (never backwards).
void advanceVirtualClockTo(double time);
// Each reading of the virtual clock moves it on by `seconds` first (0: off).
void setVirtualClockStep(double seconds);

} // namespace plat::loop::detail
