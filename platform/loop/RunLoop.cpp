/*
 * Runs a loop in one mode: a pass fires the due timers, takes the input flag, checks the deadline,
 * calls the observers and then waits. Timers and observers sit in the loop's lists and carry their
 * own modes, so scheduling changes both. The mutex guards only the input and wake-up flags; the
 * lists have no lock, so scheduling belongs on the thread that runs the loop. On the real clock a
 * wait blocks, while on the virtual clock it moves time straight to the next date that matters.
 */
#include "plat/loop/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "loop/ClockControl.h"
#include "loop/LoopGuard.h"
#include "loop/WaitFeed.h"
#include "plat/loop/Clock.h"
#include "plat/loop/Observer.h"
#include "plat/loop/Timer.h"

namespace plat::loop {

namespace {

// How far the virtual clock moves when a wake-up cuts a wait short.
constexpr double kWakeUpStep = 0.001;

detail::WaitFeed gWaitFeed = nullptr;

// The modes a scheduling call names: the common modes stand for the three
// standard ones.
std::vector<std::string_view> modesNamed(std::string_view mode)
{
    if (mode == kCommonModes)
        return { kDefaultMode, kModalPanelMode, kEventTrackingMode };
    return { mode };
}

void addModes(std::vector<std::string>& modes, std::string_view mode)
{
    for (std::string_view const m : modesNamed(mode)) {
        if (std::find(modes.begin(), modes.end(), m) == modes.end())
            modes.emplace_back(m);
    }
}

} // namespace

RunLoop& RunLoop::main()
{
    static RunLoop loop;
    return loop;
}

void RunLoop::addTimer(std::shared_ptr<Timer> const& timer, std::string_view mode)
{
    if (!timer || !timer->m_valid)
        return;
    // Adding a timer again only adds modes; the list holds it once, so it cannot fire twice in a
    // pass.
    if (std::find(m_timers.begin(), m_timers.end(), timer) == m_timers.end())
        m_timers.push_back(timer);
    addModes(timer->m_modes, mode);
}

void RunLoop::addObserver(std::shared_ptr<Observer> const& observer, std::string_view mode)
{
    if (!observer || !observer->m_valid)
        return;
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) {
        // upper_bound puts equal orders in the sequence they were added: a new 0 in the list 0, 10
        // lands between the two.
        auto const at = std::upper_bound(m_observers.begin(), m_observers.end(), observer->m_order,
                                         [](int order, std::shared_ptr<Observer> const& o) {
                                             return order < o->m_order;
                                         });
        m_observers.insert(at, observer);
    }
    addModes(observer->m_modes, mode);
}

void RunLoop::removeObserver(std::shared_ptr<Observer> const& observer, std::string_view mode)
{
    if (!observer)
        return;
    auto& modes = observer->m_modes;
    for (std::string_view const m : modesNamed(mode))
        modes.erase(std::remove(modes.begin(), modes.end(), m), modes.end());
    // Leaving its last mode drops the observer from the list but does not invalidate it, so it can
    // be added again.
    if (modes.empty())
        forget(observer.get());
}

void RunLoop::forget(RunLoopItem const* item)
{
    std::erase_if(m_timers, [item](auto const& t) { return t.get() == item; });
    std::erase_if(m_observers, [item](auto const& o) { return o.get() == item; });
}

RunResult RunLoop::run(std::string_view mode, double deadline, bool returnAfterInput)
{
    for (;;) {
        detail::notePass(mode);
        fireTimers(mode);
        // takeInput stands first so that the flag is cleared even when input does not end the run.
        // Input also wins over a deadline that has passed, and due timers have fired by then in
        // either case.
        if (takeInput() && returnAfterInput)
            return RunResult::HandledInput;
        if (Clock::now() >= deadline)
            return RunResult::TimedOut;
        fireObservers(mode);
        wait(mode, deadline);
    }
}

// Marks an observer or timer as firing for the length of its callback, so that
// a loop nested in the callback leaves it alone, and retires a one-shot once it
// has fired, also when the callback throws.
void RunLoop::fire(RunLoopItem& item, std::function<void()> const& call)
{
    struct Fired {
        RunLoopItem& item;
        ~Fired()
        {
            item.m_firing = false;
            if (!item.m_repeats)
                item.invalidate();
        }
    } const fired { item };
    item.m_firing = true;
    call();
}

