/*
 * Turns mouse and key events into clicks and draws the result as a push face, a check box or a
 * radio circle. A press starts tracking in mouseDown, drags move the highlight with the pointer,
 * and a release inside goes to performClick, which a matching key equivalent also reaches. There
 * the state steps on through nextState before the action is sent, so the action reads the new
 * state. drawRect picks the picture from the type and lays out the parts in the button's own
 * coordinates.
 */
#include "plat/ui/Button.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "ControlInk.h"
#include "plat/font/Font.h"
#include "plat/font/Text.h"
#include "plat/gfx/Context.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/text/String.h"
#include "plat/ui/Window.h"

namespace plat::ui {

namespace {

// The flags that take part in matching a key equivalent.
constexpr ModifierFlags kEquivalentFlags = kModifierShift | kModifierControl | kModifierOption | kModifierCommand;

// A check box's box and a radio button's circle: a square this big at the
// left, centred from top to bottom, and the gap before the title.
constexpr double kMarkSize = 14.0;
constexpr double kMarkGap = 4.0;

// The face's corner radius and border.
constexpr double kRadius = 4.0;
constexpr double kBorderWidth = 1.0;

using namespace ink;
constexpr Rgba kFaceBorder = kBorder;
constexpr Rgba kDefaultFace = kAccent;
constexpr Rgba kDefaultPressedFace { 0.1, 0.35, 0.75, 1 };
constexpr Rgba kDefaultBorder { 0.1, 0.33, 0.72, 1 };
constexpr Rgba kDefaultTitle { 1, 1, 1, 1 };

// A rectangle with its corners rounded by quarter circles (as cubic arcs)
// of the radius, or of half the shorter side when that is less.
void AddRoundedRect(gfx::Context& context, Rect rect, double radius)
{
    // Keeps opposite arcs from overlapping in a small rectangle: a 30 by 6 face asked for radius 4
    // gets 3, and an empty one gets 0.
    double const r = std::max(0.0, std::min({ radius, rect.width / 2, rect.height / 2 }));
    // How far a cubic's control points lie along the tangents for a quarter
    // circle.
    double const k = r * 0.5523;
    double const left = rect.origin.x, top = rect.origin.y;
    double const right = left + rect.width, bottom = top + rect.height;
    context.BeginPath();
    context.MoveToPoint(left + r, top);
    context.AddLineToPoint(right - r, top);
    context.AddCurveToPoint(right - r + k, top, right, top + r - k, right, top + r);
    context.AddLineToPoint(right, bottom - r);
    context.AddCurveToPoint(right, bottom - r + k, right - r + k, bottom, right - r, bottom);
    context.AddLineToPoint(left + r, bottom);
    context.AddCurveToPoint(left + r - k, bottom, left, bottom - r + k, left, bottom - r);
    context.AddLineToPoint(left, top + r);
    context.AddCurveToPoint(left, top + r - k, left + r - k, top, left + r, top);
    context.ClosePath();
}

} // namespace

Button::Button(Rect frame, std::string title)
    : Control(frame)
    , m_title(std::move(title))
{
}

// Only shift, control, option and command are kept, because performKeyEquivalent masks the event
// the same way and then compares for equality; another flag stored here would keep the key from
// ever matching.
void Button::setKeyEquivalent(std::u16string characters, ModifierFlags modifiers)
{
    m_keyEquivalent = std::move(characters);
    m_keyModifiers = modifiers & kEquivalentFlags;
}

void Button::setState(int state)
{
    // A value other than on or mixed counts as off, so no fourth state gets into m_state from
    // here.
    m_state = state == kOnState || state == kMixedState ? state : kOffState;
}

void Button::setObjectValue(int value)
{
    setState(value == kMixedObjectValue ? kMixedState : value);
}

void Button::highlight(bool on)
{
    if (on == m_highlighted)
        return;
    m_highlighted = on;
    setNeedsDisplay(true);
}

// Finds the state a click leads to without setting it. A check box that allows mixed goes off, on,
// mixed, on and so forth; one that doesn't goes off, on, off. A radio button stays on when clicked
// again, and other types keep their state.
int Button::nextState() const
{
    switch (m_type) {
    case kSwitchButton:
        if (m_state == kOffState || m_state == kMixedState)
            return kOnState;
        return m_allowsMixed ? kMixedState : kOffState;
    case kRadioButton:
        return kOnState;
    default:
        return m_state;
    }
}

void Button::performClick()
{
    if (!isEnabled())
        return;
    setState(nextState());
    sendAction();
}

bool Button::performKeyEquivalent(Event const& event)
{
    // The empty test matters: without it a button with no key could match an event that carries no
    // characters.
    if (!isEnabled() || isHidden() || m_keyEquivalent.empty() || event.type != EventType::KeyDown)
        return false;
    if (event.charactersIgnoringModifiers != m_keyEquivalent || (event.modifierFlags & kEquivalentFlags) != m_keyModifiers)
        return false;
    performClick();
    return true;
}

void Button::mouseDown(Event const& event)
{
    if (!isEnabled())
        return;
    // Remembers that the press began here; mouseDragged and mouseUp do nothing without it.
    m_tracking = true;
    highlight(isEventInside(event));
}

void Button::mouseDragged(Event const& event)
{
    // Leaving the button drops the highlight but not the tracking, so coming back lights it again.
    if (m_tracking)
        highlight(isEventInside(event));
}

void Button::mouseUp(Event const& event)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    highlight(false);
    // The action may delete the button: it is the last thing done.
    if (isEventInside(event))
        performClick();
}

