#pragma once

#include <memory>

#include "core/CLink.h"
#include "core/CSystemTime.h"

namespace Dravon {

class CTimer;
class CWindow;
class STRAVELLCocoaTimer;

// A timer's callback: the timer, the current time, the time elapsed since
// its last firing, and the user data given with the callback.
using TimerProc = void (*)(CTimer* timer, CSystemTime const& now, CSystemTime const& elapsed, void* data);

// A periodic timer. While it ticks, a repeating timer of the main run loop
// (STRAVELLCocoaTimer) fires it every period in the default, modal-panel
// and event-tracking modes; it then calls DoFire, which calls the callback.
// A ticking timer is also on one global list, newest first, which PollTimers
// and NextTimerWait walk from the oldest: loops of the framework's own poll
// timers between waits.
//
// A callback may delete its own timer. PollTimers reads the next timer to
// visit before firing, and reads it again afterwards unless the firing
// recorded the fired timer's id as deleted (CTimerUtils::DeletedTimerID);
// code that deletes a timer from inside a firing records its id first.
class CTimer : public CLink<CTimer> {
public:
    enum : unsigned int {
        kTicking = 1,
        // A held ticking timer is skipped by polling but still counts for
        // the next wait.
        kHeld = 2,
    };

    // None of the constructors starts the timer; the period is 1 s unless
    // given.
    explicit CTimer(CWindow* window = nullptr);
    CTimer(CSystemTime period, CWindow* window);
    CTimer(TimerProc callback, void* data, CWindow* window);
    CTimer(CSystemTime period, TimerProc callback, void* data, CWindow* window);
    virtual ~CTimer();
    CTimer(CTimer const&) = delete;
    CTimer& operator=(CTimer const&) = delete;

    // Starting fails with the out-of-memory error -108 when the run loop's
    // timer cannot be made.
    void StartTicking();
    void StopTicking();
    void SetTicking(bool ticking);
    bool IsTicking() const { return (mFlags & kTicking) != 0; }
    bool IsHeld() const { return (mFlags & kHeld) != 0; }
    void SetHeld(bool held) { mFlags = held ? mFlags | kHeld : mFlags & ~kHeld; }

    CSystemTime GetPeriod() const { return mPeriod; }
    CSystemTime GetLastTime() const { return mLast; }
    // A ticking timer starts its period afresh.
    void SetPeriod(CSystemTime period);
    void ResetTime();

    void SetCallback(TimerProc callback, void* data);
    void ClearCallback();
    void AssociateWindow(CWindow* window) { mWindow = window; }
    CWindow* GetWindow() const { return mWindow; }

    // Fires a ticking timer now, due or not.
    void Fire();
    void Fire(CSystemTime now);
    // Fires a ticking timer that is not held when a period has passed.
    void Poll(CSystemTime now);
    // Shortens `wait` (negative: none chosen yet) to the time until this
    // ticking timer is due; 0 when it is overdue.
    void NextWait(CSystemTime now, CSystemTime& wait) const;

    static void NextTimerWait(CSystemTime now, CSystemTime& wait);
    static void PollTimers(CSystemTime now);

    // The run loop's timer's id; 0 without a valid one.
    unsigned int GetID() const;

    // Called by the run loop's timer: fires a ticking timer, reporting what
    // it throws.
    void OSTimerProc(CSystemTime now);

protected:
    virtual void DoStartTicking() {}
    virtual void DoStopTicking() {}
    virtual void DoFire(CSystemTime now, CSystemTime elapsed);

private:
    void FireAt(CSystemTime now);

    unsigned int mFlags = 0;
    CSystemTime mPeriod = 1.0;
    CSystemTime mLast;
    TimerProc mCallback = nullptr;
    void* mData = nullptr;
    CWindow* mWindow = nullptr;
    std::unique_ptr<STRAVELLCocoaTimer> mNative;
};

// The id of a timer deleted from inside a firing, so that PollTimers does
// not touch it again; 0 for none.
class CTimerUtils {
public:
    static unsigned int DeletedTimerID();
    static void DeletedTimerID(unsigned int id);
};

} // namespace Dravon
