#include "plat/loop/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "loop/ClockControl.h"
#include "loop/LoopGuard.h"

namespace plat::loop {

namespace {

using Steady = std::chrono::steady_clock;

// The moment the library was loaded stands for the system's start: only
// differences matter, and small values keep tick counts small.
const Steady::time_point gStart = Steady::now();

// Read from any thread (a thread may stamp a time); moved only by the main
// thread.
std::atomic<bool> gVirtual { false };
std::atomic<double> gVirtualNow { 0.0 };
// How far the virtual clock moves on by itself at each reading (0: it stands
// still between advances).
std::atomic<double> gStep { 0.0 };

} // namespace

double Clock::now()
{
    if (gVirtual.load(std::memory_order_acquire)) {
        double const step = gStep.load(std::memory_order_acquire);
        if (step > 0.0)
            return gVirtualNow.fetch_add(step, std::memory_order_acq_rel) + step;
        return gVirtualNow.load(std::memory_order_acquire);
    }
    return std::chrono::duration<double>(Steady::now() - gStart).count();
}

std::uint32_t Clock::ticks()
{
    double const t = std::floor(now() * 60.0);
    return t <= 0.0 ? 0u : static_cast<std::uint32_t>(static_cast<std::uint64_t>(t));
}

void Clock::sleep(double seconds)
{
    if (!(seconds > 0.0))
        return;
    if (detail::clockIsVirtual()) {
        double const from = now();
        detail::noteWait(from, from + seconds, "a thread sleep");
        detail::advanceVirtualClockTo(from + seconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

namespace detail {

bool clockIsVirtual()
{
    return gVirtual.load(std::memory_order_acquire);
}

void useVirtualClock(double start)
{
    gVirtualNow.store(start, std::memory_order_release);
    gStep.store(0.0, std::memory_order_release);
    gVirtual.store(true, std::memory_order_release);
}

void useRealClock()
{
    gVirtual.store(false, std::memory_order_release);
}

void advanceVirtualClockTo(double time)
{
    if (time > gVirtualNow.load(std::memory_order_acquire))
        gVirtualNow.store(time, std::memory_order_release);
}

void setVirtualClockStep(double seconds)
{
    gStep.store(seconds > 0.0 ? seconds : 0.0, std::memory_order_release);
}

} // namespace detail

} // namespace plat::loop
