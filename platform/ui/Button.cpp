#include "plat/ui/Button.h"

#include <algorithm>
#include <memory>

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

// The face's corner radius and border.
constexpr double kRadius = 4.0;
constexpr double kBorder = 1.0;

using Rgba = std::array<double, 4>;
constexpr Rgba kFace { 0.98, 0.98, 0.98, 1 };
constexpr Rgba kFaceBorder { 0.55, 0.55, 0.55, 1 };
constexpr Rgba kDefaultFace { 0.16, 0.45, 0.9, 1 };
constexpr Rgba kDefaultBorder { 0.1, 0.33, 0.72, 1 };
constexpr Rgba kTitle { 0.1, 0.1, 0.1, 1 };
constexpr Rgba kDefaultTitle { 1, 1, 1, 1 };
constexpr Rgba kDisabledTitle { 0.6, 0.6, 0.6, 1 };

// A rectangle with its corners rounded by quarter circles (as cubic arcs)
// of the radius, or of half the shorter side when that is less.
void AddRoundedRect(gfx::Context& context, Rect rect, double radius)
{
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

void Button::setKeyEquivalent(std::u16string characters, ModifierFlags modifiers)
{
    m_keyEquivalent = std::move(characters);
    m_keyModifiers = modifiers & kEquivalentFlags;
}

void Button::performClick()
{
    if (isEnabled())
        sendAction();
}

bool Button::performKeyEquivalent(Event const& event)
{
    if (!isEnabled() || isHidden() || m_keyEquivalent.empty() || event.type != EventType::KeyDown)
        return false;
    if (event.charactersIgnoringModifiers != m_keyEquivalent || (event.modifierFlags & kEquivalentFlags) != m_keyModifiers)
        return false;
    performClick();
    return true;
}

void Button::drawRect(Rect)
{
    gfx::GraphicsContext* const current = gfx::GraphicsContext::Current();
    if (!current)
        return;
    gfx::Context& context = *current->GraphicsPort();
    bool const isDefault = window() && window()->defaultButtonCell() == this;
    Rect const face { { kBorder / 2, kBorder / 2 }, std::max(0.0, frame().width - kBorder),
                      std::max(0.0, frame().height - kBorder) };
    Rgba const fill = isDefault && isEnabled() ? kDefaultFace : kFace;
    Rgba const border = isDefault && isEnabled() ? kDefaultBorder : kFaceBorder;
    context.SaveGState();
    context.SetRGBFillColor(fill[0], fill[1], fill[2], fill[3]);
    AddRoundedRect(context, face, kRadius);
    context.FillPath();
    context.SetRGBStrokeColor(border[0], border[1], border[2], border[3]);
    context.SetLineWidth(kBorder);
    AddRoundedRect(context, face, kRadius);
    context.StrokePath();
    context.RestoreGState();

    font::TextStyle style;
    style.font = font() ? font() : font::Font::SystemFont(font::Font::SystemFontSize());
    style.color = !isEnabled() ? kDisabledTitle : isDefault ? kDefaultTitle : kTitle;
    style.alignment = font::TextAlignment::Center;
    // A title that is not UTF-8 shows nothing.
    std::unique_ptr<text::String> title = text::String::CreateWithUTF8(m_title.data(), m_title.size());
    if (!title)
        title = text::String::CreateWithCharacters(std::u16string_view());
    gfx::Size const size = font::TextSize(*title, style);
    double const top = (frame().height - size.height) / 2;
    font::DrawText(*title, style, { { 0, top }, frame().width, size.height });
}

} // namespace plat::ui
