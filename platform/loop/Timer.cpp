/*
 * Builds timers that first fire one interval after their creation, by the clock in use at that
 * moment.
 */
#include "plat/loop/Timer.h"

#include "plat/loop/Clock.h"

namespace plat::loop {

namespace {

constexpr double kShortestInterval = 0.0001;

} // namespace

std::shared_ptr<Timer> Timer::create(double interval, bool repeats, Callback callback)
{
    return std::shared_ptr<Timer>(new Timer(interval, repeats, std::move(callback)));
}

// An interval of zero or less becomes 0.0001, since the run loop divides by it. m_fireDate uses
// m_interval, which must therefore be declared before it.
Timer::Timer(double interval, bool repeats, Callback callback)
    : RunLoopItem(repeats)
    , m_interval(interval > 0.0 ? interval : kShortestInterval)
    , m_fireDate(Clock::now() + m_interval)
    , m_callback(std::move(callback))
{
}

Timer::~Timer() = default;

} // namespace plat::loop
