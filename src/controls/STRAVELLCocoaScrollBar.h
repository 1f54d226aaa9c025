#pragma once

#include "plat/ui/Scroller.h"

namespace Dravon {

class CScrollBar;

// The platform scroller of a CScrollBar. It holds a plain pointer to its
// bar (null: unbound, then it behaves as the platform's own scroller) and
// tracks the mouse itself, polling it every 1/60 s (CMouse::
// TrackMouseLocation) until the button goes up:
// - a page part moves the value by the page increment, once;
// - the knob follows the mouse along the bar;
// - the arrows step at once, then after a delay that shrinks by 1.5 each
//   step down to 1/60 s, from where the step itself grows by 1.25 a step up
//   to a cap.
// It draws the slot and a capsule knob in the theme's colours.
class STRAVELLCocoaScrollBar : public plat::ui::Scroller {
public:
    STRAVELLCocoaScrollBar(CScrollBar* scrollBar, plat::ui::Rect frame);

    CScrollBar* GetScrollBar() const { return mScrollBar; }
    void init(CScrollBar* scrollBar) { mScrollBar = scrollBar; }

    // Closes the popups of other windows and the tip; page parts here,
    // others to the platform's own.
    void mouseDown(plat::ui::Event const& event) override;
    void mouseUp(plat::ui::Event const& event) override;
    // Presses only where the bar can be seen; elsewhere they pass to
    // what lies behind.
    plat::ui::Responder* hitTest(plat::ui::Point local) override;

    // Draws clipped to the bar's visible part (ClipContextToVisible): the
    // control sits over the window's content, so a bar partly covered by
    // panes or outside its enclosure would draw over them.
    void drawRect(plat::ui::Rect dirty) override;
    void drawKnobSlotInRect(plat::ui::Rect slot, bool highlight) override;
    void drawKnob() override;

protected:
    void trackKnob(plat::ui::Event const& event) override;
    void trackScrollButtons(plat::ui::Event const& event) override;

private:
    // The part under a global point (the framework's screen coordinates).
    Part PartAt(double x, double y) const;

    CScrollBar* mScrollBar;
};

} // namespace Dravon
