/*
 * Turns a value and a knob proportion, both held between 0 and 1, into the rectangles of a scroll
 * bar, and mouse presses back into values. Painting, hit testing and dragging share the geometry
 * of rectForPart, so they agree on where each part lies. A press finds its part, then steps, pages
 * or starts a knob drag; later drag events count only while the knob is tracked, and release ends
 * tracking. Changes by mouse send the action, while changes by the setters only ask for a redraw.
 */
#include "plat/ui/Scroller.h"

#include <algorithm>
#include <cmath>

#include "plat/gfx/Context.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/ui/Window.h"

namespace plat::ui {

namespace {

// A fraction from 0 to 1; not a number counts as 0.
double Fraction(double value) { return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0); }

// How far an arrow press moves the knob, of the slot's travel.
constexpr double kArrowStep = 0.1;

} // namespace

Scroller::Scroller(Rect frame)
    : Control(frame)
{
}

void Scroller::setDoubleValue(double value)
{
    // The comparison comes after clamping, so 1.2 set on a scroller already at 1 changes nothing
    // and causes no redraw.
    double const fraction = Fraction(value);
    if (fraction == m_value)
        return;
    m_value = fraction;
    setNeedsDisplay(true);
}

void Scroller::setKnobProportion(double proportion)
{
    double const fraction = Fraction(proportion);
    if (fraction == m_proportion)
        return;
    m_proportion = fraction;
    setNeedsDisplay(true);
}

void Scroller::highlight(bool on)
{
    if (on == m_highlighted)
        return;
    m_highlighted = on;
    setNeedsDisplay(true);
}

void Scroller::setHitPart(Part part)
{
    if (part == m_hitPart)
        return;
    m_hitPart = part;
    // The hit part affects the look of a pressed arrow alone, and no arrow is drawn pressed unless
    // the highlight is on.
    if (m_highlighted)
        setNeedsDisplay(true);
}

double Scroller::length() const { return isVertical() ? frame().height : frame().width; }

double Scroller::thickness() const { return isVertical() ? frame().width : frame().height; }

// Builds a rectangle from two positions along the scroller, as wide as the scroller across it.
// Ends in reverse order give a size of 0.
Rect Scroller::span(double from, double to) const
{
    double const size = std::max(0.0, to - from);
    if (isVertical())
        return { { 0, from }, frame().width, size };
    return { { from, 0 }, size, frame().height };
}

// Lays out arrow, page, knob, page, arrow along the length. At 16 by 200 and vertical, the arrows
// take 16 each and the slot runs from 16 to 184; a proportion of 0.25 gives a knob of 42, and a
// value of 0.5 starts it at 16 + 0.5 * 126 = 79. A disabled scroller, or one without slot space,
// gives empty rectangles for the knob and pages.
Rect Scroller::rectForPart(Part part) const
{
    double const total = length();
    // Arrows shrink to half the length on a short scroller so that they cannot overlap.
    double const arrow = std::min(thickness(), total / 2);
    double const slotStart = arrow, slotEnd = total - arrow;
    double const slot = std::max(0.0, slotEnd - slotStart);
    bool const knobShown = isEnabled() && slot > 0;
    // The knob is at least as long as the scroller is thick, unless the slot itself is shorter.
    double const knob = std::min(slot, std::max(thickness(), m_proportion * slot));
    double const knobStart = slotStart + m_value * (slot - knob);
    switch (part) {
    case kDecrementLine:
        return span(0, arrow);
    case kIncrementLine:
        return span(total - arrow, total);
    case kKnobSlot:
        return span(slotStart, slotEnd);
    case kKnob:
        return knobShown ? span(knobStart, knobStart + knob) : Rect {};
    case kDecrementPage:
        return knobShown ? span(slotStart, knobStart) : Rect {};
    case kIncrementPage:
        return knobShown ? span(knobStart + knob, slotEnd) : Rect {};
    case kNoPart:
        break;
    }
    return {};
}

Scroller::Part Scroller::testPart(Point point) const
{
    // The slot must come last: it covers the knob and both pages, and would hide them if tested
    // earlier.
    for (Part const part : { kKnob, kDecrementLine, kIncrementLine, kDecrementPage, kIncrementPage, kKnobSlot }) {
        if (rectForPart(part).contains(point))
            return part;
    }
    return kNoPart;
}

// Window points count up from the bottom and the scroller's count down from its top. With content
// 400 high and the scroller's origin at 20, a base y of 350 becomes 400 - 350 - 20 = 30. Without a
// window the point comes back unchanged.
Point Scroller::convertFromBase(Point base) const
{
    if (!window())
        return base;
    double const height = window()->contentRect().height;
    return { base.x - frame().origin.x, height - base.y - frame().origin.y };
}

Point Scroller::convertFromScreen(Point screen) const
{
    if (!window())
        return screen;
    return convertFromBase(window()->convertScreenToBase(screen));
}

void Scroller::moveTo(double value)
{
    double const before = m_value;
    setDoubleValue(value);
    // The value is compared after clamping, so pushing against either end sends no action.
    if (m_value != before)
        sendAction();
}

