#pragma once

#include "core/CPointD.h"
#include "windows/CCoalescedTracker.h"

namespace Dravon {

// The hand: scrolls the view with the mouse so that the content follows the
// pointer (dragging right scrolls left), on the axes its constraints allow.
// Allowed both ways, shift picks one axis: option the horizontal, command
// the vertical, else the one the mouse moved further on (vertical on a
// tie). It takes over HandleMouse, so TrackChange is not called; TrackPan
// after each step may stop it.
class CPanner : public CCoalescedTracker {
public:
    enum : unsigned int {
        kPanHorizontal = 1,
        kPanVertical = 2,
    };

    // No autoscroll: options 4, 8 and 16 ask for key, click and idle
    // events, 1 and 2 allow horizontal and vertical panning.
    CPanner(CView& view, CFlags<unsigned int> options);

    // Whether panning goes on after a step; yes here.
    virtual bool TrackPan() { return true; }

    void SetConstraints(bool horizontal, bool vertical);
    unsigned int GetConstraints() const { return mConstraints; }
    CPointD GetStartingScrollPosition() const { return mStartScroll; }
    CPointD GetWantedScrollPosition() const { return mWanted; }

    // Scrolls to the starting position plus the mouse's travel on the
    // allowed axes, in whole units, pinned; false when that is where the
    // view already is.
    bool HandleMouse(CMouseState const& state) override;
    // Notes the port's origin and the scroll position, then starts.
    void Track(CMouseClick const& click) override;

private:
    unsigned int mConstraints = 0;
    CPointL mStartOrigin;
    CPointD mStartScroll;
    CPointD mPrevious;
    CPointD mWanted;
};

} // namespace Dravon
