#pragma once

#include "core/CFlags.h"
#include "core/CPointL.h"
#include "core/UpperLayers.h"
#include "graphics/CRegion.h"
#include "windows/CMouseState.h"

namespace Dravon {

class CContext;
class CKeyboardMessage;
class CView;
class CViewState;

// Follows the mouse from a button press to its release on behalf of a view
// (or of a bare context): mouse movement becomes TrackChange steps, the view
// scrolls while the mouse is outside it (autoscroll), and key presses,
// further clicks and idle time reach the tracking hooks when asked for.
//
// The hooks run in the view's drawing coordinates: the port's origin and
// clip as they were when tracking started (the click code had oriented the
// port for the view) are put back before each. Whatever ends tracking
// (the release, a hook answering false, Cancel, an exception), the closing
// hooks owed are paid once each and in order: TrackEnd when TrackBegin had
// answered true, then TrackDispose once TrackInitialize has run.
//
// This class is the polling form: Track runs its own loop, one pass of the
// process's tracker pump (CProcess::ExecuteTracker) at a time, until the
// button that started it goes up. While it runs it is the process's current
// polling tracker (gTracker) and its window's current tracker. The
// event-driven forms (CNonPollingTracker) start the same way and return.
class CTracker {
public:
    // State flags.
    enum EFlags : unsigned int {
        kTracking = kTrackerTracking,
        kInitialized = 0x2,
        kBegun = 0x4,
        kMouseCaptured = 0x8,
        kPinMouse = 0x10,
        kAutoScrollX = 0x20,
        kAutoScrollY = 0x40,
        kAutoScroll = 0x80,
        kKeyEvents = kTrackerKeyEvents,
        kClickEvents = kTrackerClickEvents,
        kIdleEvents = kTrackerIdleEvents,
        kAccepted = 0x800,
        kCancelled = 0x1000,
        kSmoothMouse = 0x2000,
    };
    // Constructor options.
    enum EOptions : unsigned int {
        kOptionAutoScrollX = 1,
        kOptionAutoScrollY = 2,
        kOptionKeyEvents = 4,
        kOptionClickEvents = 8,
        kOptionIdleEvents = 16,
        kOptionPinMouse = 32,
        kOptionSmoothMouse = 64,
    };

    // A tracker of the view, in the view's tree; autoscroll steps at least
    // `autoScrollMin` units on each axis.
    CTracker(CView& view, CFlags<unsigned int> options);
    CTracker(CView& view, CFlags<unsigned int> options, CPointL const& autoScrollMin);
    // A tracker without a view, on the context given (none: nothing to
    // track in); autoscroll and pinning never apply.
    CTracker(CFlags<unsigned int> options, CContext* context);
    // A tracker that goes while current is current no longer.
    virtual ~CTracker();
    CTracker(CTracker const&) = delete;
    CTracker& operator=(CTracker const&) = delete;

    // The polling tracker whose loop runs; null when none.
    static CTracker* gTracker;

    CView* GetView() const { return mView; }
    CContext* GetContext() const { return mContext; }
    unsigned int Flags() const { return mFlags; }
    bool IsTracking() const { return (mFlags & kTracking) != 0; }
    bool HasBegun() const { return (mFlags & kBegun) != 0; }
    bool IsCancelled() const { return (mFlags & kCancelled) != 0; }
    // Whether no hook refused.
    bool IsAccepted() const { return (mFlags & kAccepted) != 0; }
    // The button of the press that started tracking.
    CObjID Button() const { return mStartingClick.Button(); }
    CMouseClick const& StartingClick() const { return mStartingClick; }
    // The latest mouse, in the drawing coordinates of the view (global
    // without a view), and the one of the last change taken.
    CMouseState const& CurrentMouse() const { return mCurrentMouse; }
    CMouseState const& PreviousMouse() const { return mPreviousMouse; }
    CPointL GetAutoScrollMin() const { return mAutoScrollMin; }
    // The port's origin and clip the hooks draw with, and what of the view
    // can show (the clip's coordinates).
    CPointL GetOrigin() const { return mOrigin; }
    CRegion const& GetClip() const { return mClip; }
    CRegion const& GetVisibleRegion() const { return mVisible; }

    // Each horizontal or vertical only if the view scrolls that way; off
    // without a view.
    void SetAutoScroll(bool horizontal, bool vertical);
    // Only with a view.
    void SetPinMouseToBounds(bool pin);
    void SetKeyEvents(bool on) { SetFlag(kKeyEvents, on); }
    void SetClickEvents(bool on) { SetFlag(kClickEvents, on); }
    void SetIdleEvents(bool on) { SetFlag(kIdleEvents, on); }
    void SetSmoothMouse(bool on) { SetFlag(kSmoothMouse, on); }
    void SetAutoScrollMin(CPointL const& minimum) { mAutoScrollMin = minimum; }

    // Key events are asked for and there is no view or its messenger has
    // the keyboard focus.
    virtual bool WantsKeyEvents() const;

    // The virtual operations, in the order of their slots.

