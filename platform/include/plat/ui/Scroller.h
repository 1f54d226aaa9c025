#pragma once

#include "plat/ui/Control.h"

namespace plat::ui {

// A scroll bar: a knob that slides in a slot between two arrow buttons.
// Horizontal when its frame is wider than tall, else vertical.
//
// Its parts, by the platform's numbers, and where they lie (the control's
// own coordinates; t is the bar's thickness, the frame's shorter side, and
// L its length, the longer one; along the bar from the top or the left):
//   4 line decrement   the arrow at the start, [0, a) with a = min(t, L/2)
//   5 line increment   the arrow at the end, [L - a, L)
//   6 knob slot        between the arrows, [a, L - a)
//   2 knob             k = max(t, proportion x slot) long, at most the slot,
//                      starting position x (slot - k) into the slot
//   1 page decrement   the slot before the knob
//   3 page increment   the slot after the knob
//   0 no part
// A disabled bar has no knob (nor page parts): all of the slot is the slot.
// Across the bar every part fills the frame.
//
// The value (the knob's position) and the proportion are fractions from 0
// to 1; what is set outside is limited to it, and a number that is not one
// counts as 0.
//
// The mouse. A press over an enabled bar goes by the part under it: on the
// knob, trackKnob; on an arrow, trackScrollButtons; on a page part the knob
// moves by its own length towards the press. The base class tracks the knob
// and the arrows by the events the window hands it (drags follow, the
// release ends), moving by a tenth of the slot for an arrow, and sends its
// action for each change; a subclass may track them in a loop of its own.
// The highlight (an arrow drawn pressed) is the subclass's to set; the
// release takes it away.
//
// Drawing (drawRect) goes through hooks a subclass may replace: the slot
// (drawKnobSlotInRect), the knob (drawKnob) and the arrows (drawArrows).
class Scroller : public Control {
public:
    enum Part : int {
        kNoPart = 0,
        kDecrementPage = 1,
        kKnob = 2,
        kIncrementPage = 3,
        kDecrementLine = 4,
        kIncrementLine = 5,
        kKnobSlot = 6,
    };

    explicit Scroller(Rect frame);

    bool isVertical() const { return frame().height > frame().width; }

    double doubleValue() const { return m_value; }
    void setDoubleValue(double value);
    double knobProportion() const { return m_proportion; }
    void setKnobProportion(double proportion);

    bool isHighlighted() const { return m_highlighted; }
    // Marks the bar for display when the highlight changes.
    void highlight(bool on);

    // The part's rectangle in the control's own coordinates; empty (no
    // size) for a part that is not there.
    Rect rectForPart(Part part) const;
    // The part under a point of the control's own coordinates: the knob
    // first, then the arrows, the page parts and the slot.
    Part testPart(Point point) const;
    // The part the last press landed on, or the one a subclass's tracking
    // set since; no part before any. A highlighted arrow draws pressed
    // when it is this part.
    Part hitPart() const { return m_hitPart; }
    void setHitPart(Part part);

    // A point of the window's base coordinates, or of the screen, in the
    // control's own; the point itself when the control is in no window.
    Point convertFromBase(Point base) const;
    Point convertFromScreen(Point screen) const;

    void mouseDown(Event const& event) override;
    void mouseDragged(Event const& event) override;
    void mouseUp(Event const& event) override;

    void drawRect(Rect dirty) override;
    virtual void drawKnobSlotInRect(Rect slot, bool highlight);
    virtual void drawKnob();
    virtual void drawArrows();

protected:
    // The tracking of a press on the knob or an arrow (see above).
    virtual void trackKnob(Event const& event);
    virtual void trackScrollButtons(Event const& event);

private:
    // Along the bar: where a point lies, and the length of the frame.
    double along(Point point) const { return isVertical() ? point.y : point.x; }
    double length() const;
    double thickness() const;
    // A rectangle spanning [from, to) along the bar and the frame across.
    Rect span(double from, double to) const;
    // Moves the knob to a value and sends the action when it changed.
    void moveTo(double value);

    double m_value { 0.0 };
    double m_proportion { 0.0 };
    bool m_highlighted { false };
    Part m_hitPart { kNoPart };
    // The base class's own tracking: the part pressed and, for the knob,
    // where the press was along the bar and the value then.
    Part m_tracking { kNoPart };
    double m_pressAlong { 0.0 };
    double m_pressValue { 0.0 };
};

} // namespace plat::ui
