#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace plat::loop {

class Observer;
class RunLoopItem;
class Timer;

// Run-loop modes. A loop runs in one mode at a time and serves only the
// timers and observers scheduled in that mode. Scheduling in kCommonModes
// schedules in each of the three standard modes.
inline constexpr std::string_view kDefaultMode = "default";
inline constexpr std::string_view kModalPanelMode = "modal-panel";
inline constexpr std::string_view kEventTrackingMode = "event-tracking";
inline constexpr std::string_view kCommonModes = "common";

enum class RunResult {
    TimedOut,     // the deadline came
    HandledInput, // input arrived (signalInput) and the run was asked to return for it
};

namespace detail {
void resetRunLoop();
}

// The main thread's run loop. Each pass of a run:
//
//   1. fires the timers of the mode that are due, earliest first;
//   2. returns when input has arrived and the caller asked for that;
//   3. returns when the deadline has come (a deadline already past makes
//      the run a poll: timers fire, observers do not, nothing waits);
//   4. calls the observers of the mode (the loop is about to wait);
//   5. waits until the next timer of the mode, the deadline, input, or a
//      wake-up, whichever comes first.
//
// Input comes from the application's event queue (it signals each posted
// event) and, under test, from the scripted user, who is asked for the next
// action whenever a loop would wait. Under test the wait moves the virtual
// clock; a wait with nothing that could end it fails the test (see
// plat::testing::Loop).
//
// Single-threaded: only wakeUp and signalInput may be called from another
// thread.
class RunLoop {
public:
    static RunLoop& main();

    RunLoop(RunLoop const&) = delete;
    RunLoop& operator=(RunLoop const&) = delete;

    // Schedules in one more mode. Nothing happens for an invalid timer.
    void addTimer(std::shared_ptr<Timer> const& timer, std::string_view mode);

    void addObserver(std::shared_ptr<Observer> const& observer, std::string_view mode);
    void removeObserver(std::shared_ptr<Observer> const& observer, std::string_view mode);

    RunResult run(std::string_view mode, double deadline, bool returnAfterInput);

    // Ends the current or next wait at once. Under test a wait cut short by
    // a wake-up still moves the virtual clock by a small step (at most 1 ms,
    // never past the next timer or the deadline), as real time passes while
    // a real loop goes round: a loop kept awake by an observer reaches its
    // timers instead of spinning on one instant.
    void wakeUp();

    // An input source has input: ends the wait and makes a run that returns
    // after input return.
    void signalInput();

private:
    friend class RunLoopItem;
    friend void detail::resetRunLoop();

    RunLoop() = default;

    void forget(RunLoopItem const* item);
    void fireTimers(std::string_view mode);
    void fireObservers(std::string_view mode);
    static void fire(RunLoopItem& item, std::function<void()> const& call);
    double nextTimerDate(std::string_view mode) const;
    void wait(std::string_view mode, double deadline);
    bool takeInput();
    void reset();

    std::vector<std::shared_ptr<Timer>> m_timers;       // in the order they were scheduled
    std::vector<std::shared_ptr<Observer>> m_observers; // by order, then as added

    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_input { false };
    bool m_wakeUp { false };
};

} // namespace plat::loop
