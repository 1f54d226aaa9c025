/*
 * Scrolls a view by dragging it. Track records the origin and scroll position at the click;
 * HandleMouse measures the pointer's whole travel from that click, limits it to the permitted
 * axes, pins the result and scrolls by the difference from the last position. After a scroll it
 * renews the tracker's origin and clip, then calls TrackPan, which can end the pan.
 */
#include "windows/CPanner.h"

#include <cmath>

#include "core/CoordinateCast.h"
#include "graphics/CSaveGraphicsPort.h"
#include "views/CContext.h"

namespace Dravon {

// The base tracker gets only the event options; the pan bits are kept apart in mConstraints.
CPanner::CPanner(CView& view, CFlags<unsigned int> options)
    : CCoalescedTracker(view, options.Get() & (kOptionKeyEvents | kOptionClickEvents | kOptionIdleEvents))
{
    SetConstraints((options.Get() & kPanHorizontal) != 0, (options.Get() & kPanVertical) != 0);
}

void CPanner::SetConstraints(bool horizontal, bool vertical)
{
    mConstraints = (horizontal ? kPanHorizontal : 0) | (vertical ? kPanVertical : 0);
}

void CPanner::Track(CMouseClick const& click)
{
    // The starting values are taken before the base Track runs, since HandleMouse measures from
    // them.
    if (CContext* const context = GetContext())
        mStartOrigin = context->GetOrigin();
    if (CView* const view = GetView()) {
        CPointL const position = view->GetScrollPosition();
        mStartScroll = CPointD(position.x, position.y);
    }
    mPrevious = mStartScroll;
    mWanted = mStartScroll;
    CCoalescedTracker::Track(click);
}

bool CPanner::HandleMouse(CMouseState const& state)
{
    CView* const view = GetView();
    CContext* const context = GetContext();
    if (!view || !context)
        return false;
    CSaveGraphicsPort const save(context);
    // At the starting origin, so that the mouse does not drift as the view
    // scrolls under it.
    context->SetOrigin(mStartOrigin);
    CPointD where = state.Where();
    context->GlobalToDraw(where);
    CMouseState current = state;
    current.SetWhere(where);
    SetCurrentMouse(current);

    // Click minus pointer, so the content follows the hand: a click at x 100 dragged to 80 gives
    // 20, and a starting scroll of 50 becomes 70.
    CPointD const& click = StartingClick().Where();
    double const dx = click.x - where.x;
    double const dy = click.y - where.y;
    CPointD delta(dx, dy);
    CKeyboardMod const& modifiers = state.Mods();
    switch (mConstraints) {
    case kPanHorizontal:
        delta = CPointD(dx, 0);
        break;
    case kPanVertical:
        delta = CPointD(0, dy);
        break;
    // Both axes are free unless Shift is down. Then Option forces horizontal, Command vertical,
    // and otherwise the longer travel wins; equal travel goes vertical.
    case kPanHorizontal | kPanVertical:
        if (!modifiers.IsShift())
            break;
        if (modifiers.IsOption())
            delta = CPointD(dx, 0);
        else if (modifiers.IsCommand())
            delta = CPointD(0, dy);
        else
            delta = std::fabs(dx) > std::fabs(dy) ? CPointD(dx, 0) : CPointD(0, dy);
        break;
    default:
        break;
    }
    // Views scroll by whole units: the wanted position is the nearest whole
    // one, so that the steps add up to the pointer's travel rather than each
    // losing its fraction.
    CPointD wanted(std::round(mStartScroll.x + delta.x), std::round(mStartScroll.y + delta.y));
    // Pinning changes the wanted position in place, so dragging on past a limit gives the same
    // position again and ends below without a scroll.
    view->PinScrollPosition(wanted);
    mWanted = wanted;
    if (wanted == mPrevious)
        return false;
    // The step runs from the last position, not the start: 70 wanted after 60 scrolls by 10.
    double const stepX = wanted.x - mPrevious.x;
    double const stepY = wanted.y - mPrevious.y;
    view->ScrollView(stepX, stepY, true, false);
    // When scrolling moves the view itself, the tracker's origin and visible region must move by
    // the same step. The sum is made in long long so that it cannot overflow before the cast.
    if (view->ScrollingMovesView()) {
        int const x = CoordinateCast<int>(stepX);
        int const y = CoordinateCast<int>(stepY);
        CPointL const origin = GetOrigin();
        SetOrigin(CPointL(CoordinateCast<int>(static_cast<long long>(origin.x) + x),
                          CoordinateCast<int>(static_cast<long long>(origin.y) + y)));
        VisibleRegion().Offset(x, y);
    }
    // The children are cut out of a copy, which leaves the visible region whole for the next step.
    CRegion clip = GetVisibleRegion();
    view->SubtractChildRegions(clip, nullptr);
    SetClip(clip);
    context->SetOriginAndClip(GetOrigin(), GetClip());
    // During TrackPan mPrevious still holds the position before this step and mWanted the new one.
    // A false answer ends the pan as a release would.
    if (!TrackPan())
        MouseUp();
    mPrevious = wanted;
    return true;
}

} // namespace Dravon
