/*
 * Shows tips in one borderless window that is made on the first request and reused until it is
 * released. A request goes from SetString to SetStringInRect, which styles and measures the text,
 * places the window against the given rectangle, pushes it back onto the screen, then sizes and
 * draws it. gShared owns the object, the object owns the window, and the window owns the text
 * field, so pointers handed out by the accessors end with Release.
 */
#include "windows/STRAVELLToolTip.h"

#include <array>
#include <string>

#include "plat/font/Font.h"
#include "plat/text/String.h"
#include "plat/ui/Screen.h"
#include "plat/ui/Window.h"
#include "windows/STRAVELLToolTipTextField.h"

namespace Dravon {

namespace {

std::unique_ptr<STRAVELLToolTip> gShared;

constexpr int kToolTipLevel = 25;
constexpr double kAlpha = 0.9;
constexpr std::array<double, 4> kBackground {1.0, 0.96, 0.76, 1.0};
// Text wraps at this width; the window is this much larger than the text.
constexpr double kWrapWidth = 256.0;
constexpr double kExtraWidth = 12.0;
constexpr double kExtraHeight = 2.0;
// How far inside the screen a tip that would leave it is kept.
constexpr double kScreenInset = 2.0;

// Moves [origin, origin + size) into [start, start + length), a little
// inside the edge it would cross.
void Confine(double& origin, double size, double start, double length)
{
    if (origin < start)
        origin = start + kScreenInset;
    // With a start of 0 and a length of 1000, a tip of size 100 at 950 has an excess of 50 and
    // moves to 898, so it ends at 998. This edge is corrected last, so a tip larger than the
    // screen keeps its far edge inside and runs over the near one.
    double const excess = origin + size - start - length;
    if (excess > 0)
        origin -= excess + kScreenInset;
}

} // namespace

void STRAVELLToolTip::SetString(plat::text::String const& text, plat::ui::Rect const& rect, ETipPlacement placement,
                                plat::ui::Screen const* screen)
{
    if (!gShared)
        gShared = std::make_unique<STRAVELLToolTip>();
    gShared->SetStringInRect(text, rect, placement, screen);
}

plat::ui::Rect STRAVELLToolTip::TipFrame()
{
    if (!gShared || !gShared->mWindow)
        return plat::ui::Rect();
    return gShared->mWindow->frame();
}

void STRAVELLToolTip::Release()
{
    if (!gShared)
        return;
    // The window is taken off the screen before the reset destroys it.
    if (gShared->mWindow && gShared->mWindow->isVisible())
        gShared->mWindow->orderOut();
    gShared.reset();
}

STRAVELLToolTip* STRAVELLToolTip::Shared() { return gShared.get(); }

STRAVELLToolTip::STRAVELLToolTip()
{
    // The window starts with an empty rectangle; SetStringInRect gives it its place and size.
    mWindow = std::make_unique<plat::ui::Window>(plat::ui::Rect(), plat::ui::Window::kBorderlessWindowMask);
    mWindow->setOpaque(false);
    mWindow->setAlphaValue(kAlpha);
    mWindow->setBackgroundColor(kBackground);
    mWindow->setHasShadow(true);
    mWindow->setLevel(kToolTipLevel);

    auto field = std::make_unique<STRAVELLToolTipTextField>(plat::ui::Rect());
    field->setEditable(false);
    field->setSelectable(false);
    field->setBezeled(false);
    field->setBordered(false);
    field->setDrawsBackground(false);
    field->setAlignment(plat::font::TextAlignment::Natural);
    field->setAutoresizingMask(plat::ui::Control::kWidthSizable | plat::ui::Control::kHeightSizable);
    field->setFont(plat::font::Font::ToolTipsFont(plat::font::Font::SmallSystemFontSize()));
    field->setTextColor({0, 0, 0, 1});
    mTextField = &mWindow->add(std::move(field));
    mTextField->setStringValue(u" ");
    // The attributes are read after the font, alignment and colour are set, because
    // SetStringInRect starts the style of each text from this copy.
    mTextAttributes = mTextField->attributes();
    mWindow->orderFront();
}

STRAVELLToolTip::~STRAVELLToolTip() = default;

void STRAVELLToolTip::SetStringInRect(plat::text::String const& text, plat::ui::Rect const& rect,
                                      ETipPlacement placement, plat::ui::Screen const* screen)
{
    // The style is a copy, so the stored attributes stay as they were; font and alignment are
    // taken from the field as it is now.
    plat::font::TextStyle style = mTextAttributes;
    style.font = mTextField->font();
    style.alignment = mTextField->alignment();
    mTextField->setAttributedStringValue(std::u16string(text.Characters()), style);

    // The measurement uses the same style as the field, so the window fits what is drawn. Text of
    // 100 by 14 gives a window of 112 by 16.
    plat::ui::Rect const bounds = plat::font::TextBoundingRect(text, style, kWrapWidth);
    double const width = bounds.width + kExtraWidth;
    double const height = bounds.height + kExtraHeight;

    double const x = rect.origin.x, y = rect.origin.y, w = rect.width, h = rect.height;
    double const cx = x + w / 2, cy = y + h / 2;
    // The starting position is centred below the rectangle, and placements without a case of their
    // own keep it. For a rectangle of 40 by 20 at (100, 200) and a window of 112 by 16, that is
    // (64, 184). Above gives (64, 220), and to the right (140, 202).
    double ox = cx - width / 2;
    double oy = y - height;
    switch (placement) {
    case kTip_PlaceAbsoluteCenter:
        oy = cy - height / 2;
        break;
    case kTip_PlaceAbove:
        oy = y + h;
        break;
    case kTip_PlaceLeft:
        ox = x - width;
        oy = cy - height / 2;
        break;
    case kTip_PlaceRight:
        ox = x + w;
        oy = cy - height / 2;
        break;
    default:
        break;
    }

    plat::ui::Rect const frame = screen ? screen->frame : plat::ui::Rect();
    Confine(ox, width, frame.origin.x, frame.width);
    Confine(oy, height, frame.origin.y, frame.height);
    mWindow->setFrameOrigin({ox, oy});
    mWindow->setContentSize(width, height);
    // The platform redraws a window whose content changed before its loop
    // waits; the stand-in draws the tip at once.
    mWindow->display();
}

} // namespace Dravon
