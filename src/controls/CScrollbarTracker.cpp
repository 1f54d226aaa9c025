/*
 * Turns a press on a scroll bar into value changes and messages. TrackBegin fixes the part hit,
 * the start value and the signed step; the thumb then follows TrackChange, while arrows and page
 * areas repeat from TrackIdle. The part hit stays the same for the whole press, whereas the
 * current part drops to none when the mouse is off it, which pauses the repeat. TrackEnd settles
 * the value and reports the end.
 */
#include "controls/CScrollbarTracker.h"

#include <algorithm>
#include <cmath>

#include "controls/CCustomScrollbar.h"
#include "core/CMessage.h"
#include "core/CoordinateCast.h"
#include "windows/CMouseState.h"

namespace Dravon {

namespace {

// A point floored (or truncated) to whole pixels, saturated.
int Whole(double x, bool floor)
{
    double const whole = floor ? std::floor(x) : std::trunc(x);
    // Clamping comes before the cast because converting a double outside the integer's range is
    // undefined. Not a number becomes 0.
    return SaturateToInt32(std::int64_t(std::isnan(whole) ? 0.0 : std::clamp(whole, -2e9, 2e9)));
}

bool IsArrowOrPage(EScrollbarPart part)
{
    return part == kScrollbarPart_StartArrow || part == kScrollbarPart_EndArrow || part == kScrollbarPart_PageBefore
        || part == kScrollbarPart_PageAfter;
}

} // namespace

CScrollbarTracker::CScrollbarTracker(CCustomScrollbar& scrollbar)
    : CCoalescedTracker(scrollbar, kOptionIdleEvents), mScrollbar(scrollbar)
{
}

void CScrollbarTracker::Send(int kind, CNumber value, CNumber previous)
{
    CMouseState const& mouse = CurrentMouse();
    mScrollbar.SendValue(CValMsg<CNumber>(&mScrollbar, mouse.Modifiers(), mouse.Time(), mScrollbar.ID(), kind, value,
                                          previous, mStartValue));
}

bool CScrollbarTracker::Repeats() const { return IsArrowOrPage(mCurrentPart); }

bool CScrollbarTracker::OnHitPart() const
{
    CPointD const where = CurrentMouse().Where();
    // Floored, where the press was truncated: a coordinate of -0.5 counts as -1 here but as 0 at
    // the press.
    return mScrollbar.PointToPart(CPointL(Whole(where.x, true), Whole(where.y, true))) == mHitPart;
}

bool CScrollbarTracker::TrackBegin()
{
    CMouseClick const& click = GetOriginalClick();
    CPointD const where = click.Where();
    mHitPart = mScrollbar.PointToPart(CPointL(Whole(where.x, false), Whole(where.y, false)));
    // Stored before the first Send, since each message carries it as the start value.
    mStartValue = mScrollbar.GetValue();
    mLastStep = click.Time();
    mInterval = mFirstInterval;
    if (mHitPart == kScrollbarPart_Trough || mHitPart == kScrollbarPart_None)
        return false;
    mCurrentPart = mHitPart;
    Send(kSliderValue_TrackBegun, mStartValue, mStartValue);
    if (mHitPart == kScrollbarPart_Thumb) {
        // Dragging adds the mouse's distance to this position, so the thumb keeps its place under
        // the mouse.
        mThumbStart = mScrollbar.ValueToPosition(mStartValue);
        mScrollbar.SetPartState(kScrollbarPart_None, kScrollbarPart_Thumb, true);
        return true;
    }
    bool const arrow = mHitPart == kScrollbarPart_StartArrow || mHitPart == kScrollbarPart_EndArrow;
    double step = arrow ? mScrollbar.GetButtonInc() : mScrollbar.GetPageInc();
    // The two reversals can cancel out: with limits 100 to 0 and a step of 5, the end arrow moves
    // by -5 and the start arrow by +5.
    if (double(mScrollbar.GetMaximum()) < double(mScrollbar.GetMinimum()))
        step = -step;
    if (mHitPart == kScrollbarPart_StartArrow || mHitPart == kScrollbarPart_PageBefore)
        step = -step;
    // An infinite step, or one that is not a number, becomes 0.
    mStep = std::isfinite(step) ? step : 0.0;
    mScrollbar.SetScrollbarState(double(mStartValue) + double(mStep), kScrollbarPart_None, mHitPart, true);
    // The step may have brought the thumb under the mouse. Clearing the current part makes Repeats
    // false until TrackChange finds the mouse on the hit part again.
    if (mScrollbar.PointToPart(CPointL(Whole(where.x, false), Whole(where.y, false))) != mHitPart) {
        mCurrentPart = kScrollbarPart_None;
        mScrollbar.SetPartState(kScrollbarPart_None, kScrollbarPart_None, true);
    }
    if (!SameNumber(mScrollbar.GetValue(), mStartValue))
        Send(kSliderValue_Tracking, mScrollbar.GetValue(), mStartValue);
    return true;
}

bool CScrollbarTracker::TrackChange(bool, bool modifiersChanged)
{
    if (mHitPart == kScrollbarPart_Thumb) {
        CPointD const where = CurrentMouse().Where();
        CPointD const from = GetOriginalClick().Where();
        double const delta = mScrollbar.IsVertical() ? where.y - from.y : where.x - from.x;
        CNumber const old = mScrollbar.GetValue();
        CNumber value = mStartValue;
        // Without movement the exact start value stands, instead of one converted back from a
        // whole pixel.
        if (delta != 0 && !std::isnan(delta))
            value = mScrollbar.PositionToValue(
                SaturateToInt32(std::int64_t(mThumbStart) + Whole(std::clamp(delta, -2e9, 2e9), false)));
        mScrollbar.SetScrollbarState(value, kScrollbarPart_None, kScrollbarPart_Thumb, true);
        // A change of modifiers is reported even when the value stands still.
        if (!SameNumber(mScrollbar.GetValue(), old) || modifiersChanged)
            Send(kSliderValue_Tracking, mScrollbar.GetValue(), old);
        return true;
    }
    if (!IsArrowOrPage(mHitPart))
        return true;
    mCurrentPart = OnHitPart() ? mHitPart : kScrollbarPart_None;
    mScrollbar.SetPartState(kScrollbarPart_None, mCurrentPart, true);
    return true;
}

bool CScrollbarTracker::TrackIdle(CSystemTime const& now)
{
    // mLastStep does not advance while the mouse is off the part, so after a return the next idle
    // tick may step at once.
    if (!Repeats() || double(now) - mLastStep < mInterval)
        return true;
    mLastStep = now;
    // The waits run 0.333, 0.1665, 0.08325 and so on, until half would fall below the minimum.
    mInterval = std::max(mInterval / 2, mMinInterval);
    CNumber const old = mScrollbar.GetValue();
    mScrollbar.SetScrollbarState(double(old) + double(mStep), kScrollbarPart_None, mCurrentPart, true);
    if (!OnHitPart()) {
        mCurrentPart = kScrollbarPart_None;
        mScrollbar.SetPartState(kScrollbarPart_None, kScrollbarPart_None, true);
    }
    if (!SameNumber(mScrollbar.GetValue(), old))
        Send(kSliderValue_Tracking, mScrollbar.GetValue(), old);
    return true;
}

void CScrollbarTracker::TrackEnd(bool cancelled)
{
    // Read before the state is set, as the value to compare with. If a drag from 10 to 30 is
    // cancelled, Tracking reports 10 after 30, Tracked is left out because the value is back at
    // its start, and TrackEnded follows.
    CNumber const before = mScrollbar.GetValue();
    CNumber const final = cancelled ? mStartValue : before;
    mScrollbar.SetScrollbarState(final, kScrollbarPart_None, kScrollbarPart_None, true);
    if (!SameNumber(final, before))
        Send(kSliderValue_Tracking, final, before);
    if (!SameNumber(final, mStartValue))
        Send(kSliderValue_Tracked, final, mStartValue);
    Send(kSliderValue_TrackEnded, final, mStartValue);
}

} // namespace Dravon
