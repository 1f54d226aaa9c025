/*
 * Builds brush values and makes them the fill of a port's platform context. Constructors and the
 * Set methods share the same helper functions, so both members of a pair yield the same value from
 * the same arguments, while SetTheme edits the value already held. When a brush is used, DoApply
 * chooses between the platform theme and plain colour, then adds the pen's line width and the
 * blend mode where they apply.
 */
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

// The other helpers start from this one, directly or through each other, so a field they don't
// name keeps CBrushData's default.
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

// The two shorts and the two unsigned numbers sit side by side, so swapped arguments still
// compile; keep the order the same here and in the callers.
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
    // In single precision, as the platform takes it; sizes are taken from
    // the converted edges, so no bounds overflow an int.
    float const left = static_cast<float>(bounds.left);
    float const top = static_cast<float>(bounds.top);
    // With a left edge of -2000000000 and a right edge of 2000000000 the width is 4000000000, too
    // large for a 32-bit int but fine as a float.
    plat::gfx::Rect const rect {{left, top},
                                static_cast<float>(bounds.right) - left,
                                static_cast<float>(bounds.bottom) - top};
    plat::theme::BackgroundDrawInfo info;
    info.version = 0;
    info.state = state;
    info.kind = kind;
    plat::theme::ApplyBackground(rect, info, &context, plat::theme::kOrientationNormal);
}

} // namespace

// The fields are listed by hand here, in AssignValue and in Equals, so a new field must be added
// to all three or it is lost on copying or ignored in comparison.
CBrushData::CBrushData(CBrushData const& other)
    : CDrawToolData(other), themeBrush(other.themeBrush), backgroundKind(other.backgroundKind),
      backgroundState(other.backgroundState)
{
}

void CBrushData::AssignValue(CBrushData const& other)
{
    themeBrush = other.themeBrush;
    backgroundKind = other.backgroundKind;
    backgroundState = other.backgroundState;
    AssignToolValue(other);
}

bool CBrushData::Equals(CBrushData const& other) const
{
    return ToolEquals(other) && themeBrush == other.themeBrush && backgroundKind == other.backgroundKind
        && backgroundState == other.backgroundState;
}

// A theme that is neither of the two tested sets no fill colour, yet the line width and blend mode
// below still apply.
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
        // When erasing, a background takes the place of the brush: with kind 3 and brush 5 only
        // the background is drawn, with kind 0 the brush becomes the fill colour. When filling, a
        // non-zero brush is set in both cases.
        if ((fill || backgroundKind == 0) && themeBrush != 0)
            SetFillColor(themeBrush);
        // Comes after the brush because both set the fill colour, and the later one wins.
        if (themeText != 0)
            SetTextColor(themeText);
    } else if (theme == kDrawTheme_Color) {
        SetOSFillColor(context, osForeground);
        ApplyTextureDash(context, texture);
    }
    // The conversion to float comes before the halving, so a pen of 3 by 5 gives a width of 2.5.
    if (pen)
        context.SetLineWidth(static_cast<float>(std::max(pen->GetWidth(), pen->GetHeight())) * 0.5f);
    // Set last, so a theme background above is drawn before the brush's own mode takes effect.
    if (fill)
        context.SetBlendMode(osMode);
}

CBrush::CBrush(EDrawMode mode) : CDrawTool(Moded(mode)) {}

CBrush::CBrush(CColor const& foreground, EDrawMode mode) : CDrawTool(Colored(foreground, mode)) {}

CBrush::CBrush(CTexture const& texture, EDrawMode mode) : CDrawTool(Textured(texture, mode)) {}

CBrush::CBrush(CTexture const& texture, CColor const& foreground, CColor const& background, EDrawMode mode)
    : CDrawTool(Textured(texture, foreground, background, mode))
{
}

CBrush::CBrush(EDrawTheme theme, short themeBrush, short textColor, unsigned int backgroundKind,
               unsigned int backgroundState, EDrawMode mode)
    : CDrawTool(Themed(theme, themeBrush, textColor, backgroundKind, backgroundState, mode))
{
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

void CBrush::SetTheme(EDrawTheme theme, short themeBrush, short textColor, unsigned int backgroundKind,
                      unsigned int backgroundState)
{
    // Changes the data in place instead of assigning a new value, so a foreground, texture or mode
    // set earlier survives; Set with the same theme arguments would replace them.
    ChangeData([&](CBrushData& data) {
        data.theme = theme;
        data.themeBrush = themeBrush;
        data.themeText = textColor;
        data.backgroundKind = backgroundKind;
        data.backgroundState = backgroundState;
    });
}

void PrintTo(CBrush const& brush, std::ostream* out)
{
    CBrushData const& data = brush.GetData();
    *out << "brush, theme brush " << data.themeBrush << ", background " << data.backgroundKind << " state "
         << data.backgroundState << ", ";
    // The cast selects the overload for the shared tool part, which prints the remaining fields
    // after the brush's own.
    PrintTo(static_cast<CDrawToolData const&>(data), out);
}

} // namespace Dravon
