#pragma once

#include "controls/SliderTypes.h"
#include "core/CNumber.h"
#include "core/CSystemTime.h"
#include "windows/CCoalescedTracker.h"

namespace Dravon {

class CCustomScrollbar;

// Follows a click on a drawn scroll bar to its release.
//   arrow or page    a step at the press; held, another 0.333 s later and
//                    then after half the previous wait each (never under
//                    0.001 s, in practice the idle ticks' rate); off the
//                    part the repeat stops, back on it resumes; a page
//                    step that brings the thumb under the mouse stops it
//   thumb            follows the mouse along the bar, no snap-back
//   trough, none     nothing starts
// Messages: 6 at the start (and 7 when the first step moved), 7 for each
// change, and at the end 7 when the final value differs, 2 when it differs
// from the start, always 8. A cancel goes back to the start value.
class CScrollbarTracker : public CCoalescedTracker {
public:
    explicit CScrollbarTracker(CCustomScrollbar& scrollbar);

    EScrollbarPart HitPart() const { return mHitPart; }
    double CurrentInterval() const { return mInterval; }

    bool TrackBegin() override;
    bool TrackChange(bool moved, bool modifiersChanged) override;
    bool TrackIdle(CSystemTime const& now) override;
    void TrackEnd(bool cancelled) override;

private:
    bool Repeats() const;
    // Whether the mouse (floored) is on the part hit.
    bool OnHitPart() const;
    void Send(int kind, CNumber value, CNumber previous);

    CCustomScrollbar& mScrollbar;
    EScrollbarPart mHitPart = kScrollbarPart_None;
    EScrollbarPart mCurrentPart = kScrollbarPart_None;
    CNumber mStartValue = 0;
    int mThumbStart = 0;
    CNumber mStep = 0;
    double mLastStep = 0;
    double mInterval = 0;
    double mMinInterval = 0.001;
    double mFirstInterval = 0.333;
};

} // namespace Dravon
