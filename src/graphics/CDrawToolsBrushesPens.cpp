// The brush and pen makers of the drawing tools, from their tables
// (graphics/DrawToolsTables.h).
#include "graphics/CDrawTools.h"

namespace Dravon {
namespace {

// A 50 % grey of alternate pixels: rows 55, AA, 55, AA, ... (hexadecimal).
CTexture HalfPattern() { return CTexture(0x55AA55AA, 0x55AA55AA); }

// Each table names its own solid value Solid; a maker sees the one of its
// kind.
namespace brush_rows {
CBrush Solid(CColor const& color) { return CBrush(color, kDrawMode_Normal); }
} // namespace brush_rows

namespace pen_rows {
CPen Solid(CColor const& color) { return CPen(color, 1, -1, kDrawMode_Normal); }
} // namespace pen_rows

} // namespace

#define DRAVON_DEFINE_TOOL_MAKER(Kind, rows, name, value)                                                           \
    C##Kind* CDrawTools::Make_##Kind##_##name()                                                                       \
    {                                                                                                                 \
        using namespace rows;                                                                                         \
        return new C##Kind(value);                                                                                    \
    }
#define DRAVON_DEFINE_BRUSH_MAKER(name, brush) DRAVON_DEFINE_TOOL_MAKER(Brush, brush_rows, name, brush)
#define DRAVON_DEFINE_PEN_MAKER(name, pen) DRAVON_DEFINE_TOOL_MAKER(Pen, pen_rows, name, pen)
DRAVON_DRAW_TOOLS_BRUSHES(DRAVON_DEFINE_BRUSH_MAKER)
DRAVON_DRAW_TOOLS_PENS(DRAVON_DEFINE_PEN_MAKER)
#undef DRAVON_DEFINE_PEN_MAKER
#undef DRAVON_DEFINE_BRUSH_MAKER
#undef DRAVON_DEFINE_TOOL_MAKER

} // namespace Dravon
