/*
 * Turns a mouse press into drawn state and at most one click. TrackBegin sets the tracking and
 * pressed flags, TrackChange alters only the pressed one when the mouse crosses the button's edge,
 * and TrackEnd clears both.
 */
#include "controls/CButtonTracker.h"

#include "controls/CCustomButton.h"

namespace Dravon {

CButtonTracker::CButtonTracker(CCustomButton& button) : CCoalescedTracker(button, 0), mButton(button) {}

bool CButtonTracker::TrackBegin()
{
    mButton.GetState(mStartValue, mStartFlags);
    mInside = true;
    mButton.SetState(mStartValue, mStartFlags.Get() | CCustomButton::kTracking | CCustomButton::kPressed, true);
    return true;
}

bool CButtonTracker::TrackChange(bool, bool)
{
    bool const inside = mButton.IsPressLocation(CurrentMouse().Where());
    if (inside != mInside) {
        mInside = inside;
        EButtonValue value;
        CFlags<unsigned int> flags;
        // The value is read afresh, so one changed during the press is kept instead of going back
        // to mStartValue.
        mButton.GetState(value, flags);
        unsigned int const bits =
            inside ? flags.Get() | CCustomButton::kPressed : flags.Get() & ~unsigned(CCustomButton::kPressed);
        mButton.SetState(value, bits, true);
    }
    return true;
}

void CButtonTracker::TrackEnd(bool cancelled)
{
    EButtonValue value;
    CFlags<unsigned int> flags;
    mButton.GetState(value, flags);
    unsigned int const cleared = flags.Get() & ~unsigned(CCustomButton::kTracking | CCustomButton::kPressed);
    // Cleared before the click, whose handler thus finds the button released.
    mButton.SetState(value, cleared, true);
    if (!cancelled && mInside) {
        CMouseClick const& press = GetOriginalClick();
        mButton.ButtonClicked(press.Modifiers(), press.When());
    }
}

} // namespace Dravon