void RunLoop::fireTimers(std::string_view mode)
{
    // One reading serves the whole pass: a timer that falls due during these callbacks waits for
    // the next pass. The copied pointers keep timers alive when a callback drops them from the
    // list.
    double const now = Clock::now();
    std::vector<std::shared_ptr<Timer>> due;
    for (auto const& timer : m_timers) {
        if (timer->m_valid && !timer->m_firing && timer->m_fireDate <= now && timer->isScheduledIn(mode))
            due.push_back(timer);
    }
    std::stable_sort(due.begin(), due.end(),
                     [](auto const& a, auto const& b) { return a->m_fireDate < b->m_fireDate; });

    for (auto const& timer : due) {
        // An earlier callback may have invalidated, rescheduled or be running
        // this one.
        if (!timer->m_valid || timer->m_firing || timer->m_fireDate > now || !timer->isScheduledIn(mode))
            continue;
        // The date moves on before the callback runs, so a date the callback sets itself is kept.
        // Missed firings are dropped, not made up: date 1.0, interval 0.5 and now 2.2 give 1.5,
        // then two more intervals, so 2.5.
        if (timer->m_repeats) {
            double next = timer->m_fireDate + timer->m_interval;
            if (next <= now)
                next += std::ceil((now - next) / timer->m_interval) * timer->m_interval;
            // Needed when now falls exactly on the grid: with now 2.0 the line above gives 2.0,
            // which would be due again at once; this makes it 2.5.
            if (next <= now)
                next += timer->m_interval;
            timer->m_fireDate = next;
        }
        fire(*timer, [&] { timer->m_callback(*timer); });
    }
}

void RunLoop::fireObservers(std::string_view mode)
{
    std::vector<std::shared_ptr<Observer>> scheduled;
    for (auto const& observer : m_observers) {
        if ((observer->m_activities & kActivityBeforeWaiting) && observer->isScheduledIn(mode))
            scheduled.push_back(observer);
    }
    // Walks a copy, since a callback may add or remove observers, and checks each one again for
    // the same reason.
    for (auto const& observer : scheduled) {
        if (!observer->m_valid || observer->m_firing || !observer->isScheduledIn(mode))
            continue;
        fire(*observer, [&] { observer->m_callback(*observer, kActivityBeforeWaiting); });
    }
}

double RunLoop::nextTimerDate(std::string_view mode) const
{
    double next = kDistantFuture;
    for (auto const& timer : m_timers) {
        // A timer whose callback is running cannot fire here, so it cannot
        // end this wait either.
        if (timer->m_valid && !timer->m_firing && timer->isScheduledIn(mode))
            next = std::min(next, timer->m_fireDate);
    }
    return next;
}

void RunLoop::wait(std::string_view mode, double deadline)
{
    double const now = Clock::now();
    // Read after the observers have run, so a timer they added can still shorten this wait.
    double until = std::min(deadline, nextTimerDate(mode));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The flag stays set for takeInput on the next pass.
        if (m_input)
            return;
        if (m_wakeUp) {
            m_wakeUp = false;
            if (detail::clockIsVirtual()) {
                // Without this step a loop woken on every pass would hold virtual time still and
                // never reach its deadline. The step stops at the next date: from 5.0 with a timer
                // at 5.0004 it goes to 5.0004, not 5.001.
                double const to = std::min(now + kWakeUpStep, until);
                detail::noteWait(now, to, mode);
                detail::advanceVirtualClockTo(to);
            }
            return;
        }
    }

    // Called with the mutex released, because signalInput takes it. A feed that leaves hold alone
    // does not shorten the wait.
    if (gWaitFeed) {
        double hold = kDistantFuture;
        if (gWaitFeed(now, hold))
            return;
        until = std::min(until, hold);
    }

    if (detail::clockIsVirtual()) {
        // Nothing could move the virtual clock from here, so this fails instead of blocking.
        if (until == kDistantFuture) {
            detail::failLoop("a loop in mode \"" + std::string(mode)
                             + "\" would wait for ever: no input arrived, none is scripted and no "
                               "timer is due in that mode");
        }
        detail::noteWait(now, until, mode);
        detail::advanceVirtualClockTo(until);
        return;
    }

    std::unique_lock<std::mutex> lock(m_mutex);
    // The flags are tested under the lock, so a signal sent since the first check is not lost.
    auto const woken = [this] { return m_input || m_wakeUp; };
    if (until == kDistantFuture)
        m_condition.wait(lock, woken);
    else if (until > now)
        m_condition.wait_for(lock, std::chrono::duration<double>(until - now), woken);
    // Uses up the wake-up but leaves m_input for takeInput.
    m_wakeUp = false;
}

bool RunLoop::takeInput()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    bool const input = m_input;
    m_input = false;
    return input;
}

void RunLoop::wakeUp()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Ends one wait without counting as input, so run goes on. Set while no wait is running,
        // it cuts the next one short; several calls before that merge into one.
        m_wakeUp = true;
    }
    m_condition.notify_all();
}

void RunLoop::signalInput()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_input = true;
    }
    m_condition.notify_all();
}

void RunLoop::reset()
{
    // Invalidating erases from the lists: walk copies.
    for (auto const& timer : std::vector(m_timers))
        timer->invalidate();
    for (auto const& observer : std::vector(m_observers))
        observer->invalidate();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_input = false;
    m_wakeUp = false;
}

namespace detail {

void resetRunLoop()
{
    RunLoop::main().reset();
}

void setWaitFeed(WaitFeed feed)
{
    gWaitFeed = feed;
}

} // namespace detail

} // namespace plat::loop
