#pragma once

#include <functional>
#include <memory>

#include "plat/loop/RunLoopItem.h"

namespace plat::loop {

// A timer of the main run loop. It fires only while it is scheduled
// (RunLoop::addTimer) and a loop runs in one of its modes. A repeating timer
// keeps its rhythm: after firing it is next due one interval after the date
// it was due, skipping the dates that already passed, so a late timer fires
// once and not once per missed interval. A one-shot timer is invalidated once
// it has fired.
//
// Timers are shared: the run loop holds one reference while the timer is
// scheduled and another while its callback runs, so the callback may
// invalidate the timer and drop every reference of its own.
class Timer : public RunLoopItem {
public:
    using Callback = std::function<void(Timer&)>;

    // First due `interval` seconds from now. An interval of 0 or less is
    // taken as 0.1 ms, so a repeating timer cannot hold a loop on one
    // instant.
    static std::shared_ptr<Timer> create(double interval, bool repeats, Callback callback);

    ~Timer();

    double interval() const { return m_interval; }
    double fireDate() const { return m_fireDate; }

private:
    friend class RunLoop;

    Timer(double interval, bool repeats, Callback callback);

    double m_interval;
    double m_fireDate;
    Callback m_callback;
};

} // namespace plat::loop
