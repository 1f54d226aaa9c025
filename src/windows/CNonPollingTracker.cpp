/*
 * Runs a tracker from events and timer ticks instead of a loop. Track starts it and returns;
 * ProcessOSMessage then passes events to the tracker's hooks and records each as the process's
 * last event, which Idle replays when the timer ticks. The ways of ending meet in HaltTracker,
 * which stops the timer, closes tracking and empties the pointers to the tracker. Because the
 * shared current pointer may be the last owner, methods that go on after a halt hold a reference
 * of their own.
 */
#include "windows/CNonPollingTracker.h"

#include <exception>

#include "core/CIdler.h"
#include "core/CProcess.h"
#include "core/CTimer.h"
#include "graphics/CSaveGraphicsPort.h"
#include "views/CContext.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CPreserveMouseSmoothing.h"
#include "windows/EventIDs.h"

namespace Dravon {

namespace {

// Holds the current tracker while this one is it, so that halting it does
// not destroy it under a caller that goes on.
std::shared_ptr<CNonPollingTracker> HoldIfCurrent(CNonPollingTracker const* tracker)
{
    // Null when the tracker is not the current one; its lifetime then rests with the caller.
    std::shared_ptr<CNonPollingTracker> held = CNonPollingTracker::gNonPollingTracker;
    return held.get() == tracker ? held : nullptr;
}

} // namespace

std::shared_ptr<CNonPollingTracker> CNonPollingTracker::gNonPollingTracker;

std::shared_ptr<CNonPollingTracker> CNonPollingTracker::Tracking(CView const* view)
{
    std::shared_ptr<CNonPollingTracker> tracker = gNonPollingTracker;
    if (tracker && tracker->GetView() == view)
        return tracker;
    return nullptr;
}

CNonPollingTracker::CNonPollingTracker(CView& view, CFlags<unsigned int> options)
    : CNonPollingTracker(view, options, CPointL())
{
}

// The timer receives this tracker as its data, but the tick procedure ignores that and serves
// whichever tracker is current.
CNonPollingTracker::CNonPollingTracker(CView& view, CFlags<unsigned int> options, CPointL const& autoScrollMin)
    : CTracker(view, options, autoScrollMin)
    , mIdleTimer(std::make_unique<CTimer>(kIdlePeriod, NonPollingTrackerIdleProc, this, nullptr))
{
    mIdleTimer->StartTicking();
}

CNonPollingTracker::CNonPollingTracker(CFlags<unsigned int> options, CContext* context)
    : CTracker(options, context)
    , mIdleTimer(std::make_unique<CTimer>(kIdlePeriod, NonPollingTrackerIdleProc, this, nullptr))
{
    mIdleTimer->StartTicking();
}

// Defined here, where CTimer is a complete type, as the unique_ptr to it needs for deletion.
CNonPollingTracker::~CNonPollingTracker() = default;

void CNonPollingTracker::Cancel()
{
    // The flags change before the halt, so hooks run while closing already find the tracker
    // cancelled and not accepted.
    SetFlag(kTracking | kAccepted, false);
    SetFlag(kCancelled, true);
    HaltTracker(true);
}

void CNonPollingTracker::CancelAfterFailure()
{
    // Called from catch blocks: a second exception is dropped here so that the first stays the
    // current one, which lets Track throw it on.
    try {
        Cancel();
    } catch (...) {
    }
}

void CNonPollingTracker::Track(CMouseClick const& click)
{
    std::shared_ptr<CNonPollingTracker> const hold = HoldIfCurrent(this);
    CPreserveMouseSmoothing const smoothing((Flags() & kSmoothMouse) != 0);
    try {
        // Forgets events from before this tracking, so that an idle tick cannot replay a stale
        // mouse position.
        if (CProcess* const process = CProcess::Get())
            process->ClearLastOSEvent();
        CContext* const context = GetContext();
        if (!context) {
            // Nothing to track in: no longer current.
            HaltTracker(false);
            return;
        }
        // Set before StartTracking and TrackBegin, so their hooks already find this tracker in the
        // context.
        context->SetCurrentTracker(this);
        CSaveGraphicsPort const save(context);
        StartTracking(click);
        // A hook that closed the window ended the tracker (WindowGone):
        // nothing of the start is left to do.
        bool const begun = GetContext() && TrackBegin();
        if (!GetContext())
            return;
        if (begun) {
            // Until this is set, timer ticks and Abort leave the tracker alone, so neither can act
            // on a half-made start.
            SetFlag(kBegun, true);
            context->CaptureMouse();
            // Set only after the capture returned, so a capture that throws is not recorded as
            // held.
            SetFlag(kMouseCaptured, true);
            CMouseState now = CurrentMouse();
            // Place and modifiers stay as they were, but the time is renewed, since TrackBegin may
            // have taken a while.
            now.SetTime(CSystemTime::Now());
            SetCurrentMouse(now);
        } else {
            SetFlag(kAccepted, false);
            HaltTracker(false);
        }
    } catch (...) {
        CancelAfterFailure();
        throw;
    }
}

bool CNonPollingTracker::ProcessOSMessage(plat::ui::EventPtr const& event)
{
    CProcess* const process = CProcess::Get();
    if (!process || !event)
        return false;
    std::shared_ptr<CNonPollingTracker> const hold = HoldIfCurrent(this);
    // Recorded before it is handled and whatever the outcome, as Idle reads the last event from
    // the process.
    process->SetLastOSEvent(event);
    using enum plat::ui::EventType;
    bool handled = false;
    try {
        plat::ui::EventType const type = event->type;
        if (plat::ui::eventIsOneOf(*event, { LeftMouseDown, RightMouseDown, OtherMouseDown })) {
            if (Flags() & kClickEvents) {
                HandleClick(CMouseClick(*event, kMsg_MouseDown));
                handled = true;
            }
        } else if (plat::ui::eventIsOneOf(*event, { LeftMouseUp, RightMouseUp, OtherMouseUp })) {
            // If the left button began the tracking, a right release fails this test and is left
            // unhandled while tracking goes on.
            if (CMouseClick::ButtonOf(*event) == Button()) {
                MouseUp();
                HaltTracker(false);
                return true;
            }
        } else if (plat::ui::eventIsOneOf(
                       *event, { MouseMoved, LeftMouseDragged, RightMouseDragged, OtherMouseDragged, FlagsChanged })) {
            // A modifier change carries no mouse position, so its state is built with the live
            // mouse location.
            handled = HandleMouse(CMouseState(*event));
        } else if (plat::ui::eventIsOneOf(*event, { KeyDown, KeyUp })) {
            if (WantsKeyEvents()) {
                CKeyboardMessage message(*event);
                HandleKeyboard(message);
                // A key press is delivered twice, first under its own id and then as kMsg_KeyChar;
                // a key release is delivered once.
                if (type == KeyDown) {
                    message.SetID(kMsg_KeyChar);
                    HandleKeyboard(message);
                }
                handled = true;
            }
        } else {
            handled = true;
        }
        // A handler may have ended the tracking. Before the tracker has begun, Track decides its
        // fate instead.
        if (HasBegun() && !IsTracking())
            HaltTracker(false);
    } catch (...) {
        CancelAfterFailure();
        return false;
    }
    return handled;
}

void CNonPollingTracker::HaltTracker(bool cancelled)
{
    // The timer is null after the first halt, so a repeated call skips this part. The id is read
    // while the timer still exists.
    if (mIdleTimer) {
        unsigned int const id = mIdleTimer->GetID();
        mIdleTimer->StopTicking();
        CTimerUtils::DeletedTimerID(id);
        mIdleTimer.reset();
    }
    // A halted tracker tracks no more, whichever way it ended.
    SetFlag(kTracking, false);
    // A failure while closing is kept until the pointers are emptied; thrown at once, it would
    // leave a halted tracker current.
    std::exception_ptr failure;
    try {
        CloseTracking(cancelled);
    } catch (...) {
        failure = std::current_exception();
    }
    ClearWindowTracker();
    // Emptying the pointer may destroy this tracker: nothing of it is
    // touched after.
    if (gNonPollingTracker.get() == this)
        std::shared_ptr<CNonPollingTracker>(std::move(gNonPollingTracker)).reset();
    // The failure is a local, so it can be thrown even when the tracker is already gone.
    if (failure)
        std::rethrow_exception(failure);
}

void CNonPollingTracker::Abort()
{
    if (HasBegun())
        HaltTracker(true);
}

void CNonPollingTracker::Idle(CSystemTime const& now)
{
    try {
        // Idle time needs both flags: tracking still on and idle events asked for.
        unsigned int const wanted = kTracking | kIdleEvents;
        CProcess* const process = CProcess::Get();
        plat::ui::EventPtr const last = process ? process->GetLastOSEvent() : nullptr;
        if (last && CMouseState::HasValidMousePosition(*last)) {
            CMouseState const state(*last);
            if (CView* const view = GetView())
                view->SetCursor(state);
            // The mouse goes first and the flags are read after it, so a mouse step that ends the
            // tracking gets no idle time.
            if (!HandleMouse(state) && (Flags() & wanted) == wanted)
                HandleIdle(now);
        } else if ((Flags() & wanted) == wanted) {
            HandleIdle(now);
        }
        if (!IsTracking())
            HaltTracker(false);
    } catch (...) {
        CancelAfterFailure();
    }
    // Outside the try block, so an idler gets its turn even after a failed tick.
    CIdler::ProcessNext();
}

void NonPollingTrackerIdleProc(CTimer*, CSystemTime const& now, CSystemTime const&, void*)
{
    // This copy keeps the tracker alive for the whole tick, including what Idle does after a halt.
    std::shared_ptr<CNonPollingTracker> const tracker = CNonPollingTracker::gNonPollingTracker;
    if (tracker && tracker->HasBegun() && tracker->ExecuteIdleProc())
        tracker->Idle(now);
}

} // namespace Dravon