void Button::drawRect(Rect)
{
    gfx::GraphicsContext* const current = gfx::GraphicsContext::Current();
    if (!current)
        return;
    if (m_type == kSwitchButton || m_type == kRadioButton) {
        drawMark();
        drawTitle({{kMarkSize + kMarkGap, 0}, std::max(0.0, frame().width - kMarkSize - kMarkGap), frame().height},
                  false, false);
        return;
    }
    // A disabled default button is drawn like an ordinary one.
    bool const isDefault = window() && window()->defaultButtonCell() == this && isEnabled();
    drawPushFace(isDefault);
    drawTitle({{0, 0}, frame().width, frame().height}, true, isDefault);
}

// Called from drawRect after it has found a current graphics context; the pointer is not checked
// again here.
void Button::drawPushFace(bool isDefault) const
{
    gfx::Context& context = *gfx::GraphicsContext::Current()->GraphicsPort();
    // Inset by half the border so that the stroke, centred on its path, stays inside the frame:
    // 100 by 20 gives a path from 0.5 to 99.5 across and 0.5 to 19.5 down.
    Rect const face { { kBorderWidth / 2, kBorderWidth / 2 }, std::max(0.0, frame().width - kBorderWidth),
                      std::max(0.0, frame().height - kBorderWidth) };
    Rgba const fill = isDefault ? (m_highlighted ? kDefaultPressedFace : kDefaultFace)
                                : (m_highlighted ? kPressedFace : kFace);
    Rgba const border = isDefault ? kDefaultBorder : kFaceBorder;
    context.SaveGState();
    SetFill(context, fill);
    AddRoundedRect(context, face, kRadius);
    context.FillPath();
    SetStroke(context, border);
    context.SetLineWidth(kBorderWidth);
    AddRoundedRect(context, face, kRadius);
    context.StrokePath();
    context.RestoreGState();
}

void Button::drawMark() const
{
    gfx::Context& context = *gfx::GraphicsContext::Current()->GraphicsPort();
    // A whole-unit top and then a half-unit inset put the one-unit outline on full rows: height 21
    // gives top 3 and a box from 3.5 to 16.5, so its stroke covers 3 to 17.
    double const top = std::floor((frame().height - kMarkSize) / 2);
    Rect const box { { 0.5, top + 0.5 }, kMarkSize - 1, kMarkSize - 1 };
    bool const radio = m_type == kRadioButton;
    Rgba const fill = m_highlighted ? kPressedFace : kFace;
    Rgba const markInk = isEnabled() ? kTitle : kDisabledTitle;
    context.SaveGState();
    SetFill(context, fill);
    SetStroke(context, kFaceBorder);
    context.SetLineWidth(kBorderWidth);
    if (radio) {
        context.FillEllipseInRect(box);
        context.StrokeEllipseInRect(box);
    } else {
        AddRoundedRect(context, box, 2.0);
        context.FillPath();
        AddRoundedRect(context, box, 2.0);
        context.StrokePath();
    }
    SetFill(context, markInk);
    SetStroke(context, markInk);
    context.SetLineWidth(2.0);
    double const middle = top + kMarkSize / 2;
    if (radio && m_state == kOnState) {
        context.FillEllipseInRect({ { kMarkSize / 2 - 3, middle - 3 }, 6, 6 });
    } else if (!radio && m_state == kOnState) {
        context.BeginPath();
        // y grows downwards, so the tick dips and then rises: with middle 10 it runs (3.5, 10),
        // (6.5, 13), (10.5, 6.5).
        context.MoveToPoint(3.5, middle);
        context.AddLineToPoint(6.5, middle + 3);
        context.AddLineToPoint(kMarkSize - 3.5, middle - 3.5);
        context.StrokePath();
    } else if (!radio && m_state == kMixedState) {
        context.BeginPath();
        context.MoveToPoint(4, middle);
        context.AddLineToPoint(kMarkSize - 4, middle);
        context.StrokePath();
    }
    context.RestoreGState();
}

void Button::drawTitle(Rect box, bool centred, bool onBlue) const
{
    font::TextStyle style;
    style.font = font() ? font() : font::Font::SystemFont(font::Font::SystemFontSize());
    style.color = !isEnabled() ? kDisabledTitle : onBlue ? kDefaultTitle : kTitle;
    style.alignment = centred ? font::TextAlignment::Center : font::TextAlignment::Left;
    // A title that is not UTF-8 shows nothing.
    std::unique_ptr<text::String> title = text::String::CreateWithUTF8(m_title.data(), m_title.size());
    if (!title)
        title = text::String::CreateWithCharacters(std::u16string_view());
    gfx::Size const size = font::TextSize(*title, style);
    // Centres the text by its measured height: 14 high in a 22 high box starts 4 down. Text taller
    // than the box gets a negative offset and sticks out equally above and below.
    double const top = box.origin.y + (box.height - size.height) / 2;
    font::DrawText(*title, style, { { box.origin.x, top }, box.width, size.height });
}

} // namespace plat::ui
