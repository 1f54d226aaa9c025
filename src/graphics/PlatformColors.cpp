/*
 * Converts colours between 16-bit channels, doubles and platform colour objects, and resolves
 * theme numbers to platform colours. A brush or text number first passes through a switch that
 * yields a small ThemeColor value, and Lookup then turns that value into a colour reference, null
 * when there is none. The Set functions at the end pass such a reference on as the stroke or fill
 * colour. Nothing is cached between calls.
 */
#include "graphics/PlatformColors.h"

#include "plat/theme/ColorList.h"

namespace Dravon {
namespace {

// What a theme number stands for: a key of the "System" list, white, black,
// or nothing.
struct ThemeColor {
    // The default matters: a plain {} from the switches below has kind None, which Lookup answers
    // with null.
    enum Kind { None, Key, White, Black } kind = None;
    // Set for kind Key alone. It points at string literals here, so a ThemeColor can be copied and
    // returned freely.
    char const* key = nullptr;
};

constexpr ThemeColor Key(char const* key) { return {ThemeColor::Key, key}; }

// From 32 to 43 the numbers run in three groups of four, each in the order dark shadow, highlight,
// shadow, light highlight: 32 to 35, 36 to 39 and 40 to 43. A new number needs its case here and
// its row in the header's table.
ThemeColor ThemeBrushColor(short brush)
{
    switch (brush) {
    case -5:
        return Key("alternateSelectedControlColor");
    case -4:
        return Key("secondarySelectedControlColor");
    case -3:
    case 21:
    case 31:
        return Key("selectedControlColor");
    case -2:
        return {ThemeColor::White};
    case -1:
        return {ThemeColor::Black};
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9:
    case 11: case 15: case 16:
    case 48: case 49: case 50: case 51: case 52: case 53: case 54:
        return Key("windowBackgroundColor");
    case 12: case 17: case 18: case 58:
        return Key("scrollBarColor");
    case 13: case 20: case 22: case 27: case 28: case 29: case 30:
    case 44: case 45: case 46: case 47:
        return Key("controlColor");
    case 14: case 33: case 37: case 41:
        return Key("controlHighlightColor");
    case 19:
        return Key("keyboardFocusIndicatorColor");
    case 23:
        return Key("knobColor");
    case 24:
        return Key("selectTextBackgroundColor");
    case 25: case 26:
        return Key("controlBackgroundColor");
    case 32: case 36: case 40:
        return Key("controlDarkShadowColor");
    case 34: case 38: case 42:
        return Key("controlShadowColor");
    case 35: case 39: case 43:
        return Key("controlLightHighlightColor");
    case 55:
        return Key("selectedMenuItemColor");
    case 56:
        return Key("textBackgroundColor");
    case 57:
        return Key("selectedTextBackgroundColor");
    default:
        return {};
    }
}

// A numbering apart from the brushes, though -2 and -1 agree: 1 is controlTextColor here but
// windowBackgroundColor as a brush, and 10 has a colour here but none there.
ThemeColor ThemeTextColor(short textColor)
{
    switch (textColor) {
    case -2:
        return {ThemeColor::White};
    case -1:
        return {ThemeColor::Black};
    case 1: case 3: case 5: case 9: case 12: case 15: case 18: case 21: case 22:
    case 31: case 34: case 37: case 39: case 40: case 45:
        return Key("controlTextColor");
    case 2: case 4: case 6: case 8: case 10: case 13: case 16: case 19: case 24:
    case 26: case 28: case 30: case 33: case 36: case 38: case 42: case 43: case 46:
        return Key("disabledControlTextColor");
    case 7: case 23: case 25: case 27: case 29:
        return Key("windowFrameTextColor");
    case 11: case 14: case 17: case 20: case 41: case 44:
        return Key("selectedControlTextColor");
    case 32: case 35:
        return Key("selectedMenuItemTextColor");
    case 47: case 48:
        return Key("textColor");
    default:
        return {};
    }
}

// Every lookup asks for the list first, as the platform's lists may change
// while the process runs.
NSColorRef Lookup(ThemeColor const& color)
{
    plat::theme::ColorList const* const list = plat::theme::ColorList::Named("System");
    switch (color.kind) {
    case ThemeColor::Key:
        // Without the list a keyed colour is null, while white and black still resolve because
        // they do not need it.
        return list ? list->ColorWithKey(color.key) : nullptr;
    case ThemeColor::White:
        return plat::gfx::Color::White();
    case ThemeColor::Black:
        return plat::gfx::Color::Black();
    case ThemeColor::None:
        break;
    }
    return nullptr;
}

} // namespace

// 257 is 65535 / 255, so the ends map exactly: 0 stays 0 and 255 becomes 65535, while 128 becomes
// 32896. The largest product still fits 16 bits, so the casts lose nothing.
RGBColor MakeOSColor(unsigned char red, unsigned char green, unsigned char blue)
{
    return {static_cast<std::uint16_t>(red * 257), static_cast<std::uint16_t>(green * 257),
            static_cast<std::uint16_t>(blue * 257)};
}

// Undoes the widening of MakeOSColor without loss of proportion: 32896 / 65535 equals 128 / 255,
// about 0.502. All four fields are overwritten, whatever the result held before.
void RGBColorToARGBColor(RGBColor const& color, ARGBColor& result)
{
    result.red = color.red / 65535.0;
    result.green = color.green / 65535.0;
    result.blue = color.blue / 65535.0;
    result.alpha = 1.0;
}

NSColorRef ARGBColorToNSColor(ARGBColor const& color)
{
    return plat::gfx::Color::WithRGBA(color.red, color.green, color.blue, color.alpha);
}

NSColorRef RGBColorToNSColor(RGBColor const& color)
{
    ARGBColor components;
    RGBColorToARGBColor(color, components);
    return ARGBColorToNSColor(components);
}

NSColorRef ThemeBrushToNSColor(short brush) { return Lookup(ThemeBrushColor(brush)); }

NSColorRef ThemeTextColorToNSColor(short textColor) { return Lookup(ThemeTextColor(textColor)); }

// Goes to Lookup by key directly, since no brush number leads to windowFrameColor.
NSColorRef ThemeBackgroundKindToNSColor(unsigned int kind)
{
    switch (kind) {
    case 1:
    case 2:
    case 5:
        return Lookup(Key("windowBackgroundColor"));
    case 3:
    case 4:
    case 6:
        return Lookup(Key("windowFrameColor"));
    default:
        return nullptr;
    }
}

// The temporary reference lives until the end of the full statement, so the raw pointer from Get
// stays valid during the call. A number without a colour passes null on.
void SetStrokeColor(short brush) { plat::gfx::SetStroke(ThemeBrushToNSColor(brush).Get()); }

void SetFillColor(short brush) { plat::gfx::SetFill(ThemeBrushToNSColor(brush).Get()); }

// Text takes the fill colour, so this and SetFillColor replace each other's setting; whichever is
// called last before drawing counts.
void SetTextColor(short textColor) { plat::gfx::SetFill(ThemeTextColorToNSColor(textColor).Get()); }

} // namespace Dravon
