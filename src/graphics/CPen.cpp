/*
 * Builds pen values and puts them on a platform graphics context. The helpers at the top each make
 * a complete CPenData. A constructor hands that record to CDrawTool, and the matching Set passes
 * the same helper's result to AssignData, so both give equal values for equal arguments. SetSize
 * and SetTheme instead edit the existing record through ChangeData. Apply reads the finished
 * record and sets the stroke, line width and blend mode.
 */
#include "graphics/CPen.h"

#include <algorithm>
#include <ostream>

#include "graphics/CBrush.h"
#include "graphics/PlatformColors.h"
#include "graphics/ToolApplication.h"
#include "plat/gfx/GraphicsContext.h"

namespace Dravon {
namespace {

// A negative height stands for the width.
int HeightFor(int width, int height) { return height < 0 ? width : height; }

// Starts from a default record, so whatever the caller does not name keeps its default. The other
// helpers build on this one, except Resized, which starts from an existing pen. A size of 3 by -1
// is stored as 3 by 3, while a height of 0 stays 0.
CPenData Sized(int width, int height, EDrawMode mode)
{
    CPenData value;
    value.width = width;
    value.height = HeightFor(width, height);
    value.mode = mode;
    return value;
}

CPenData Colored(CColor const& foreground, int width, int height, EDrawMode mode)
{
    CPenData value = Sized(width, height, mode);
    value.foreground = foreground;
    return value;
}

CPenData Textured(CTexture const& texture, int width, int height, EDrawMode mode)
{
    CPenData value = Sized(width, height, mode);
    value.texture = texture;
    return value;
}

CPenData Textured(CTexture const& texture, CColor const& foreground, CColor const& background, int width,
                  int height, EDrawMode mode)
{
    CPenData value = Textured(texture, width, height, mode);
    value.foreground = foreground;
    value.background = background;
    return value;
}

CPenData Themed(EDrawTheme theme, short strokeBrush, short textColor, int width, int height, EDrawMode mode)
{
    CPenData value = Sized(width, height, mode);
    value.theme = theme;
    value.themeStroke = strokeBrush;
    value.themeText = textColor;
    return value;
}

CPenData FromBrush(CBrush const& brush, int width, int height)
{
    CBrushData const& data = brush.GetData();
    CPenData value = Sized(width, height, data.mode);
    value.foreground = data.foreground;
    value.background = data.background;
    // Only the two pattern values are carried over; assigning the whole texture would bring the
    // brush's dash along.
    value.texture.SetPattern(data.texture.GetFirst(), data.texture.GetSecond());
    value.theme = data.theme;
    value.themeStroke = data.themeBrush;
    value.themeText = data.themeText;
    return value;
}

// Copies the whole record first and then overwrites the size. A negative height takes the new
// width, not the pen's old height: a 2 by 5 pen resized to 4 by -1 becomes 4 by 4.
CPenData Resized(CPen const& pen, int width, int height)
{
    CPenData value(pen.GetData());
    value.width = width;
    value.height = HeightFor(width, height);
    return value;
}

} // namespace

// A field added to this class must be listed here, in AssignValue and in Equals. One left out here
// would silently take its default in the copy.
CPenData::CPenData(CPenData const& other)
    : CDrawToolData(other), width(other.width), height(other.height), themeStroke(other.themeStroke)
{
}

void CPenData::AssignValue(CPenData const& other)
{
    width = other.width;
    height = other.height;
    themeStroke = other.themeStroke;
    AssignToolValue(other);
}

bool CPenData::Equals(CPenData const& other) const
{
    return ToolEquals(other) && width == other.width && height == other.height && themeStroke == other.themeStroke;
}

void CPenData::Apply(CSystemPort& port, float) const
{
    plat::gfx::GraphicsContext* const osPort = ApplicationTarget(port);
    if (!osPort)
        return;
    plat::gfx::Context& context = *osPort->GraphicsPort();
    if (theme == kDrawTheme_OSTheme) {
        // Theme colours are set on the current context: the port's, for now.
        plat::gfx::ScopedCurrentContext current(osPort);
        // Zero means no theme number, so the call is skipped and the context keeps what it had.
        // Both theme calls must stay inside this block, while the scoped object holds the port's
        // context current.
        if (themeStroke != 0)
            SetStrokeColor(themeStroke);
        if (themeText != 0)
            SetTextColor(themeText);
    } else if (theme == kDrawTheme_Color) {
        SetOSStrokeColor(context, osForeground);
        ApplyTextureDash(context, texture);
    }
    // Width and blend mode are set for every theme kind, even one that sets no colour above.
    // Multiplying by 0.5 keeps the fraction: a 3 by 1 pen gives 1.5 and a 1 by 1 pen 0.5, which
    // integer halving would turn into 0.
    context.SetLineWidth(std::max(width, height) * 0.5);
    context.SetBlendMode(osMode);
}

CPen::CPen(int width, int height, EDrawMode mode) : CDrawTool(Sized(width, height, mode)) {}

CPen::CPen(CColor const& foreground, int width, int height, EDrawMode mode)
    : CDrawTool(Colored(foreground, width, height, mode))
{
}

CPen::CPen(CTexture const& texture, int width, int height, EDrawMode mode)
    : CDrawTool(Textured(texture, width, height, mode))
{
}

CPen::CPen(CTexture const& texture, CColor const& foreground, CColor const& background, int width, int height,
           EDrawMode mode)
    : CDrawTool(Textured(texture, foreground, background, width, height, mode))
{
}

CPen::CPen(EDrawTheme theme, short strokeBrush, short textColor, int width, int height, EDrawMode mode)
    : CDrawTool(Themed(theme, strokeBrush, textColor, width, height, mode))
{
}

CPen::CPen(CBrush const& brush, int width, int height) : CDrawTool(FromBrush(brush, width, height)) {}

CPen::CPen(CPen const& pen, int width, int height) : CDrawTool(Resized(pen, width, height)) {}

// Like the other Set overloads, this replaces the whole value: a colour, texture or theme set
// earlier is lost. Use SetSize to keep them.
void CPen::Set(int width, int height, EDrawMode mode) { AssignData(Sized(width, height, mode)); }

void CPen::Set(CColor const& foreground, int width, int height, EDrawMode mode)
{
    AssignData(Colored(foreground, width, height, mode));
}

void CPen::Set(CTexture const& texture, int width, int height, EDrawMode mode)
{
    AssignData(Textured(texture, width, height, mode));
}

void CPen::Set(CTexture const& texture, CColor const& foreground, CColor const& background, int width, int height,
               EDrawMode mode)
{
    AssignData(Textured(texture, foreground, background, width, height, mode));
}

void CPen::Set(EDrawTheme theme, short strokeBrush, short textColor, int width, int height, EDrawMode mode)
{
    AssignData(Themed(theme, strokeBrush, textColor, width, height, mode));
}

void CPen::Set(CBrush const& brush, int width, int height) { AssignData(FromBrush(brush, width, height)); }

// The value is taken before the record is touched, so a pen may be set from
// itself.
void CPen::Set(CPen const& pen, int width, int height) { AssignData(Resized(pen, width, height)); }

// The height follows the width passed here when negative; it does not mean "keep the current
// height".
void CPen::SetSize(int width, int height)
{
    ChangeData([&](CPenData& data) {
        data.width = width;
        data.height = HeightFor(width, height);
    });
}

// Unlike the Set overload with a theme, this leaves size and mode as they are too.
void CPen::SetTheme(EDrawTheme theme, short strokeBrush, short textColor)
{
    ChangeData([&](CPenData& data) {
        data.theme = theme;
        data.themeStroke = strokeBrush;
        data.themeText = textColor;
    });
}

void PrintTo(CPen const& pen, std::ostream* out)
{
    CPenData const& data = pen.GetData();
    *out << "pen " << data.width << " x " << data.height << ", theme stroke " << data.themeStroke << ", ";
    // The cast picks the overload for the base record, which prints the part that the drawing
    // tools share.
    PrintTo(static_cast<CDrawToolData const&>(data), out);
}

} // namespace Dravon
