/*
 * Runs a mouse-tracking session on a view or a bare context. Track registers the tracker, calls
 * TrackInitialize and TrackBegin, captures the mouse and lets the process feed it until tracking
 * stops; CloseTracking then calls TrackEnd and TrackDispose. In between, the Handle methods pass
 * input to the Track hooks, and a hook that answers false refuses the session. kInitialized and
 * kBegun record which closing hooks are still owed, so each exit, whether normal, cancelled or by
 * exception, can go through CloseTracking. A hook may close the window, which nulls mView and
 * mContext, so both are tested again after hooks.
 */
#include "windows/CTracker.h"

#include <algorithm>
#include <exception>

#include "core/CProcess.h"
#include "core/CoordinateCast.h"
#include "graphics/CSaveGraphicsPort.h"
#include "views/CContext.h"
#include "views/CPane.h"
#include "views/CViewState.h"
#include "windows/CPreserveMouseSmoothing.h"

namespace Dravon {

namespace {

// a + b, stopping at the ends of int's range.
int AddSaturated(int a, int b) { return CoordinateCast<int>(static_cast<long long>(a) + b); }

} // namespace

// Set on entry to Track. It is cleared only by the tracker it still names, so one that ends late
// does not wipe out another's registration.
CTracker* CTracker::gTracker = nullptr;

CTracker::CTracker(CView& view, CFlags<unsigned int> options) : CTracker(view, options, CPointL()) {}

CTracker::CTracker(CView& view, CFlags<unsigned int> options, CPointL const& autoScrollMin)
    : mView(&view), mContext(view.GetContext()), mAutoScrollMin(autoScrollMin)
{
    InitOptions(options.Get());
}

CTracker::CTracker(CFlags<unsigned int> options, CContext* context) : mContext(context)
{
    InitOptions(options.Get());
}

CTracker::~CTracker()
{
    if (gTracker != this)
        return;
    gTracker = nullptr;
    ClearWindowTracker();
}

void CTracker::InitOptions(unsigned int options)
{
    SetAutoScroll((options & kOptionAutoScrollX) != 0, (options & kOptionAutoScrollY) != 0);
    SetKeyEvents((options & kOptionKeyEvents) != 0);
    SetClickEvents((options & kOptionClickEvents) != 0);
    SetIdleEvents((options & kOptionIdleEvents) != 0);
    SetPinMouseToBounds((options & kOptionPinMouse) != 0);
    SetSmoothMouse((options & kOptionSmoothMouse) != 0);
}

void CTracker::SetAutoScroll(bool horizontal, bool vertical)
{
    // Scrollability is sampled here, not at each scroll, so a view that becomes scrollable later
    // needs another call. kAutoScroll is derived from the two axis bits and must be refreshed with
    // them.
    SetFlag(kAutoScrollX, mView && horizontal && mView->XScrollable());
    SetFlag(kAutoScrollY, mView && vertical && mView->YScrollable());
    SetFlag(kAutoScroll, (mFlags & (kAutoScrollX | kAutoScrollY)) != 0);
}

void CTracker::SetPinMouseToBounds(bool pin) { SetFlag(kPinMouse, mView && pin); }

bool CTracker::WantsKeyEvents() const { return (mFlags & kKeyEvents) && (!mView || mView->IsBullseye()); }

bool CTracker::IsAutoScrollLocation(CPointD const& point)
{
    return mView && mView->IsAutoScrollLocation(point, this);
}

// Needs a view. With edges 0 and 100 and a minimum of 5, a coordinate of 50 gives 0, -8 gives -8,
// 102 gives 5 (3 raised to the minimum) and 120 gives 21.
CPointL CTracker::AutoScrollStep(CPointD const& point) const
{
    CRectL view;
    mView->GetView(view);
    // How far outside an edge, at least the minimum; on or past the right
    // and bottom edges counts from 1.
    auto step = [](double at, int low, int high, int minimum) -> int {
        // Held as long long so that the differences below cannot overflow int.
        long long const x = CoordinateCast<int>(at);
        if (x < low)
            return CoordinateCast<int>(-std::max<long long>(low - x, minimum));
        if (x >= high)
            return CoordinateCast<int>(std::max<long long>(x - high + 1, minimum));
        return 0;
    };
    return CPointL((mFlags & kAutoScrollX) ? step(point.x, view.left, view.right, mAutoScrollMin.x) : 0,
                   (mFlags & kAutoScrollY) ? step(point.y, view.top, view.bottom, mAutoScrollMin.y) : 0);
}

bool CTracker::WouldAutoScroll(CPointD const& global)
{
    if (!mView || !(mFlags & kAutoScroll))
        return false;
    CPointD point = global;
    mView->GlobalToLocal(point);
    if (!IsAutoScrollLocation(point))
        return false;
    CPointL const step = AutoScrollStep(point);
    CPointL const present = mView->GetScrollPosition();
    CPointL wanted(AddSaturated(present.x, step.x), AddSaturated(present.y, step.y));
    // At the end of the range the pinned position equals the present one, so a pointer outside the
    // view still answers false.
    mView->PinScrollPosition(wanted);
    return !(wanted == present);
}

void CTracker::ReleaseMouseCapture()
{
    if (!(mFlags & kMouseCaptured))
        return;
    // Cleared before the call, so a repeated or nested release does nothing.
    mFlags &= ~kMouseCaptured;
    if (mContext)
        mContext->ReleaseMouse();
}

void CTracker::PinToBounds(CPointD& point) const
{
    CRectL bounds;
    mView->GetBounds(bounds);
    // The last coordinate inside is right - 1: with bounds 0 to 100, 150 becomes 99 and -3 becomes
    // 0. In empty bounds the outer max wins and gives left. The widening keeps the subtraction
    // from overflowing.
    point.x = std::max<double>(bounds.left, std::min<double>(point.x, static_cast<long long>(bounds.right) - 1));
    point.y = std::max<double>(bounds.top, std::min<double>(point.y, static_cast<long long>(bounds.bottom) - 1));
}

bool CTracker::HandleMouse(CMouseState const& state)
{
    mCurrentMouse = state;
    if (!mView || !mContext)
        return TakeChange(false);
    CSaveGraphicsPort const save(mContext);
    // The conversion to drawing coordinates below depends on this origin.
    mContext->SetOriginAndClip(mOrigin, mClip);
    CPointD where = state.Where();
    mContext->GlobalToDraw(where);
    mCurrentMouse.SetWhere(where);
    // Scrolling must see the unpinned point: once pinned into the bounds, it could no longer lie
    // outside them to ask for a scroll.
    bool const scrolled = AutoScroll();
    if (mFlags & kPinMouse) {
        where = mCurrentMouse.Where();
        PinToBounds(where);
        mCurrentMouse.SetWhere(where);
    }
    return TakeChange(scrolled);
}

bool CTracker::AutoScroll()
{
    if (!(mFlags & kAutoScroll) || !IsAutoScrollLocation(mCurrentMouse.Where()))
        return false;
    CPointL const present = mView->GetScrollPosition();
    CPointL const step = AutoScrollStep(mCurrentMouse.Where());
    CPointL wanted(AddSaturated(present.x, step.x), AddSaturated(present.y, step.y));
    mView->PinScrollPosition(wanted);
    if (wanted == present)
        return false;
    // The distance really moved, not the step asked for: at position 95 with a limit of 100, a
    // step of 21 gives 5.
    int const dx = AddSaturated(wanted.x, -present.x);
    int const dy = AddSaturated(wanted.y, -present.y);
    PreAutoScroll(dx, dy);
    // mVisible still holds the areas under child views that mClip leaves out, so the scroll covers
    // them as well.
    mContext->SetClipRegion(mVisible);
    mView->ScrollView(dx, dy, true, true);
    if (mView->ScrollingMovesView()) {
        mOrigin = CPointL(AddSaturated(mOrigin.x, dx), AddSaturated(mOrigin.y, dy));
        mVisible.Offset(dx, dy);
    } else {
        // The content moved under fixed local coordinates: what was taken
        // in them moves with it.
        CPointD const click = mStartingClick.Where();
        // With dy 10, a click taken at y 40 is now at 30, still on the same content.
        mStartingClick.SetWhere(CPointD(click.x - dx, click.y - dy));
        CPointD const previous = mPreviousMouse.Where();
        mPreviousMouse.SetWhere(CPointD(previous.x - dx, previous.y - dy));
        OffsetLocalCoordinates(-static_cast<double>(dx), -static_cast<double>(dy));
    }
    // Rebuilt from the full visible region, since the children may have moved with the scroll.
    mClip = mVisible;
    mView->SubtractChildRegions(mClip, nullptr);
    mContext->SetOriginAndClip(mOrigin, mClip);
    PostAutoScroll(dx, dy);
    return true;
}

bool CTracker::TakeChange(bool scrolled)
{
    CPointD const& now = mCurrentMouse.Where();
    CPointD const& before = mPreviousMouse.Where();
    // A coordinate that is not a number differs from everything.
    bool const moved = scrolled || !(now.x == before.x && now.y == before.y);
    bool const modifiersChanged = !(mCurrentMouse.Mods() == mPreviousMouse.Mods());
    if (!moved && !modifiersChanged)
        return false;
    if (!TrackChange(moved, modifiersChanged))
        Refuse();
    // Updated only after the hook, which can thus compare both states. The result tells that a
    // change was delivered, even if the hook refused it.
    mPreviousMouse = mCurrentMouse;
    return true;
}

void CTracker::Refuse()
{
    mFlags &= ~kAccepted;
    MouseUp();
}

bool CTracker::HandleKeyboard(CKeyboardMessage const& message)
{
    // Other drawing may have changed the context since the last event, and the hook may draw.
    ApplyOriginAndClip();
    bool const goOn = TrackKeyboard(message);
    if (!goOn)
        Refuse();
    return goOn;
}

bool CTracker::HandleClick(CMouseClick const& click)
{
    ApplyOriginAndClip();
    bool const goOn = TrackClick(click);
    if (!goOn)
        Refuse();
    return goOn;
}

bool CTracker::HandleIdle(CSystemTime const& now)
{
    ApplyOriginAndClip();
    bool const goOn = TrackIdle(now);
    if (!goOn)
        Refuse();
    return goOn;
}

void CTracker::ApplyOriginAndClip() const
{
    if (mView && mContext)
        mContext->SetOriginAndClip(mOrigin, mClip);
}

void CTracker::ClearWindowTracker()
{
    if (mContext && mContext->GetCurrentTracker() == this)
        mContext->SetCurrentTracker(nullptr);
}

// Both registrations go before any hook runs, so a hook that throws leaves no pointer to this
// tracker behind. A second call finds no closing hooks owed.
void CTracker::Cancel()
{
    if (gTracker == this)
        gTracker = nullptr;
    ClearWindowTracker();
    mFlags &= ~(kTracking | kAccepted);
    mFlags |= kCancelled;
    CloseTracking(true);
}

void CTracker::WindowGone()
{
    try {
        Cancel();
    } catch (...) {
    }
    // Nulled last, because the closing hooks may still use the view and context.
    mView = nullptr;
    mContext = nullptr;
}

// Each flag is cleared before its hook, so a nested or later call cannot run the hook twice.
// TrackDispose runs even if TrackEnd threw; the first failure is rethrown once both are done.
void CTracker::CloseTracking(bool cancelled)
{
    std::exception_ptr failure;
    ReleaseMouseCapture();
    if (mFlags & kBegun) {
        mFlags &= ~kBegun;
        try {
            ApplyOriginAndClip();
            TrackEnd(cancelled);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (mFlags & kInitialized) {
        mFlags &= ~kInitialized;
        try {
            ApplyOriginAndClip();
            TrackDispose();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

void CTracker::StartTracking(CMouseClick const& click)
{
    mFlags &= ~(kTracking | kInitialized | kBegun | kMouseCaptured | kAccepted | kCancelled);
    mFlags |= kTracking | kAccepted;
    mStartingClick = click;
    if (mView && mContext) {
        mContext->GetOriginAndClip(mOrigin, mClip);
        if (mView->HasChildren())
            mView->GetVisibleView(mVisible);
        else
            mVisible = mClip;
        if (mFlags & kPinMouse) {
            CPointD where = click.Where();
            PinToBounds(where);
            mStartingClick.SetWhere(where);
        }
    }
    // Both states start at the click, pinned if asked, so the first change is measured from there.
    mCurrentMouse = mStartingClick;
    mPreviousMouse = mStartingClick;
    ApplyOriginAndClip();
    TrackInitialize();
    // A window closed during TrackInitialize leaves no context. kInitialized then stays clear and
    // TrackDispose is not called, just as when the hook throws.
    if (!mContext)
        return;
    mFlags |= kInitialized;
    ApplyOriginAndClip();
}

void CTracker::Track(CMouseClick const& click)
{
    CPreserveMouseSmoothing const smoothing((mFlags & kSmoothMouse) != 0);
    CProcess* const process = CProcess::Get();
    try {
        if (process)
            process->ClearLastOSEvent();
        gTracker = this;
        if (mContext) {
            mContext->SetCurrentTracker(this);
            CSaveGraphicsPort const save(mContext);
            StartTracking(click);
            // A hook that closed the window ended tracking (WindowGone):
            // without a context nothing is left to do.
            bool const begun = mContext && TrackBegin();
            if (begun && mContext) {
                mFlags |= kBegun;
                mContext->CaptureMouse();
                mFlags |= kMouseCaptured;
                // Without a process there is no event to wait for.
                while (IsTracking() && process)
                    process->ExecuteTracker(*this);
                mCurrentMouse.SetTime(CSystemTime::Now());
            } else if (mContext) {
                // A refused start leaves kBegun clear, so CloseTracking skips TrackEnd and calls
                // only TrackDispose.
                mFlags &= ~kAccepted;
            }
            CloseTracking(false);
        }
        if (gTracker == this)
            gTracker = nullptr;
        ClearWindowTracker();
        mFlags &= ~kTracking;
    } catch (...) {
        // Whatever a closing hook throws now, the first failure goes on.
        try {
            // Runs the closing hooks still owed, as cancelled. If CloseTracking itself threw, its
            // flags are already clear and no hook repeats.
            Cancel();
        } catch (...) {
        }
        throw;
    }
}

void CTracker::DrawPane(CViewState const& state)
{
    // The cast gives null for a missing view as well as for one that is not a CPane, and then
    // nothing is drawn.
    if (auto* const pane = dynamic_cast<CPane*>(mView))
        pane->DrawPane(state);
}

void CTracker::DrawFrame(CViewState const& state)
{
    if (auto* const pane = dynamic_cast<CPane*>(mView))
        pane->DrawFrame(state);
}

void CTracker::DrawView(CViewState const& state)
{
    if (mView)
        mView->DrawView(state);
}

void CTracker::DrawContent(CViewState const& state)
{
    if (mView)
        mView->DrawContent(state);
}

void CTracker::Draw(CViewState const& state)
{
    if (mView)
        mView->Draw(state);
}

void CTracker::DrawBounds(CViewState const& state)
{
    if (mView)
        mView->DrawBounds(state);
}

void CTracker::DrawBackground(CViewState const& state)
{
    if (mView)
        mView->DrawBackground(state);
}

} // namespace Dravon
