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
    value.texture.SetPattern(data.texture.GetFirst(), data.texture.GetSecond());
    value.theme = data.theme;
    value.themeStroke = data.themeBrush;
    value.themeText = data.themeText;
    return value;
}

CPenData Resized(CPen const& pen, int width, int height)
{
    CPenData value(pen.GetData());
    value.width = width;
    value.height = HeightFor(width, height);
    return value;
}

} // namespace

CPenData::CPenData(CPenData const& other) { AssignValue(other); }

void CPenData::AssignValue(CPenData const& other)
{
    foreground = other.foreground;
    background = other.background;
    texture = other.texture;
    width = other.width;
    height = other.height;
    mode = other.mode;
    theme = other.theme;
    themeStroke = other.themeStroke;
    themeText = other.themeText;
    Update();
}

void CPenData::Update()
{
    texture.GetOSTexture(osPattern);
    foreground.GetOSColor(osForeground);
    background.GetOSColor(osBackground);
    osMode = OSDrawMode(mode);
}

bool CPenData::Equals(CPenData const& other) const
{
    return foreground == other.foreground && background == other.background && texture.Equals(other.texture)
        && width == other.width && height == other.height && mode == other.mode && theme == other.theme
        && themeStroke == other.themeStroke && themeText == other.themeText;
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
        if (themeStroke != 0)
            SetStrokeColor(themeStroke);
        if (themeText != 0)
            SetTextColor(themeText);
    } else if (theme == kDrawTheme_Color) {
        SetOSStrokeColor(context, osForeground);
        ApplyTextureDash(context, texture);
    }
    context.SetLineWidth(std::max(width, height) * 0.5);
    context.SetBlendMode(osMode);
}

CPen::CPen(int width, int height, EDrawMode mode)
    : CDrawDataHandle(new CPenData(Sized(width, height, mode)))
{
    InitializeData();
}

CPen::CPen(CColor const& foreground, int width, int height, EDrawMode mode)
    : CDrawDataHandle(new CPenData(Colored(foreground, width, height, mode)))
{
    InitializeData();
}

CPen::CPen(CTexture const& texture, int width, int height, EDrawMode mode)
    : CDrawDataHandle(new CPenData(Textured(texture, width, height, mode)))
{
    InitializeData();
}

CPen::CPen(CTexture const& texture, CColor const& foreground, CColor const& background, int width, int height,
           EDrawMode mode)
    : CDrawDataHandle(new CPenData(Textured(texture, foreground, background, width, height, mode)))
{
    InitializeData();
}

CPen::CPen(EDrawTheme theme, short strokeBrush, short textColor, int width, int height, EDrawMode mode)
    : CDrawDataHandle(new CPenData(Themed(theme, strokeBrush, textColor, width, height, mode)))
{
    InitializeData();
}

CPen::CPen(CBrush const& brush, int width, int height) : CDrawDataHandle(new CPenData(FromBrush(brush, width, height)))
{
    InitializeData();
}

CPen::CPen(CPen const& pen, int width, int height)
    : CDrawDataHandle(new CPenData(Resized(pen, width, height)))
{
    InitializeData();
}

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

void CPen::SetForeground(CColor const& foreground)
{
    ChangeData([&](CPenData& data) { data.foreground = foreground; });
}

void CPen::SetBackground(CColor const& background)
{
    ChangeData([&](CPenData& data) { data.background = background; });
}

void CPen::SetColors(CColor const& foreground, CColor const& background)
{
    ChangeData([&](CPenData& data) {
        data.foreground = foreground;
        data.background = background;
    });
}

void CPen::SetTexture(CTexture const& texture)
{
    ChangeData([&](CPenData& data) { data.texture = texture; });
}

void CPen::SetSize(int width, int height)
{
    ChangeData([&](CPenData& data) {
        data.width = width;
        data.height = HeightFor(width, height);
    });
}

void CPen::SetMode(EDrawMode mode)
{
    ChangeData([&](CPenData& data) { data.mode = mode; });
}

void CPen::SetTheme(EDrawTheme theme, short strokeBrush, short textColor)
{
    ChangeData([&](CPenData& data) {
        data.theme = theme;
        data.themeStroke = strokeBrush;
        data.themeText = textColor;
    });
}

bool CPen::Equals(CPen const& other) const { return EqualsData(other); }


void PrintTo(CPen const& pen, std::ostream* out)
{
    CPenData const& data = pen.GetData();
    *out << "pen ";
    PrintTo(data.foreground, out);
    *out << " on ";
    PrintTo(data.background, out);
    *out << ", " << data.width << " x " << data.height << ", mode " << data.mode << ", theme " << data.theme << " ("
         << data.themeStroke << ", " << data.themeText << "), ";
    PrintTo(data.texture, out);
}

} // namespace Dravon
