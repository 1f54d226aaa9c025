#pragma once

#include <string_view>
#include <vector>

#include "plat/gfx/Color.h"

namespace plat::theme {

// A named list of platform colours. The stand-in has one, "System", holding
// the keys below with colours of its own (opaque, device RGB, as 0xRRGGBB),
// each different from the others so a drawing shows which key it used:
//
//   windowBackgroundColor         ECECEC   windowFrameColor              AAAAAA
//   windowFrameTextColor          262626   controlColor                  F7F7F7
//   controlBackgroundColor        FFFFFF   controlTextColor              000000
//   disabledControlTextColor      8C8C8C   controlHighlightColor         D4D4D4
//   controlLightHighlightColor    FCFCFC   controlShadowColor            808080
//   controlDarkShadowColor        404040   scrollBarColor                F0F0F0
//   knobColor                     C1C1C1   selectedControlColor          B3D7FF
//   selectedControlTextColor      0D0D0D   secondarySelectedControlColor DCDCDC
//   alternateSelectedControlColor 0063E1   keyboardFocusIndicatorColor   3B99FC
//   selectedMenuItemColor         2D68D8   selectedMenuItemTextColor     FEFEFE
//   textBackgroundColor           FDFDFD   textColor                     1A1A1A
//   selectedTextBackgroundColor   B4D5FE   selectTextBackgroundColor     A4CCFE
class ColorList {
public:
    // The list of that name; null for any other name.
    static ColorList const* Named(std::string_view name);

    std::string_view Name() const { return m_name; }
    // A new colour object for the key; null for a key the list does not hold.
    gfx::Ref<gfx::Color> ColorWithKey(std::string_view key) const;
    std::vector<std::string_view> AllKeys() const;

private:
    explicit ColorList(std::string_view name) : m_name(name) { }

    std::string_view m_name;
};

} // namespace plat::theme