    // The view's answer (this view's coordinates); false without a view.
    virtual bool IsAutoScrollLocation(CPointD const& point);
    // Whether the mouse at this global point would scroll the view now.
    virtual bool WouldAutoScroll(CPointD const& global);
    // Around each autoscroll step, with the distance scrolled; nothing here.
    virtual void PreAutoScroll(int dx, int dy) {}
    virtual void PostAutoScroll(int dx, int dy) {}
    // Autoscroll moved the content under fixed local coordinates (a view
    // whose scrolling moves its bounds) by (dx, dy); nothing here.
    virtual void OffsetLocalCoordinates(double dx, double dy) {}
    // The context lets the mouse go, when it held it for this tracker.
    virtual void ReleaseMouseCapture();
    // Takes the state as the current mouse: autoscroll, pinning, and
    // TrackChange when the position (or a scroll) or the modifiers changed;
    // whether anything did.
    virtual bool HandleMouse(CMouseState const& state);
    // The hook with the port's origin and clip put back; a hook that answers
    // false ends tracking. Each answers the hook's answer.
    virtual bool HandleKeyboard(CKeyboardMessage const& message);
    virtual bool HandleClick(CMouseClick const& click);
    virtual bool HandleIdle(CSystemTime const& now);
    // Ends the loop.
    virtual void MouseUp() { mFlags &= ~kTracking; }
    // Ends tracking as cancelled: no longer current, TrackEnd(true) and
    // TrackDispose as owed.
    virtual void Cancel();
    // Its window goes (CWindow::DisposeWindow), whatever stage tracking is
    // in: tracking ends as cancelled (the closing hooks owed are paid while
    // the view still stands), the tracker is no longer current, and it lets
    // go of its view and context, so that nothing of it reaches them again;
    // a start still under way stops there. What the closing hooks throw is
    // dropped. The caller holds the tracker: ending it may drop every other
    // hold.
    void WindowGone();
    // Drawing the tracked view while it tracks: the view paints through
    // these instead of drawing itself, so a tracker can add feedback on top.
    // Each calls the view's operation of the same name (the pane forms only
    // when the view is a pane); nothing without a view.
    virtual void DrawPane(CViewState const& state);
    virtual void DrawFrame(CViewState const& state);
    virtual void DrawView(CViewState const& state);
    virtual void DrawContent(CViewState const& state);
    virtual void Draw(CViewState const& state);
    virtual void DrawBounds(CViewState const& state);
    virtual void DrawBackground(CViewState const& state);
    // The tracking hooks: the answers go on tracking.
    virtual void TrackInitialize() {}
    virtual bool TrackBegin() { return true; }
    virtual bool TrackChange(bool moved, bool modifiersChanged) { return true; }
    virtual bool TrackKeyboard(CKeyboardMessage const& message) { return true; }
    virtual bool TrackClick(CMouseClick const& click) { return true; }
    virtual bool TrackIdle(CSystemTime const& now) { return true; }
    virtual void TrackEnd(bool cancelled) {}
    virtual void TrackDispose() {}
    // Tracks until the button that made `click` is released.
    virtual void Track(CMouseClick const& click);

protected:
    // The start of tracking shared by both forms, with the port saved by the
    // caller: the flags reset to tracking and accepted, the click, the
    // port's origin and clip and the view's visible region taken, the click
    // pinned, the mouse taken from it, TrackInitialize. A hook that closed
    // the window leaves the tracker without a context (WindowGone), and the
    // caller stops there.
    void StartTracking(CMouseClick const& click);
    // Pays the closing hooks owed, each once and in order, also when one
    // throws (the first exception is thrown on after both): the mouse
    // capture released, TrackEnd(cancelled), TrackDispose.
    void CloseTracking(bool cancelled);
    // Puts the tracker's origin and clip on the port (with a view).
    void ApplyOriginAndClip() const;
    // Refusal by a hook: not accepted any more, and the loop ends.
    void Refuse();
    void SetFlag(unsigned int flag, bool on) { mFlags = on ? mFlags | flag : mFlags & ~flag; }
    // The current mouse, set by a subclass that converts it itself.
    void SetCurrentMouse(CMouseState const& state) { mCurrentMouse = state; }
    void SetPreviousMouse(CMouseState const& state) { mPreviousMouse = state; }
    void SetOrigin(CPointL const& origin) { mOrigin = origin; }
    void SetClip(CRegion const& clip) { mClip = clip; }
    CRegion& VisibleRegion() { return mVisible; }
    // The autoscroll step of each axis for a point (the view's coordinates).
    CPointL AutoScrollStep(CPointD const& point) const;
    // Clamps the point into the view's bounds (right and bottom less 1).
    void PinToBounds(CPointD& point) const;
    // Forgets this tracker as the window's current tracker, when it is.
    void ClearWindowTracker();

private:
    void InitOptions(unsigned int options);
    // HandleMouse's steps: the autoscroll step at the current mouse, which
    // answers whether the view scrolled; the change taken (TrackChange).
    bool AutoScroll();
    bool TakeChange(bool scrolled);

    CView* mView = nullptr;
    CContext* mContext = nullptr;
    unsigned int mFlags = 0;
    CPointL mAutoScrollMin;
    CPointL mOrigin;
    CRegion mClip;
    CRegion mVisible;
    CMouseClick mStartingClick;
    CMouseState mCurrentMouse;
    CMouseState mPreviousMouse;
};

} // namespace Dravon
