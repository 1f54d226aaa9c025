#include "graphics/CBrush.h"

#include <algorithm>
#include <ostream>

#include "graphics/CPen.h"
#include "graphics/CSystemPort.h"
#include "graphics/PlatformColors.h"
#include "graphics/ToolApplication.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/theme/Drawing.h"

namespace Dravon {
namespace {

CBrushData Moded(EDrawMode mode)
{
    CBrushData value;
    value.mode = mode;
    return value;
}

CBrushData Colored(CColor const& foreground, EDrawMode mode)
{
    CBrushData value = Moded(mode);
    value.foreground = foreground;
    return value;
}

CBrushData Textured(CTexture const& texture, EDrawMode mode)
{
    CBrushData value = Moded(mode);
    value.texture = texture;
    return value;
}

CBrushData Textured(CTexture const& texture, CColor const& foreground, CColor const& background, EDrawMode mode)
{
    CBrushData value = Textured(texture, mode);
    value.foreground = foreground;
    value.background = background;
    return value;
}

CBrushData Themed(EDrawTheme theme, short themeBrush, short textColor, unsigned int backgroundKind,
                  unsigned int backgroundState, EDrawMode mode)
{
    CBrushData value = Moded(mode);
    value.theme = theme;
    value.themeBrush = themeBrush;
    value.themeText = textColor;
    value.backgroundKind = backgroundKind;
    value.backgroundState = backgroundState;
    return value;
}

// The platform theme's background over the port's draw bounds.
void ApplyThemeBackground(CSystemPort& port, plat::gfx::Context& context, unsigned int kind, unsigned int state)
{
    CRectL bounds;
    port.GetDrawBounds(bounds);
    plat::gfx::Rect const rect {{static_cast<float>(bounds.left), static_cast<float>(bounds.top)},
                                static_cast<float>(bounds.right - bounds.left),
                                static_cast<float>(bounds.bottom - bounds.top)};
    plat::theme::BackgroundDrawInfo info;
    info.version = 0;
    info.state = state;
    info.kind = kind;
    plat::theme::ApplyBackground(rect, info, &context, plat::theme::kOrientationNormal);
}

} // namespace

CBrushData::CBrushData(CBrushData const& other) { AssignValue(other); }

void CBrushData::AssignValue(CBrushData const& other)
{
    foreground = other.foreground;
    background = other.background;
    texture = other.texture;
    mode = other.mode;
    theme = other.theme;
    themeBrush = other.themeBrush;
    themeText = other.themeText;
    backgroundKind = other.backgroundKind;
    backgroundState = other.backgroundState;
    Update();
}

void CBrushData::Update()
{
    texture.GetOSTexture(osPattern);
    foreground.GetOSColor(osForeground);
    background.GetOSColor(osBackground);
    osMode = OSDrawMode(mode);
}

bool CBrushData::Equals(CBrushData const& other) const
{
    return foreground == other.foreground && background == other.background && texture.Equals(other.texture)
        && mode == other.mode && theme == other.theme && themeBrush == other.themeBrush
        && themeText == other.themeText && backgroundKind == other.backgroundKind
        && backgroundState == other.backgroundState;
}

void CBrushData::DoApply(CSystemPort& port, bool fill, CPen const* pen) const
{
    plat::gfx::GraphicsContext* const osPort = ApplicationTarget(port);
    if (!osPort)
        return;
    plat::gfx::Context& context = *osPort->GraphicsPort();
    if (theme == kDrawTheme_OSTheme) {
        // Theme colours are set on the current context: the port's, for now.
        plat::gfx::ScopedCurrentContext current(osPort);
        if (backgroundKind != 0)
            ApplyThemeBackground(port, context, backgroundKind, backgroundState);
        if ((fill || backgroundKind == 0) && themeBrush != 0)
            SetFillColor(themeBrush);
        if (themeText != 0)
            SetTextColor(themeText);
    } else if (theme == kDrawTheme_Color) {
        SetOSFillColor(context, osForeground);
        ApplyTextureDash(context, texture);
    }
    if (pen)
        context.SetLineWidth(static_cast<float>(std::max(pen->GetWidth(), pen->GetHeight())) * 0.5f);
    if (fill)
        context.SetBlendMode(osMode);
}

CBrush::CBrush(EDrawMode mode) : CDrawDataHandle(new CBrushData(Moded(mode))) { InitializeData(); }

CBrush::CBrush(CColor const& foreground, EDrawMode mode) : CDrawDataHandle(new CBrushData(Colored(foreground, mode)))
{
    InitializeData();
}

CBrush::CBrush(CTexture const& texture, EDrawMode mode)
    : CDrawDataHandle(new CBrushData(Textured(texture, mode)))
{
    InitializeData();
}

CBrush::CBrush(CTexture const& texture, CColor const& foreground, CColor const& background, EDrawMode mode)
    : CDrawDataHandle(new CBrushData(Textured(texture, foreground, background, mode)))
{
    InitializeData();
}

CBrush::CBrush(EDrawTheme theme, short themeBrush, short textColor, unsigned int backgroundKind,
               unsigned int backgroundState, EDrawMode mode)
    : CDrawDataHandle(new CBrushData(Themed(theme, themeBrush, textColor, backgroundKind, backgroundState, mode)))
{
    InitializeData();
}

void CBrush::Set(EDrawMode mode) { AssignData(Moded(mode)); }

void CBrush::Set(CColor const& foreground, EDrawMode mode) { AssignData(Colored(foreground, mode)); }

void CBrush::Set(CTexture const& texture, EDrawMode mode) { AssignData(Textured(texture, mode)); }

void CBrush::Set(CTexture const& texture, CColor const& foreground, CColor const& background, EDrawMode mode)
{
    AssignData(Textured(texture, foreground, background, mode));
}

void CBrush::Set(EDrawTheme theme, short themeBrush, short textColor, unsigned int backgroundKind,
                 unsigned int backgroundState, EDrawMode mode)
{
    AssignData(Themed(theme, themeBrush, textColor, backgroundKind, backgroundState, mode));
}

void CBrush::SetForeground(CColor const& foreground)
{
    ChangeData([&](CBrushData& data) { data.foreground = foreground; });
}

void CBrush::SetBackground(CColor const& background)
{
    ChangeData([&](CBrushData& data) { data.background = background; });
}

void CBrush::SetColors(CColor const& foreground, CColor const& background)
{
    ChangeData([&](CBrushData& data) {
        data.foreground = foreground;
        data.background = background;
    });
}

void CBrush::SetTexture(CTexture const& texture)
{
    ChangeData([&](CBrushData& data) { data.texture = texture; });
}

void CBrush::SetMode(EDrawMode mode)
{
    ChangeData([&](CBrushData& data) { data.mode = mode; });
}

void CBrush::SetTheme(EDrawTheme theme, short themeBrush, short textColor, unsigned int backgroundKind,
                      unsigned int backgroundState)
{
    ChangeData([&](CBrushData& data) {
        data.theme = theme;
        data.themeBrush = themeBrush;
        data.themeText = textColor;
        data.backgroundKind = backgroundKind;
        data.backgroundState = backgroundState;
    });
}

bool CBrush::Equals(CBrush const& other) const { return EqualsData(other); }


void PrintTo(CBrush const& brush, std::ostream* out)
{
    CBrushData const& data = brush.GetData();
    *out << "brush ";
    PrintTo(data.foreground, out);
    *out << " on ";
    PrintTo(data.background, out);
    *out << ", mode " << data.mode << ", theme " << data.theme << " (" << data.themeBrush << ", " << data.themeText
         << ", background " << data.backgroundKind << " state " << data.backgroundState << "), ";
    PrintTo(data.texture, out);
}

} // namespace Dravon