void Scroller::mouseDown(Event const& event)
{
    // Tracking is cleared before the enabled test, so a press on a disabled scroller cannot revive
    // an earlier drag.
    m_tracking = kNoPart;
    if (!isEnabled())
        return;
    Point const at = convertFromBase(event.locationInWindow);
    m_hitPart = testPart(at);
    switch (m_hitPart) {
    case kKnob:
        trackKnob(event);
        break;
    case kDecrementLine:
    case kIncrementLine:
        trackScrollButtons(event);
        break;
    case kDecrementPage:
    case kIncrementPage: {
        double const slot = along({ rectForPart(kKnobSlot).width, rectForPart(kKnobSlot).height });
        double const knob = along({ rectForPart(kKnob).width, rectForPart(kKnob).height });
        // A page moves the knob by its own length. A slot of 168 and a knob of 42 leave a travel
        // of 126, so the value changes by 42 / 126, a third. A knob that fills the slot has no
        // travel and must not be divided by.
        double const travel = slot - knob;
        if (travel > 0)
            moveTo(m_value + (m_hitPart == kDecrementPage ? -knob : knob) / travel);
        break;
    }
    default:
        break;
    }
}

// Keeps the pointer position and the value at the press as the fixed start for the whole drag.
void Scroller::trackKnob(Event const& event)
{
    m_tracking = kKnob;
    m_pressAlong = along(convertFromBase(event.locationInWindow));
    m_pressValue = m_value;
}

// Needs m_hitPart set to one of the arrows first, as mouseDown does. One press gives one step.
void Scroller::trackScrollButtons(Event const&)
{
    m_tracking = m_hitPart;
    highlight(true);
    moveTo(m_value + (m_hitPart == kDecrementLine ? -kArrowStep : kArrowStep));
}

void Scroller::mouseDragged(Event const& event)
{
    if (m_tracking != kKnob)
        return;
    Rect const slot = rectForPart(kKnobSlot), knob = rectForPart(kKnob);
    double const travel = along({ slot.width, slot.height }) - along({ knob.width, knob.height });
    // The distance is taken from the press, not from the last event, so clamping at an end loses
    // nothing when the pointer returns. With a travel of 126, moving 63 adds 0.5 to the value at
    // the press.
    if (travel > 0)
        moveTo(m_pressValue + (along(convertFromBase(event.locationInWindow)) - m_pressAlong) / travel);
}

void Scroller::mouseUp(Event const&)
{
    m_tracking = kNoPart;
    highlight(false);
}

void Scroller::drawRect(Rect)
{
    // The slot is painted first because the knob lies on top of it.
    drawKnobSlotInRect(rectForPart(kKnobSlot), m_highlighted);
    drawArrows();
    drawKnob();
}

void Scroller::drawKnobSlotInRect(Rect slot, bool)
{
    gfx::GraphicsContext* const current = gfx::GraphicsContext::Current();
    if (!current)
        return;
    gfx::Context& context = *current->GraphicsPort();
    double const grey = isEnabled() ? 0.95 : 0.9;
    context.SetRGBFillColor(grey, grey, grey, 1);
    context.FillRect(slot);
}

void Scroller::drawKnob()
{
    gfx::GraphicsContext* const current = gfx::GraphicsContext::Current();
    Rect const knob = rectForPart(kKnob);
    // rectForPart gives an empty knob when the scroller is disabled or has no slot, so nothing is
    // painted then.
    if (!current || knob.width <= 0 || knob.height <= 0)
        return;
    gfx::Context& context = *current->GraphicsPort();
    context.SetRGBFillColor(0.75, 0.75, 0.75, 1);
    context.FillRect(knob);
}

void Scroller::drawArrows()
{
    gfx::GraphicsContext* const current = gfx::GraphicsContext::Current();
    if (!current)
        return;
    gfx::Context& context = *current->GraphicsPort();
    for (Part const part : { kDecrementLine, kIncrementLine }) {
        Rect const box = rectForPart(part);
        if (box.width <= 0 || box.height <= 0)
            continue;
        bool const pressed = m_highlighted && m_hitPart == part;
        double const face = pressed ? 0.7 : 0.92;
        context.SetRGBFillColor(face, face, face, 1);
        context.FillRect(box);
        // A triangle pointing away from the slot.
        double const cx = box.origin.x + box.width / 2, cy = box.origin.y + box.height / 2;
        // The triangle reaches a quarter of the box's smaller side from the centre. In a 16 by 16
        // box at the top, r is 4, so the tip is at y 4 and the base at y 12.
        double const r = std::min(box.width, box.height) / 4;
        double const sign = part == kDecrementLine ? -1 : 1;
        context.SetRGBFillColor(0.4, 0.4, 0.4, 1);
        context.BeginPath();
        if (isVertical()) {
            context.MoveToPoint(cx, cy + sign * r);
            context.AddLineToPoint(cx - r, cy - sign * r);
            context.AddLineToPoint(cx + r, cy - sign * r);
        } else {
            context.MoveToPoint(cx + sign * r, cy);
            context.AddLineToPoint(cx - sign * r, cy - r);
            context.AddLineToPoint(cx - sign * r, cy + r);
        }
        context.ClosePath();
        context.FillPath();
    }
}

} // namespace plat::ui
