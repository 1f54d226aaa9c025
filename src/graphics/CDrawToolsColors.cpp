// The colour makers of the drawing tools, from their table
// (graphics/DrawToolsTables.h).
#include "graphics/CDrawTools.h"
#include "graphics/ProcessThemes.h"

namespace Dravon {
namespace {

// The value for the current colour theme: themes 0 (lightest) to 3
// (darkest), and the last value for any other theme.
unsigned int ByTheme(unsigned int theme0, unsigned int theme1, unsigned int theme2, unsigned int theme3,
                     unsigned int other)
{
    switch (GetProcessColorTheme()) {
    case 0: return theme0;
    case 1: return theme1;
    case 2: return theme2;
    case 3: return theme3;
    default: return other;
    }
}

// The first row with highlight colour 1, the second with any other; the
// highlight colour is read before the theme.
unsigned int ByHighlight(unsigned int highlighted0, unsigned int highlighted1, unsigned int highlighted2,
                         unsigned int highlighted3, unsigned int highlightedOther, unsigned int plain0,
                         unsigned int plain1, unsigned int plain2, unsigned int plain3, unsigned int plainOther)
{
    if (GetProcessHighlightColor() == 1)
        return ByTheme(highlighted0, highlighted1, highlighted2, highlighted3, highlightedOther);
    return ByTheme(plain0, plain1, plain2, plain3, plainOther);
}

} // namespace

#define DRAVON_DEFINE_COLOR_MAKER(name, value)                                                                       \
    CColor* CDrawTools::Make_Color_##name() { return new CColor(value); }
DRAVON_DRAW_TOOLS_COLORS(DRAVON_DEFINE_COLOR_MAKER)
#undef DRAVON_DEFINE_COLOR_MAKER

} // namespace Dravon
