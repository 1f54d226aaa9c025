/*
 * Builds font records from a family name, a theme font number, a spec or a ready typeface, and
 * changes them through a copy-on-write handle. The constructors hand a fresh record to the
 * handle's base; the setters edit it inside ChangeData, which keeps other holders of a shared
 * record unaffected. Style travels as flags at the interface but is stored as platform bits, from
 * which typeface traits, the reported style and the description are derived. Colours and text mode
 * have platform copies that Update must refresh before Apply reads the colours.
 */
#include "graphics/CFont.h"

#include <ostream>
#include <string>

#include "core/CString.h"
#include "core/Encodings.h"
#include "core/NumberFormatting.h"
#include "graphics/CFontSpec.h"
#include "graphics/CSystemPort.h"
#include "graphics/PlatformColors.h"
#include "plat/font/Font.h"
#include "plat/gfx/Context.h"
#include "plat/gfx/GraphicsContext.h"

namespace Dravon {
namespace {

using plat::font::Font;

// Flags 0x41 (bold, condense) give 1 | (0x20 & 0x78) = 0x21. Flag 0x08 shifts to 4, which the mask
// removes, so it can't turn into underline.
unsigned short PlatformStyle(CFlags<unsigned int> flags)
{
    return static_cast<unsigned short>((flags.Get() & 7) | (flags.Get() >> 1 & 0x78));
}

// The typeface traits of a platform style: bold, italic, condense, extend.
unsigned TraitsOf(unsigned short style)
{
    // Underline (4), outline (8) and shadow (16) add no trait, so a style made only of these gives
    // 0.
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
    // The style is only recorded here: TraitsOf is not consulted, and the typeface stays as the
    // theme supplies it. The size is read back from the typeface, after the fallback is chosen,
    // and loses any fraction: 12.5 would be stored as 12.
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

// A record of a typeface as it is, with the size and platform style
// recorded.
CFontData* TypefaceData(Font const* typeface, int size, unsigned short style, ETextMode mode)
{
    // Replaces the system typeface set by the default constructor even when the argument is null,
    // so readers of the record must allow for a null typeface.
    auto* const data = new CFontData;
    data->typeface = typeface;
    data->size = static_cast<short>(size);
    data->osStyle = style;
    data->textMode = mode;
    data->Update();
    return data;
}

CFontData* SpecData(CFontSpec const& spec, ETextMode mode)
{
    // A record that keeps its own typeface is marked by this number rather than by a null pointer;
    // for any other number the typeface and size in the spec are ignored.
    if (spec.themeFont != CFontSpec::kTypefaceTheme)
        return ThemeFontData(spec.themeFont, spec.style, mode);
    return TypefaceData(spec.typeface, spec.size, static_cast<unsigned short>(spec.style), mode);
}

CFontData* ModeData(ETextMode mode, CColor foreground = 0x000000, CColor background = 0xFFFFFF)
{
    // The record starts with a count of 1, which the handle it is passed to takes over. The second
    // Update is needed because the one in the constructor saw only the default colours and mode.
    auto* const data = new CFontData;
    data->foreground = foreground;
    data->background = background;
    data->textMode = mode;
    data->Update();
    return data;
}

// The framework's family name in the platform's terms.
std::string FamilyText(CString const& name) { return name.AsUTF8(); }

// One place per platform style bit, bit 0 first; bit 3 has no letter.
constexpr char kStyleLetters[] = "BIU.OSCX";

} // namespace

CFontData::CFontData() : typeface(SystemFontOfSystemSize()) { Update(); }

CFontData::CFontData(CFontData const& other)
    : foreground(other.foreground), background(other.background), textMode(other.textMode),
      typeface(other.typeface), styleFlags(other.styleFlags), size(other.size), osStyle(other.osStyle),
      themeFont(other.themeFont)
{
    // The platform fields are derived again from the copied colours and mode instead of being
    // copied, so they match this record from the start.
    Update();
}

void CFontData::Update()
{
    // Has to run after a change to either colour or the text mode, since Apply passes on
    // osForeground and osBackground and not the colours themselves.
    foreground.GetOSColor(osForeground);
    background.GetOSColor(osBackground);
    osTextMode = static_cast<unsigned short>(OSTextMode(textMode));
}

bool CFontData::Equals(CFontData const& other) const
{
    // Typefaces are compared as pointers, so two records match only when they hold the very same
    // platform object. The derived platform fields are left out because they follow from values
    // already compared.
    return typeface == other.typeface && size == other.size && osStyle == other.osStyle
        && themeFont == other.themeFont && foreground == other.foreground && background == other.background
        && textMode == other.textMode;
}

void CFontData::SetFont(CString const& familyName, int pointSize, CFlags<unsigned int> style)
{
    // The order matters: the name is localised before it is looked up as a family, and osStyle and
    // the narrowed size are stored before the lookup reads them. A size of 70000 would be narrowed
    // to 4464 and requested as that.
    name = familyName;
    name.ConvertYarlet();
    styleFlags = style;
    size = static_cast<short>(pointSize);
    osStyle = PlatformStyle(style);
    typeface = Font::WithFamily(FamilyText(name), TraitsOf(osStyle), size);
    // The fallback carries no traits, yet osStyle keeps the requested style, so GetStyle still
    // reports bold for an unknown family asked for in bold.
    if (!typeface)
        typeface = Font::SystemFont(size);
    Update();
}

plat::gfx::GraphicsContext* CFontData::Apply(CSystemPort& port, double) const
{
    plat::gfx::GraphicsContext* const osPort = port.GetOSPort();
    // A context without a graphics port is returned as it is, with neither font nor colours set,
    // so a non-null answer alone doesn't mean the font was applied.
    if (!osPort || !osPort->GraphicsPort())
        return osPort;
    // Without a typeface the context keeps the font it had, while the colours below are still set.
    if (typeface)
        typeface->SetInContext(*osPort);
    ARGBColor color;
    RGBColorToARGBColor(osForeground, color);
    osPort->GraphicsPort()->SetRGBStrokeColor(color.red, color.green, color.blue, color.alpha);
    // In the other modes the fill colour of the context is left as the caller had it.
    if (textMode == kTextMode_Opaque) {
        RGBColorToARGBColor(osBackground, color);
        osPort->GraphicsPort()->SetRGBFillColor(color.red, color.green, color.blue, color.alpha);
    }
    return osPort;
}

CFont::CFont(ETextMode mode) : CDrawDataHandle(ModeData(mode)) {}

// A throw while the typeface is made leaves the record to the handle's base,
// which frees it before the exception leaves.
CFont::CFont(CString const& name, int size, CFlags<unsigned int> style, ETextMode mode)
    : CDrawDataHandle(ModeData(mode))
{
    // The base already holds a record with the colours and mode, so this step fills in only name,
    // style, size and typeface.
    InitializeFont(name, size, style);
}

CFont::CFont(CString const& name, int size, CFlags<unsigned int> style, CColor const& foreground, ETextMode mode)
    : CDrawDataHandle(ModeData(mode, foreground))
{
    InitializeFont(name, size, style);
}

CFont::CFont(CString const& name, int size, CFlags<unsigned int> style, CColor const& foreground,
             CColor const& background, ETextMode mode)
    : CDrawDataHandle(ModeData(mode, foreground, background))
{
    InitializeFont(name, size, style);
}

CFont::CFont(CFont const& font, int size, CFlags<unsigned int> style, ETextMode mode) : CFont(font)
{
    // The delegated copy shares its record with the source font; the setters detach it before
    // writing, so the source keeps its size and style.
    SetSizeAndStyle(size, style, mode);
}

CFont::CFont(unsigned short themeFont, ETextMode mode) : CDrawDataHandle(ThemeFontData(themeFont, 0, mode)) {}

CFont::CFont(unsigned short themeFont, short, ETextMode mode) : CFont(themeFont, mode) {}

CFont::CFont(CFontSpec const& spec, ETextMode mode) : CDrawDataHandle(SpecData(spec, mode)) {}

CFont::CFont(Font const* typeface, int size, unsigned short osStyle, ETextMode mode)
    : CDrawDataHandle(TypefaceData(typeface, size, osStyle, mode))
{
}

void CFont::InitializeFont(CString const& name, int size, CFlags<unsigned int> style)
{
    CloneData().SetFont(name, size, style);
}

void CFont::SetFont(CString const& name, int size, CFlags<unsigned int> style)
{
    CloneData().SetFont(name, size, style);
}

void CFont::SetName(CString const& familyName)
{
    // Uses the stored osStyle and size, so both must already be right. Unlike SetFont there is no
    // fallback, and GetName then returns an empty string.
    ChangeData([&](CFontData& data) {
        data.name = familyName;
        data.name.ConvertYarlet();
        data.typeface = Font::WithFamily(FamilyText(data.name), TraitsOf(data.osStyle), data.size);
    });
}

CString CFont::GetName() const
{
    CString family;
    // The family comes from the typeface and not from the stored name, which a copied record lacks
    // and which may differ when the system font stood in.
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
    ChangeData([size](CFontData& data) {
        // Narrowed before the comparison, so both sides are 16-bit values: 65548 becomes 12 and
        // counts as no change for a 12-point font.
        short const newSize = static_cast<short>(size);
        if (newSize == data.size)
            return;
        Font const* const converted = Font::ConvertToSize(data.typeface, newSize);
        if (converted != data.typeface) {
            data.size = newSize;
            data.typeface = converted;
        }
    });
}

void CFont::SetStyle(CFlags<unsigned int> style)
{
    ChangeData([style](CFontData& data) {
        unsigned short const osStyle = PlatformStyle(style);
        if (osStyle == data.osStyle)
            return;
        Font const* const converted = Font::ConvertToHaveTrait(data.typeface, TraitsOf(osStyle));
        if (converted != data.typeface)
            data.typeface = converted;
        // Stored even if the typeface stays the same, because some styles have no trait: underline
        // alone gives osStyle 4 and traits 0, and would otherwise be lost.
        data.osStyle = osStyle;
    });
}

void CFont::SetSizeAndStyle(int size, CFlags<unsigned int> style, ETextMode mode)
{
    // Size goes first so that the traits are then added to the resized typeface.
    SetSize(size);
    SetStyle(style);
    SetMode(mode);
}

void CFont::SetForeground(CColor const& foreground)
{
    ChangeData([&](CFontData& data) { data.foreground = foreground; });
}

void CFont::SetBackground(CColor const& background)
{
    ChangeData([&](CFontData& data) { data.background = background; });
}

void CFont::SetColors(CColor const& foreground, CColor const& background)
{
    ChangeData([&](CFontData& data) {
        data.foreground = foreground;
        data.background = background;
    });
}

void CFont::SetMode(ETextMode mode)
{
    ChangeData([mode](CFontData& data) { data.textMode = mode; });
}

CFlags<unsigned int> CFont::GetStyle() const
{
    // Read from osStyle because SetStyle updates that and leaves styleFlags alone. It reverses
    // PlatformStyle: 0x21 gives 1 | (0x42 & 0xF0) = 0x41.
    unsigned int const style = GetData().osStyle;
    return (style & 7) | (style << 1 & 0xF0);
}

CString CFont::GetDescription() const
{
    CString code;
    for (unsigned int bit = 0; bit < 8; ++bit) {
        // The letter places follow the flag numbering, which has a gap at 3, so later places look
        // one platform bit lower. With osStyle 0x21, place 0 reads bit 0 and place 6 reads bit 5,
        // giving "B.....C.".
        bool const set = bit != 3 && (GetData().osStyle & 1u << (bit < 3 ? bit : bit - 1)) != 0;
        code.Append(static_cast<unsigned int>(set ? kStyleLetters[bit] : '.'), 1);
    }
    CString description("$$$/Dravon/Font/Description=^0 (^1, ^2)");
    description.ConvertYarlet();
    // The parameters go in after the key is localised, so a translation may put them in another
    // order.
    description.ReplaceHatParam(0, GetName());
    description.ReplaceHatParam(1, Int32ToString(GetSize()));
    description.ReplaceHatParam(2, code);
    return description;
}

unsigned int CFont::GetOSEncoding() const { return GetSystemEncoding(); }

// A platform text encoding keeps its base in its low 16 bits.
unsigned int CFont::GetOSBaseEncoding() const { return GetOSEncoding() & 0xFFFF; }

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
    // Number 200, the default of a record, also ends here. ThemeFontData replaces this null with
    // the system font, but other callers must check for it.
    default:
        return nullptr;
    }
}

void PrintTo(CFont const& font, std::ostream* out)
{
    // Prints the platform style bits, not the flags GetStyle returns, so condense shows as 32
    // rather than 64.
    CFontData const& data = font.GetData();
    *out << "font \"" << (data.typeface ? data.typeface->FamilyName() : std::string()) << "\" " << data.size
         << " style " << data.osStyle << " theme " << data.themeFont << " mode " << data.textMode;
}

} // namespace Dravon
