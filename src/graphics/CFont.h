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

namespace plat::gfx {
class GraphicsContext;
}

namespace Dravon {

class CFontSpec;
class CSystemPort;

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
// Bold, italic, condense and extend are typeface traits; the others are
// drawing (underline) or only recorded.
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
    // Makes the typeface the font of the port's platform context, the
    // foreground its stroke colour and, for text on its background (mode 1),
    // the background its fill colour. Answers the platform context, null
    // when the port has none. The scale is not used.
    plat::gfx::GraphicsContext* Apply(CSystemPort& port, double scale) const;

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
//
// Every setter makes the record private first and recomputes the platform
// fields last. Sizes are kept in 16 bits (truncated).
class CFont : public CDrawDataHandle<CFontData> {
public:
    // The system font, with size 12 recorded.
    explicit CFont(ETextMode mode);
    // The family (a localisation key may stand for it) with the style's
    // traits at the size, in the colours; the system font of the size for a
    // family the platform does not know.
    CFont(CString const& name, int size, CFlags<unsigned int> style, ETextMode mode);
    CFont(CString const& name, int size, CFlags<unsigned int> style, CColor const& foreground, ETextMode mode);
    CFont(CString const& name, int size, CFlags<unsigned int> style, CColor const& foreground,
          CColor const& background, ETextMode mode);
    // The font, shared, then SetSizeAndStyle.
    CFont(CFont const& font, int size, CFlags<unsigned int> style, ETextMode mode);
    // The platform theme font of that number at its own size (the system
    // font of the system size when the number has none), platform style 0.
    // The 16-bit value is not used.
    CFont(unsigned short themeFont, ETextMode mode);
    CFont(unsigned short themeFont, short unused, ETextMode mode);
    // Number 200: the record's typeface, size and style. Any other: the theme
    // font of that number at its own point size, with the record's style
    // recorded (the record's size is not read, the typeface not converted).
    CFont(CFontSpec const& spec, ETextMode mode);
    // The typeface as it is (null allowed), with the size and the platform
    // style recorded; theme number 200.
    CFont(plat::font::Font const* typeface, int size, unsigned short osStyle, ETextMode mode);
    CFont(CFont const& other) = default;
    CFont& operator=(CFont const& other) = default;
    ~CFont() = default;

    // The typeface's family; empty without a typeface.
    CString GetName() const;
    int GetSize() const { return GetData().size; }
    // The style flags rebuilt from the platform style.
    CFlags<unsigned int> GetStyle() const;

    // A new typeface from the family, size and style, as the constructors
    // make it.
    void SetFont(CString const& name, int size, CFlags<unsigned int> style);
    // The family with the stored platform style's traits at the stored size;
    // no typeface (null) when the platform does not know it.
    void SetName(CString const& name);
    // The same family and traits at another size; the size is taken only
    // when the platform gives another typeface for it, and the platform is
    // not asked for the size the font has.
    void SetSize(int size);
    // The new platform style, with its traits added to the typeface (traits
    // are only added, never removed); the typeface is replaced only when the
    // platform gives another, the style is stored in any case.
    void SetStyle(CFlags<unsigned int> style);
    // SetSize, SetStyle and SetMode, in that order.
    void SetSizeAndStyle(int size, CFlags<unsigned int> style, ETextMode mode);
    void SetForeground(CColor const& foreground);
    void SetBackground(CColor const& background);
    void SetColors(CColor const& foreground, CColor const& background);
    void SetMode(ETextMode mode);

    // The localised "$$$/Dravon/Font/Description=^0 (^1, ^2)": the family,
    // the size and an eight-letter code of the platform style, one place per
    // style bit, "." where the bit is clear:
    //
    //   B I U . O S C X    bold italic underline (none) outline shadow condense extend
    //
    // so a 12-point bold italic DejaVu Sans reads "DejaVu Sans (12, BI......)".
    CString GetDescription() const;

    // The framework's system text encoding, and its base (low 16 bits).
    unsigned int GetOSEncoding() const;
    unsigned int GetOSBaseEncoding() const;

    // True at once for shared data, else the values compared.
    bool Equals(CFont const& other) const { return EqualsData(other); }
    using CDrawDataHandle::SharesDataWith;

    // The handle's record made private (copy-on-write), a bare record shared
    // in place of the held one, and one reference of a bare record dropped.
    using CDrawDataHandle::CloneData;
    using CDrawDataHandle::ReleaseData;
    using CDrawDataHandle::ReplaceData;

    // Recomputes the derived platform fields.
    void InitializeData() { SharedData().Update(); }

private:
    // The constructors' SetFont.
    void InitializeFont(CString const& name, int size, CFlags<unsigned int> style);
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
