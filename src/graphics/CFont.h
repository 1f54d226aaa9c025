#pragma once

#include <iosfwd>

#include "core/CFlags.h"
#include "core/CString.h"
#include "graphics/CColor.h"
#include "graphics/CDrawDataHandle.h"
#include "graphics/DrawModes.h"

namespace plat::font {
class Font;
}

namespace Dravon {

class CFontSpec;

// The framework's fonts, by the numbers the layout language knows as
// "kFont_System" (0) to "kFont_UIMicroBoldItalic" (21).
enum EFont : int {
    kFont_System = 0,
    kFont_Application,
    kFont_UI,
    kFont_UIBold,
    kFont_UIItalic,
    kFont_UIBoldItalic,
    kFont_UILarge,
    kFont_UILargeBold,
    kFont_UILargeItalic,
    kFont_UILargeBoldItalic,
    kFont_UIMedium,
    kFont_UIMediumBold,
    kFont_UIMediumItalic,
    kFont_UIMediumBoldItalic,
    kFont_UISmall,
    kFont_UISmallBold,
    kFont_UISmallItalic,
    kFont_UISmallBoldItalic,
    kFont_UIMicro,
    kFont_UIMicroBold,
    kFont_UIMicroItalic,
    kFont_UIMicroBoldItalic,
};

// The shared record of a font. The platform fields are derived from the
// colours and the text mode by Update after every change.
//
// Style flags and platform style bits:
//
//   flag bit    0     1       2          3   4        5       6         7
//   meaning     bold  italic  underline  -   outline  shadow  condense  extend
//   platform    0     1       2          -   3        4       5         6
//
// platform = (flags & 7) | ((flags >> 1) & 0x78); flag bit 3 is dropped.
class CFontData {
public:
    CFontData();
    // The value with a count of its own, sharing the typeface; the name is
    // not copied (a font's family is always read from its typeface).
    CFontData(CFontData const& other);
    CFontData& operator=(CFontData const&) = delete;

    // Recomputes the platform fields.
    void Update();
    // Typeface (by identity), size, platform style, theme font, colours and
    // text mode; neither the style flags nor the name.
    bool Equals(CFontData const& other) const;
    // The typeface of a family, with the platform style's traits and the
    // size, stored with the (localised) name, flags and size; the system
    // font of the size when the platform knows no such family.
    void SetFont(CString const& name, int size, CFlags<unsigned int> style);

    unsigned int refCount = 1;
    CColor foreground = 0x000000;
    CColor background = 0xFFFFFF;
    ETextMode textMode = kTextMode_Transparent;
    plat::font::Font const* typeface; // the system font at first
    CFlags<unsigned int> styleFlags;
    short size = 12;
    unsigned short osStyle = 0;
    unsigned short themeFont = 200;

    RGBColor osForeground;
    RGBColor osBackground;
    unsigned short osTextMode = 0;
    CString name;
};

// A font: a platform typeface, a point size, style bits, text colours and a
// text mode. A value over shared data, copied on write (CDrawDataHandle).
// Platform typefaces live as long as the process, so the record holds its
// typeface without counting.
class CFont : public CDrawDataHandle<CFontData> {
public:
    // The system font at 12 points.
    explicit CFont(ETextMode mode);
    // The family (a localisation key may stand for it) with the style's
    // traits at the size; the system font of the size for a family the
    // platform does not know.
    CFont(CString const& name, int size, CFlags<unsigned int> style, ETextMode mode);
    // The platform theme font of that number at its own size (the system
    // font when the number has none).
    CFont(unsigned short themeFont, ETextMode mode);
    // Number 200: the spec's typeface, size and style. Any other: the theme
    // font of that number at its own point size, with the spec's style
    // recorded (the spec's size is not read).
    CFont(CFontSpec const& spec, ETextMode mode);
    CFont(CFont const& other) = default;
    CFont& operator=(CFont const& other) = default;
    ~CFont() = default;

    // The typeface's family; empty without a typeface.
    CString GetName() const;
    int GetSize() const { return GetData().size; }
    // The same family and traits at another size, when the platform has it.
    void SetSize(int size);
    // The style flags rebuilt from the platform style.
    CFlags<unsigned int> GetStyle() const;

    // True at once for shared data, else the values compared.
    bool Equals(CFont const& other) const { return EqualsData(other); }
    using CDrawDataHandle::SharesDataWith;

    // Recomputes the derived platform fields.
    void InitializeData() { SharedData().Update(); }
};

// The platform's theme fonts:
//
//   0, 5    system font, system size      3, 6     label font, label size
//   1       system font, small size       4, 8     bold system font, system size
//   2       bold system font, small size  7, 107   message font
//   100     menu bar font                 101-103  menu font
//   104     title bar font                105      control content font
//   106     palette font                  108      palette font, small size
//   109     tool tips font                others   none (null)
//
// Sizes not given are the role's own.
plat::font::Font const* ThemeFontToNSFont(unsigned short themeFont);

void PrintTo(CFont const& font, std::ostream* out);

} // namespace Dravon
