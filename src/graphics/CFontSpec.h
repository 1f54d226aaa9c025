#pragma once

namespace plat::font {
class Font;
}

namespace Dravon {

// A description of a font: a platform theme font by number, or (number 200)
// a platform typeface with a size and a style (platform style bits). The
// last value is carried and copied, and no font reads it. Platform
// typefaces live as long as the process, so a spec holds its typeface
// without counting.
class CFontSpec {
public:
    static constexpr unsigned short kTypefaceTheme = 200;

    // Theme font 0, no typeface, size 12, style 0.
    CFontSpec() = default;
    CFontSpec(plat::font::Font const* typeface, short size, short style)
        : themeFont(kTypefaceTheme), typeface(typeface), size(size), style(style)
    {
    }
    CFontSpec(unsigned short themeFont, short size, short style, short reserved)
        : themeFont(themeFont), size(size), style(style), reserved(reserved)
    {
    }

    unsigned short themeFont = 0;
    plat::font::Font const* typeface = nullptr;
    short size = 12;
    short style = 0;
    short reserved = -1;
};

} // namespace Dravon
