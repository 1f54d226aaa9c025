#pragma once

#include <memory>

#include "core/CFlags.h"
#include "core/UpperLayers.h"
#include "windows/CMouseState.h"

namespace Dravon {

class CKeyboardMessage;
class CView;
class CViewState;

// Follows the mouse from a button press to its release on behalf of a view
// (or of nothing): the polling form runs its own loop (Track), one pass of
// the process's tracker pump (CProcess::ExecuteTracker) at a time, and the
// pump hands it the mouse, key, click and idle events it asked for.
class CTracker {
public:
    enum : unsigned int {
        kTracking = kTrackerTracking,
        kKeyEvents = kTrackerKeyEvents,
        kClickEvents = kTrackerClickEvents,
        kIdleEvents = kTrackerIdleEvents,
    };
    // Constructor options.
    enum : unsigned int {
        kOptionKeyEvents = 4,
        kOptionClickEvents = 8,
        kOptionIdleEvents = 16,
    };

    explicit CTracker(CFlags<unsigned int> options, CView* view = nullptr);
    virtual ~CTracker() = default;
    CTracker(CTracker const&) = delete;
    CTracker& operator=(CTracker const&) = delete;

    CView* GetView() const { return mView; }
    unsigned int Flags() const { return mFlags; }
    bool IsTracking() const { return (mFlags & kTracking) != 0; }
    // The button of the press that started tracking.
    CObjID Button() const { return mStartingClick.Button(); }
    CMouseClick const& StartingClick() const { return mStartingClick; }
    CMouseState const& CurrentMouse() const { return mCurrentMouse; }

    // Whether the view would scroll with the mouse at this global point;
    // never without a view.
    virtual bool WouldAutoScroll(CPointD const& where) { return false; }
    // Takes the state as the current mouse; answers whether the position or
    // the modifiers changed.
    virtual bool HandleMouse(CMouseState const& state);
    // The tracking hooks; they answer whether tracking goes on.
    virtual bool HandleKeyboard(CKeyboardMessage const& message) { return true; }
    virtual bool HandleClick(CMouseClick const& click) { return true; }
    virtual bool HandleIdle(CSystemTime const& now) { return true; }
    // Ends the loop.
    virtual void MouseUp() { mFlags &= ~kTracking; }
    virtual bool WantsKeyEvents() const { return (mFlags & kKeyEvents) != 0; }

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

    // Tracks until the button that made `click` is released.
    virtual void Track(CMouseClick const& click);

private:
    CView* mView;
    unsigned int mFlags = 0;
    CMouseClick mStartingClick;
    CMouseState mCurrentMouse;
    CMouseState mPreviousMouse;
};

// The event-driven form of tracker; the current one, while there is one, is
// the process-wide shared pointer below: the process's idle timer then runs
// no idlers, and its observer gives the tracker the idle time it asked for.
class CNonPollingTracker : public CTracker {
public:
    using CTracker::CTracker;

    static std::shared_ptr<CNonPollingTracker> gNonPollingTracker;

    // The current tracker when it tracks the view, held for the caller;
    // null otherwise.
    static std::shared_ptr<CNonPollingTracker> Tracking(CView const* view);

    // Ends tracking as cancelled (a window under it goes away, or stops
    // being key): it stops tracking and is the current tracker no longer.
    // Nothing when it does not track.
    virtual void Abort();
};

} // namespace Dravon
