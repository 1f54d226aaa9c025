// The font makers of the drawing tools, from their table
// (graphics/DrawToolsTables.h), and the lookup by font kind.
#include "core/CString.h"
#include "core/Language.h"
#include "graphics/CDrawTools.h"
#include "graphics/CFontSpec.h"
#include "graphics/FrameworkFonts.h"

namespace Dravon {
namespace {

// A platform theme font at its own size.
CFont ThemeFont(unsigned short themeFont) { return CFont(themeFont, kTextMode_Transparent); }

// A spec of a platform theme font. The font takes its size from the theme
// font, so the size is carried but not read.
CFont Spec(unsigned short themeFont, short size, short style)
{
    return CFont(CFontSpec(themeFont, size, style, 0), kTextMode_Transparent);
}

// The size raised to the smallest the interface language reads at.
short MinSize(int size) { return static_cast<short>(AdjustMinFontSize(size)); }

// The default font, replaced or resized by the translations of its group's
// two keys, then handed to the current process to adjust.
CFont* MakeDrawToolsFont(EFont kind, char const* nameKey, char const* sizeKey, unsigned int style,
                         CFont const& fallback)
{
    CFont font = MakeFrameworkFont(CString(nameKey), CString(sizeKey), style, fallback);
    MakeProcessFont(kind, font);
    return new CFont(font);
}

} // namespace

#define DRAVON_FONT_KEY(group, part) "$$$/private/Dravon/Font/Mac/" #group "/" #part "=<default>"
#define DRAVON_DEFINE_FONT_MAKER(name, group, style, fallback)                                                       \
    CFont* CDrawTools::Make_Font_##name()                                                                             \
    {                                                                                                                 \
        return MakeDrawToolsFont(kFont_##name, DRAVON_FONT_KEY(group, Name), DRAVON_FONT_KEY(group, Size), style,    \
                                 fallback);                                                                           \
    }
DRAVON_DRAW_TOOLS_FONTS(DRAVON_DEFINE_FONT_MAKER)
#undef DRAVON_DEFINE_FONT_MAKER
#undef DRAVON_FONT_KEY

CFont& GetDrawToolsFont(EFont kind)
{
    CDrawTools& tools = *CDrawTools::Get(true);
    switch (kind) {
#define DRAVON_FONT_CASE(name, ...)                                                                                  \
    case kFont_##name:                                                                                                \
        return tools.Font_##name();
        DRAVON_DRAW_TOOLS_FONTS(DRAVON_FONT_CASE)
#undef DRAVON_FONT_CASE
    }
    return tools.Font_System();
}

} // namespace Dravon
