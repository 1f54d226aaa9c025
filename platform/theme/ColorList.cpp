/*
 * Serves one built-in colour list from a constant table of keys and packed red, green and blue
 * bytes. A caller finds the list by name and then asks it for a colour by key, which scans the
 * table and builds an opaque colour from the match. The keys it lists are views of string
 * literals, so they stay valid for the life of the program.
 */
#include "plat/theme/ColorList.h"

#include <array>
#include <cstdint>

namespace plat::theme {
namespace {

struct Entry {
    std::string_view key;
    std::uint32_t rgb;
};

// The "System" list; values documented in the header.
constexpr std::array<Entry, 24> kSystem { {
    { "windowBackgroundColor", 0xECECEC },
    { "windowFrameColor", 0xAAAAAA },
    { "windowFrameTextColor", 0x262626 },
    { "controlColor", 0xF7F7F7 },
    { "controlBackgroundColor", 0xFFFFFF },
    { "controlTextColor", 0x000000 },
    { "disabledControlTextColor", 0x8C8C8C },
    { "controlHighlightColor", 0xD4D4D4 },
    { "controlLightHighlightColor", 0xFCFCFC },
    { "controlShadowColor", 0x808080 },
    { "controlDarkShadowColor", 0x404040 },
    { "scrollBarColor", 0xF0F0F0 },
    { "knobColor", 0xC1C1C1 },
    { "selectedControlColor", 0xB3D7FF },
    { "selectedControlTextColor", 0x0D0D0D },
    { "secondarySelectedControlColor", 0xDCDCDC },
    { "alternateSelectedControlColor", 0x0063E1 },
    { "keyboardFocusIndicatorColor", 0x3B99FC },
    { "selectedMenuItemColor", 0x2D68D8 },
    { "selectedMenuItemTextColor", 0xFEFEFE },
    { "textBackgroundColor", 0xFDFDFD },
    { "textColor", 0x1A1A1A },
    { "selectedTextBackgroundColor", 0xB4D5FE },
    { "selectTextBackgroundColor", 0xA4CCFE },
} };

} // namespace

ColorList const* ColorList::Named(std::string_view name)
{
    // One shared instance, so callers may keep the pointer and must not delete it. The name has to
    // match exactly.
    static ColorList const system("System");
    return name == system.Name() ? &system : nullptr;
}

gfx::Ref<gfx::Color> ColorList::ColorWithKey(std::string_view key) const
{
    for (Entry const& e : kSystem) {
        // The bytes are scaled to 0..1: 0xB3D7FF gives 179/255, 215/255 and 1.0. An unknown key
        // falls through to null.
        if (e.key == key)
            return gfx::Color::WithRGBA((e.rgb >> 16 & 0xFF) / 255.0, (e.rgb >> 8 & 0xFF) / 255.0,
                                        (e.rgb & 0xFF) / 255.0, 1.0);
    }
    return nullptr;
}

std::vector<std::string_view> ColorList::AllKeys() const
{
    std::vector<std::string_view> keys;
    for (Entry const& e : kSystem)
        keys.push_back(e.key);
    return keys;
}

} // namespace plat::theme
