#include "controls/CSliderTracker.h"

#include <cstdint>

#include "controls/CCustomSlider.h"
#include "core/CoordinateCast.h"
#include "windows/EventIDs.h"

namespace Dravon {

CSliderTracker::CSliderTracker(CCustomSlider& slider)
    : CCoalescedTracker(slider, slider.WantsTrackIdleMessages() ? kOptionIdleEvents : 0u), mSlider(slider)
{
}

int CSliderTracker::AxisOf(CPointD const& point) const
{
    return TruncToInt32(mSlider.IsVertical() ? point.y : point.x);
}

int CSliderTracker::PositionAt(CPointD const& point) const
{
    // Counted in 64 bits: a mouse far off and a large offset cannot overflow.
    std::int64_t const position = std::int64_t(AxisOf(point)) + mGrabOffset;
    return mSlider.PinPosition(SaturateToInt32(position));
}

bool CSliderTracker::TrackBegin()
{
    CMouseClick const& click = GetOriginalClick();
    CPointD const& point = click.Where();
    mGrabOffset = 0;
    if (mSlider.InIndicator(point))
        mGrabOffset = SaturateToInt32(std::int64_t(mSlider.CurrentPosition()) - AxisOf(point));
    mTracking.Begin(mSlider, point, click, [this](CPointD const& at) { return PositionAt(at); });
    return true;
}

bool CSliderTracker::TrackChange(bool, bool modifiersChanged)
{
    CMouseState const& mouse = CurrentMouse();
    mTracking.Change(mSlider, mouse.Where(), modifiersChanged, mouse,
                     [this](CPointD const& at) { return PositionAt(at); });
    return true;
}

bool CSliderTracker::TrackIdle(CSystemTime const&)
{
    CMouseState const& mouse = CurrentMouse();
    mSlider.SendValue(CValueMessage(&mSlider, mouse.Modifiers(), mouse.Time(), mSlider.ID(), kSliderValue_TrackIdle));
    return true;
}

void CSliderTracker::TrackEnd(bool cancelled)
{
    if (!mTracking.End(mSlider, cancelled, CurrentMouse()) || cancelled)
        return;
    // The release that ended tracking was the tracker's, so the view's own
    // mouse-up never sees it; but the slider counts its clicks on release
    // (a double click on the indicator restores the default), so the
    // release is counted here.
    CMouseClick const release(CurrentMouse().Where(), CurrentMouse().Modifiers(), CSystemTime::Now(),
                              StartingClick().Button(), kMsg_MouseUp);
    mSlider.MouseUpContent(release);
}

} // namespace Dravon
