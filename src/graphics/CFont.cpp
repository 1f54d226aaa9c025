#include "graphics/CFont.h"

#include <ostream>
#include <string>

#include "graphics/CFontSpec.h"
#include "plat/font/Font.h"

namespace Dravon {
namespace {

using plat::font::Font;

unsigned short PlatformStyle(CFlags<unsigned int> flags)
{
    return static_cast<unsigned short>((flags.Get() & 7) | (flags.Get() >> 1 & 0x78));
}

// The typeface traits of a platform style: bold, italic, condense, extend.
unsigned TraitsOf(unsigned short style)
{
    unsigned traits = 0;
    if (style & 1)
        traits |= plat::font::kBoldFontMask;
    if (style & 2)
        traits |= plat::font::kItalicFontMask;
    if (style & 32)
        traits |= plat::font::kCondensedFontMask;
    if (style & 64)
        traits |= plat::font::kExpandedFontMask;
    return traits;
}

Font const* SystemFontOfSystemSize() { return Font::SystemFont(Font::SystemFontSize()); }

// A record of a platform theme font, or of the system font for a number
// without one, at the typeface's own point size.
CFontData* ThemeFontData(unsigned short themeFont, short style, ETextMode mode)
{
    auto* const data = new CFontData;
    Font const* const typeface = ThemeFontToNSFont(themeFont);
    data->typeface = typeface ? typeface : SystemFontOfSystemSize();
    data->size = static_cast<short>(data->typeface->PointSize());
    data->osStyle = static_cast<unsigned short>(style);
    data->themeFont = themeFont;
    data->textMode = mode;
    data->Update();
    return data;
}

CFontData* SpecData(CFontSpec const& spec, ETextMode mode)
{
    if (spec.themeFont != CFontSpec::kTypefaceTheme)
        return ThemeFontData(spec.themeFont, spec.style, mode);
    auto* const data = new CFontData;
    data->typeface = spec.typeface;
    data->size = spec.size;
    data->osStyle = static_cast<unsigned short>(spec.style);
    data->textMode = mode;
    data->Update();
    return data;
}

CFontData* ModeData(ETextMode mode)
{
    auto* const data = new CFontData;
    data->textMode = mode;
    data->Update();
    return data;
}

} // namespace

CFontData::CFontData() : typeface(SystemFontOfSystemSize()) { Update(); }

CFontData::CFontData(CFontData const& other)
    : foreground(other.foreground), background(other.background), textMode(other.textMode),
      typeface(other.typeface), styleFlags(other.styleFlags), size(other.size), osStyle(other.osStyle),
      themeFont(other.themeFont)
{
    Update();
}

void CFontData::Update()
{
    foreground.GetOSColor(osForeground);
    background.GetOSColor(osBackground);
    osTextMode = static_cast<unsigned short>(OSTextMode(textMode));
}

bool CFontData::Equals(CFontData const& other) const
{
    return typeface == other.typeface && size == other.size && osStyle == other.osStyle
        && themeFont == other.themeFont && foreground == other.foreground && background == other.background
        && textMode == other.textMode;
}

void CFontData::SetFont(CString const& familyName, int pointSize, CFlags<unsigned int> style)
{
    name = familyName;
    name.ConvertYarlet();
    styleFlags = style;
    size = static_cast<short>(pointSize);
    osStyle = PlatformStyle(style);
    std::string const family = name.AsUTF8(); // copied at once: the text is scratch
    typeface = Font::WithFamily(family, TraitsOf(osStyle), size);
    if (!typeface)
        typeface = Font::SystemFont(size);
    Update();
}

CFont::CFont(ETextMode mode) : CDrawDataHandle(ModeData(mode)) {}

// A throw while the typeface is made leaves the record to the handle's base,
// which frees it before the exception leaves.
CFont::CFont(CString const& name, int size, CFlags<unsigned int> style, ETextMode mode)
    : CDrawDataHandle(ModeData(mode))
{
    CloneData().SetFont(name, size, style);
}

CFont::CFont(unsigned short themeFont, ETextMode mode) : CDrawDataHandle(ThemeFontData(themeFont, 0, mode)) {}

CFont::CFont(CFontSpec const& spec, ETextMode mode) : CDrawDataHandle(SpecData(spec, mode)) {}

CString CFont::GetName() const
{
    CString family;
    if (Font const* const typeface = GetData().typeface) {
        std::string const& text = typeface->FamilyName();
        family.AssignUTF8(reinterpret_cast<unsigned char const*>(text.data()), static_cast<unsigned int>(text.size()));
    }
    return family;
}

// The platform is asked only for a new size, and the size is kept only when
// the platform gives another typeface for it.
void CFont::SetSize(int size)
{
    CFontData& data = CloneData();
    short const newSize = static_cast<short>(size);
    if (newSize != data.size) {
        Font const* const converted = Font::ConvertToSize(data.typeface, newSize);
        if (converted != data.typeface) {
            data.size = newSize;
            data.typeface = converted;
        }
    }
    data.Update();
}

CFlags<unsigned int> CFont::GetStyle() const
{
    unsigned int const style = GetData().osStyle;
    return (style & 7) | (style << 1 & 0xF0);
}

Font const* ThemeFontToNSFont(unsigned short themeFont)
{
    switch (themeFont) {
    case 0:
    case 5:
        return Font::SystemFont(Font::SystemFontSize());
    case 1:
        return Font::SystemFont(Font::SmallSystemFontSize());
    case 2:
        return Font::BoldSystemFont(Font::SmallSystemFontSize());
    case 3:
    case 6:
        return Font::LabelFont(Font::LabelFontSize());
    case 4:
    case 8:
        return Font::BoldSystemFont(Font::SystemFontSize());
    case 7:
    case 107:
        return Font::MessageFont(0);
    case 100:
        return Font::MenuBarFont(0);
    case 101:
    case 102:
    case 103:
        return Font::MenuFont(0);
    case 104:
        return Font::TitleBarFont(0);
    case 105:
        return Font::ControlContentFont(0);
    case 106:
        return Font::PaletteFont(0);
    case 108:
        return Font::PaletteFont(Font::SmallSystemFontSize());
    case 109:
        return Font::ToolTipsFont(0);
    default:
        return nullptr;
    }
}

void PrintTo(CFont const& font, std::ostream* out)
{
    CFontData const& data = font.GetData();
    *out << "font \"" << (data.typeface ? data.typeface->FamilyName() : std::string()) << "\" " << data.size
         << " style " << data.osStyle << " theme " << data.themeFont << " mode " << data.textMode;
}

} // namespace Dravon
