#pragma once

#include <memory>

#include "plat/ui/Event.h"
#include "windows/CTracker.h"

namespace Dravon {

class CTimer;

// The event-driven tracker: it starts as the polling tracker does but
// returns at once (Track), and from then on the window's platform side
// hands it each mouse and key event (ProcessOSMessage) while a timer of its
// own, every 0.03 s, feeds it the resting mouse again (so autoscroll goes on
// while the mouse stands still) and idle time, until the button that
// started it goes up:
//
//   factory -> SetOriginalClick -> CCoalescedTracker::Start (current, Track)
//     -> events and idle ticks (TrackChange, TrackIdle, ...)
//     -> release, TrackBegin false, Cancel, Abort or an exception
//     -> HaltTracker: timer gone, TrackEnd, TrackDispose, pointers cleared
//
// One such tracker at a time is the process's current one (a shared
// pointer): the views it tracks paint through it, the process's idle timer
// runs no idlers meanwhile, and the process's observer gives it idle time
// too, so idle time comes at no one rate. Exceptions inside Track cancel
// the tracker and are thrown on; inside ProcessOSMessage and the timer's
// ticks they cancel it and are swallowed.
class CNonPollingTracker : public CTracker {
public:
    // The period of the idle timer.
    static constexpr double kIdlePeriod = 0.03;

    // Each starts the idle timer.
    CNonPollingTracker(CView& view, CFlags<unsigned int> options);
    CNonPollingTracker(CView& view, CFlags<unsigned int> options, CPointL const& autoScrollMin);
    CNonPollingTracker(CFlags<unsigned int> options, CContext* context);
    ~CNonPollingTracker() override;

    // The current tracker; empty when none.
    static std::shared_ptr<CNonPollingTracker> gNonPollingTracker;
    // The current tracker when it tracks the view, held for the caller;
    // null otherwise.
    static std::shared_ptr<CNonPollingTracker> Tracking(CView const* view);

    // The click that Start tracks.
    void SetOriginalClick(CMouseClick const& click) { mOriginalClick = click; }
    CMouseClick const& GetOriginalClick() const { return mOriginalClick; }
    CMouseClick& GetOriginalClick() { return mOriginalClick; }
    // While false the idle timer does nothing.
    bool ExecuteIdleProc() const { return mExecuteIdleProc; }
    void ExecuteIdleProc(bool execute) { mExecuteIdleProc = execute; }
    // The idle timer; null once the tracker halted.
    CTimer* GetIdleTimer() const { return mIdleTimer.get(); }

    // Cancelled: not tracking, not accepted, then HaltTracker(true).
    void Cancel() override;
    // The start of tracking: the window's current tracker, TrackInitialize,
    // and TrackBegin, which begins tracking (the mouse captured) or, when it
    // answers false, halts it. Returns at once either way.
    void Track(CMouseClick const& click) override;

    // An event of the window's: a press (when click events are on), the
    // release of the tracked button (which halts the tracker before this
    // returns), moves, drags and modifier changes, keys (when wanted).
    // Answers whether it was handled: a press or key not asked for and
    // another button's release are not; a move that changed nothing is not;
    // other kinds are, with no action. False without a process or event.
    virtual bool ProcessOSMessage(plat::ui::EventPtr const& event);
    // Ends tracking: the idle timer goes, the mouse is let go, TrackEnd and
    // TrackDispose run as owed, the tracker no longer tracks, and the
    // window's current tracker and the current tracker are emptied where
    // they hold this tracker. The tracker may be gone once this returns.
    virtual void HaltTracker(bool cancelled);
    // HaltTracker(true) once tracking has begun; nothing before.
    virtual void Abort();

private:
    friend void NonPollingTrackerIdleProc(CTimer*, CSystemTime const&, CSystemTime const&, void*);

    // One tick for this tracker: the last event's mouse again (or idle
    // time), a halt once it no longer tracks, one idler step.
    void Idle(CSystemTime const& now);
    // An exception ends the tracker as cancelled; whatever its closing
    // hooks throw then is dropped.
    void CancelAfterFailure();

    std::unique_ptr<CTimer> mIdleTimer;
    bool mExecuteIdleProc = true;
    CMouseClick mOriginalClick;
};

// The idle timer's tick, every 0.03 s: the current tracker (whichever timer
// ticks), once it has begun and while its idle procedure runs, is fed the
// last event's mouse again, idle time when that changed nothing, halted
// once it no longer tracks, and one idler runs.
void NonPollingTrackerIdleProc(CTimer* timer, CSystemTime const& now, CSystemTime const& elapsed, void* data);

} // namespace Dravon
