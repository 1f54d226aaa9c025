#pragma once

#include "controls/SliderTracking.h"
#include "core/CNumber.h"
#include "windows/CCoalescedTracker.h"

namespace Dravon {

class CCustomSlider;

// Follows a click on a custom slider to its release: the mouse's coordinate
// along the slider's axis becomes the indicator's position and the value,
// each step reported up the slider's messenger chain.
//
//   press in the track   -> kind 6 (start), kind 7 when the indicator
//                           jumped under the mouse
//   each move            -> kind 7 (new, before this step, start)
//   idle tick            -> kind 9, when the slider asks for idle messages
//   release / cancel     -> kind 7 when the end value differs from the
//                           current one, kind 2 when it differs from the
//                           start, always kind 8
//
// A press on the indicator keeps the distance between the mouse and the
// indicator (the grab offset), so that the indicator does not jump. Dragged
// out of the slider's drag zone, the slider snaps back to its start value
// until the mouse returns. A press outside the track starts following only
// once the mouse enters it. The slider's state flags show pressed, dragging
// and tracking while the button is down and are restored at the end.
//
// A release (not a cancel) is counted by the slider's click series as its
// own mouse-up would be, so that a double click reaches MultiClick.
class CSliderTracker : public CCoalescedTracker {
public:
    // With the idle-events option only when the slider wants idle messages.
    explicit CSliderTracker(CCustomSlider& slider);

    CCustomSlider& GetSlider() const { return mSlider; }
    CNumber StartValue() const { return mTracking.startValue; }
    int StartPosition() const { return mTracking.startPosition; }
    int GrabOffset() const { return mGrabOffset; }
    bool WasInTrack() const { return mTracking.inTrack; }
    bool IsInDragZone() const { return mTracking.inDrag; }

    bool TrackBegin() override;
    bool TrackChange(bool moved, bool modifiersChanged) override;
    bool TrackIdle(CSystemTime const& now) override;
    void TrackEnd(bool cancelled) override;

private:
    // The point's coordinate along the slider's axis, truncated.
    int AxisOf(CPointD const& point) const;
    // The indicator's position under the mouse at `point`, pinned.
    int PositionAt(CPointD const& point) const;

    CCustomSlider& mSlider;
    // The start flags, value and position, in-track and in-drag.
    SliderTracking<CCustomSlider, int> mTracking;
    int mGrabOffset = 0;
};

} // namespace Dravon
