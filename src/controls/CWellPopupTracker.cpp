/*
 * Turns a mouse press that began in the well into pressed-state changes and, at release, a click.
 * TrackBegin presses the well, TrackChange updates mInside when the mouse crosses its edge, and
 * TrackEnd relies on that last value to choose between clicking and just letting go.
 */
#include "controls/CWellPopupTracker.h"

#include <cmath>

#include "controls/CWellPopup.h"
#include "core/CoordinateCast.h"
#include "windows/CMouseState.h"

namespace Dravon {

CWellPopupTracker::CWellPopupTracker(CWellPopup& popup) : CCoalescedTracker(popup, 0u), mPopup(popup) {}

bool CWellPopupTracker::TrackBegin()
{
    mPopup.GetState(mSaved);
    mInside = true;
    mPopup.SetState(mSaved.Get() | 0x1 | CWellPopup::kPressed, true);
    return true;
}

bool CWellPopupTracker::TrackChange(bool, bool)
{
    CPointD const where = CurrentMouse().Where();
    // Floor takes -0.5 to -1 where truncation would give 0. Not a number becomes 0, and the limits
    // of 2e9 keep the value within 32-bit range.
    auto const whole = [](double x) {
        double const f = std::floor(x);
        return std::isnan(f) ? 0 : TruncToInt32(f < -2e9 ? -2e9 : f > 2e9 ? 2e9 : f);
    };
    bool const inside = mPopup.IsButtonLocation(CPointL(whole(where.x), whole(where.y)));
    if (inside == mInside)
        return true;
    mInside = inside;
    CFlags<unsigned int> state;
    mPopup.GetState(state);
    mPopup.SetState(inside ? state.Get() | CWellPopup::kPressed : state.Get() & ~CWellPopup::kPressed, true);
    return true;
}

void CWellPopupTracker::TrackEnd(bool cancelled)
{
    CFlags<unsigned int> state;
    mPopup.GetState(state);
    CFlags<unsigned int> const released = state.Get() & ~(0x1u | CWellPopup::kPressed);
    if (!cancelled && mInside) {
        // The well is released before ButtonClicked so that the command's handler finds it up.
        mPopup.SetState(released, false);
        CMouseState const& mouse = CurrentMouse();
        mPopup.ButtonClicked(mouse.Modifiers(), mouse.Time());
    } else {
        mPopup.SetState(released, true);
    }
}

} // namespace Dravon
