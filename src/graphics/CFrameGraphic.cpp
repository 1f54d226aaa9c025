/*
 * Draws thin borders and divider lines, and answers how much room they take, what fills them and
 * whether they are transparent. Describe turns a style into a StyleInfo; FrameSize,
 * FrameIsTransparent and DrawFrame each look it up afresh, and Grown builds the inner and outer
 * rectangles from FrameSize. An object holds just bounds and a style and hands them to the static
 * functions, so a changed style counts from the next call. FrameFillBrush keeps its own switch,
 * which must cover the styles Describe marks as kEdgeFill.
 */
#include "graphics/CFrameGraphic.h"

#include <cmath>

#include "core/CProcess.h"
#include "graphics/CBrush.h"
#include "graphics/CColor.h"
#include "graphics/CDrawTools.h"
#include "graphics/CSystemPort.h"
#include "graphics/ThemeMetrics.h"

namespace Dravon {
namespace {

using ToolBrush = CBrush& (CDrawTools::*)();

// What a style is: its sides (fixed, or a theme frame's size), whether it
// is transparent, and how it draws.
struct StyleInfo {
    enum Look {
        kNothing,
        kThemeFrame, // the platform theme's frame of `themeFrame`
        kOnePixel,   // a one-pixel frame all round in `brush`
        kDivider,    // one pixel on the sides that have a width, in `brush`
        kEdgeFill,   // the row or column of the one side filled with the fill brush
    };

    // Describe fills the fields by position, so their order here must match its return lists.
    CRectL sides;
    EThemeFrame sidesFrame = kThemeFrame_None; // not None: the sides are its size
    bool transparent = false;
    Look look = kNothing;
    EThemeFrame themeFrame = kThemeFrame_None;
    // A pointer to the accessor, so that describing a style fetches no brush. It must be set for
    // kOnePixel and kDivider, which call through it unchecked.
    ToolBrush brush = nullptr;
};

constexpr CRectL kAround(1, 1, 1, 1);

StyleInfo Describe(EFrameStyle style)
{
    using S = StyleInfo;
    switch (style) {
    case kFramePrimaryGroup:
        return {{}, kThemeFrame_PrimaryGroup, true, S::kThemeFrame, kThemeFrame_PrimaryGroup};
    case kFrameSecondaryGroup:
        return {{}, kThemeFrame_SecondaryGroup, true, S::kThemeFrame, kThemeFrame_SecondaryGroup};
    case kFrameSolidDark:
        return {kAround, kThemeFrame_None, false, S::kOnePixel, kThemeFrame_None, &CDrawTools::Brush_Black};
    case kFrameSolidGray:
        return {kAround, kThemeFrame_None, false, S::kOnePixel, kThemeFrame_None, &CDrawTools::Brush_3DShadow};
    case kFrameSolidLight:
        return {kAround, kThemeFrame_None, false, S::kOnePixel, kThemeFrame_None, &CDrawTools::Brush_White};
    case kFrameActiveBorder:
    case kFrameOut3D:
    case kFrameIn3D:
    case kFrameScrollerWell:
    case kFrameEtched:
        return {kAround, kThemeFrame_None, false, S::kOnePixel, kThemeFrame_None, &CDrawTools::Brush_ActiveBorder};
    case kFrameDimBorder:
        return {kAround, kThemeFrame_None, false, S::kOnePixel, kThemeFrame_None, &CDrawTools::Brush_DimBorder};
    case kFrameTargetRing:
        return {{}, kThemeFrame_FocusRing, true, S::kThemeFrame, kThemeFrame_FocusRing};
    // The room comes from the theme's well frame but the line drawn is one pixel, so the interior
    // follows the theme and not the line.
    case kFramePlacard:
        return {{}, kThemeFrame_Well, true, S::kOnePixel, kThemeFrame_None, &CDrawTools::Brush_DimBorder};
    case kDividerLeft:
        return {{1, 0, 0, 0}, kThemeFrame_None, false, S::kDivider, kThemeFrame_None, &CDrawTools::Brush_Divider};
    case kDividerTop:
        return {{0, 1, 0, 0}, kThemeFrame_None, false, S::kDivider, kThemeFrame_None, &CDrawTools::Brush_Divider};
    case kDividerRight:
        return {{0, 0, 1, 0}, kThemeFrame_None, false, S::kDivider, kThemeFrame_None, &CDrawTools::Brush_Divider};
    case kDividerBottom:
        return {{0, 0, 0, 1}, kThemeFrame_None, false, S::kDivider, kThemeFrame_None, &CDrawTools::Brush_Divider};
    case kDividerLeftRight:
        return {{1, 0, 1, 0}, kThemeFrame_None, false, S::kDivider, kThemeFrame_None, &CDrawTools::Brush_Divider};
    case kDividerTopBottom:
        return {{0, 1, 0, 1}, kThemeFrame_None, false, S::kDivider, kThemeFrame_None, &CDrawTools::Brush_Divider};
    case kDividerLeftUIB:
        return {{1, 0, 0, 0}, kThemeFrame_None, false, S::kEdgeFill};
    case kDividerTopUIB:
        return {{0, 1, 0, 0}, kThemeFrame_None, false, S::kEdgeFill};
    case kDividerRightUIB:
        return {{0, 0, 1, 0}, kThemeFrame_None, false, S::kEdgeFill};
    case kDividerBottomUIB:
        return {{0, 0, 0, 1}, kThemeFrame_None, false, S::kEdgeFill};
    // kFrameEmpty lands here too: zero sides, not transparent, kNothing.
    default:
        return {};
    }
}

// The one-pixel strip along the rectangle's side that has a width.
CRectL EdgeStrip(CRectL const& rect, CRectL const& sides)
{
    // The first side with a width wins and the bottom is the fallback, so this suits just the
    // kEdgeFill styles, which have exactly one side each.
    if (sides.left)
        return CRectL(rect.left, rect.top, rect.left + 1, rect.bottom);
    if (sides.top)
        return CRectL(rect.left, rect.top, rect.right, rect.top + 1);
    if (sides.right)
        return CRectL(rect.right - 1, rect.top, rect.right, rect.bottom);
    return CRectL(rect.left, rect.bottom - 1, rect.right, rect.bottom);
}

// The rectangle with every side moved out (sign 1) or in (sign -1) by the
// style's width there.
CRectL Grown(CRectL const& rect, EFrameStyle style, int sign)
{
    CRectL const sides = CFrameGraphic::FrameSize(style);
    // Shrinking (10, 10, 50, 30) for kDividerLeft gives left 10 - (-1) * 1 = 11 and leaves the
    // other edges. Nothing is clamped, so a rectangle to be shrunk must be at least as wide and
    // high as its two opposite sides together.
    return CRectL(rect.left - sign * sides.left, rect.top - sign * sides.top, rect.right + sign * sides.right,
                  rect.bottom + sign * sides.bottom);
}

// The grey of the edge fills: the low byte of the integer part of
// (b ± 0.24) x 255, computed in single precision like the brightness. The
// byte is taken from the exact integer, so any brightness gives one.
unsigned int EdgeGrey()
{
    CProcess const* const process = CProcess::Get();
    // Without a process the brightness counts as 1.0, which gives (1.0 - 0.24) * 255 = 193.8, so
    // grey 193.
    float const b = static_cast<float>(process ? process->GetBrightness() : 1.0);
    // Dark settings get a lighter edge and bright ones a darker edge: 0.4 gives 163, 0.5 gives 66.
    // For a brightness from 0 to 1 the sum stays between 0.23 and 0.76, so nothing wraps.
    float const scaled = (b + (b < 0.47f ? 0.24f : -0.24f)) * 255.0f;
    // Converting a NaN to an integer is undefined, so it is answered before the cast.
    if (std::isnan(scaled))
        return 0;
    // fmod brings a large value into int range before the cast: brightness 1.5 gives 321, then 65.
    // It keeps the sign, so the mask below turns -193 (brightness -1) into 63.
    double const wrapped = std::fmod(std::trunc(static_cast<double>(scaled)), 256.0);
    return static_cast<unsigned int>(static_cast<int>(wrapped)) & 0xFF;
}

} // namespace

CFrameGraphic::CFrameGraphic(EFrameStyle style) : mStyle(style) {}

CFrameGraphic::CFrameGraphic(CRectL const& bounds, EFrameStyle style) : mBounds(bounds), mStyle(style) {}

CFrameGraphic::~CFrameGraphic() = default;

void CFrameGraphic::Draw(CSystemPort& port) const { DrawFrame(port, mBounds, mStyle); }

bool CFrameGraphic::TransparentFrame() const { return FrameIsTransparent(mStyle); }

CRectL CFrameGraphic::GetInterior() const { return InnerFrame(mBounds, mStyle); }

void CFrameGraphic::GetInterior(CRectL& interior) const { interior = GetInterior(); }

bool CFrameGraphic::FillBrush(CBrush& brush) const { return FrameFillBrush(mStyle, brush); }

CRectL CFrameGraphic::FrameSize(EFrameStyle style)
{
    StyleInfo const info = Describe(style);
    // A theme size is asked for on each call and not kept, so sides measured earlier may differ if
    // the theme's answer changes.
    return info.sidesFrame == kThemeFrame_None ? info.sides : ThemeFrameSize(info.sidesFrame);
}

void CFrameGraphic::FrameSize(EFrameStyle style, CRectL& sides) { sides = FrameSize(style); }

int CFrameGraphic::FrameLeft(EFrameStyle style) { return FrameSize(style).left; }

int CFrameGraphic::FrameTop(EFrameStyle style) { return FrameSize(style).top; }

int CFrameGraphic::FrameRight(EFrameStyle style) { return FrameSize(style).right; }

int CFrameGraphic::FrameBottom(EFrameStyle style) { return FrameSize(style).bottom; }

CRectL CFrameGraphic::InnerFrame(CRectL const& rect, EFrameStyle style) { return Grown(rect, style, -1); }

// InnerFrame returns a finished copy before the assignment, so no edge is computed from one
// already moved.
void CFrameGraphic::FrameInset(CRectL& rect, EFrameStyle style) { rect = InnerFrame(rect, style); }

CRectL CFrameGraphic::OuterFrame(CRectL const& rect, EFrameStyle style) { return Grown(rect, style, 1); }

void CFrameGraphic::FrameOutset(CRectL& rect, EFrameStyle style) { rect = OuterFrame(rect, style); }

bool CFrameGraphic::FrameIsTransparent(EFrameStyle style) { return Describe(style).transparent; }

bool CFrameGraphic::FrameFillBrush(EFrameStyle style, CBrush& brush)
{
    switch (style) {
    case kDividerLeftUIB:
    case kDividerTopUIB:
    case kDividerRightUIB:
    case kDividerBottomUIB:
        // The multiplication copies the grey into the three low bytes; at most 255, it never
        // carries. Grey 193 (0xC1) gives 0xFFC1C1C1.
        brush.Set(CColor(0xFF000000u + EdgeGrey() * 0x10101u), kDrawMode_Normal);
        return true;
    // DrawFrame does not use this brush or the placard's; they are for callers that paint the
    // inside themselves.
    case kFrameSecondaryGroup:
        brush.Set(kDrawTheme_OSTheme, 0, 0, 5, 1, kDrawMode_Normal);
        return true;
    case kFramePlacard:
        brush.Set(kDrawTheme_OSTheme, 0, 0, 2, 1, kDrawMode_Normal);
        return true;
    default:
        return false;
    }
}

void CFrameGraphic::DrawFrame(CSystemPort& port, CRectL const& rect, EFrameStyle style)
{
    StyleInfo const info = Describe(style);
    switch (info.look) {
    case StyleInfo::kNothing:
        return;
    case StyleInfo::kThemeFrame:
        port.DrawThemeFrame(rect, info.themeFrame, 1, false);
        return;
    case StyleInfo::kOnePixel:
        // Passes kAround and not info.sides, since the placard's sides are a theme size while its
        // line stays one pixel.
        port.Frame(rect, kAround, (CDrawTools::Get(true)->*info.brush)(), false);
        return;
    case StyleInfo::kDivider: {
        CBrush const& brush = (CDrawTools::Get(true)->*info.brush)();
        // Yields the shared brush for a side with a width and null for one without:
        // kDividerLeftRight passes brush, null, brush, null.
        auto const side = [&brush](int width) { return width ? &brush : nullptr; };
        port.Frame(rect, kAround, side(info.sides.left), side(info.sides.top), side(info.sides.right),
                   side(info.sides.bottom), false);
        return;
    }
    case StyleInfo::kEdgeFill: {
        CBrush fill(kDrawMode_Normal);
        // The result can be ignored because the four kEdgeFill styles all have a fill brush. A new
        // one needs a case in FrameFillBrush too, or the strip is painted with the brush as
        // constructed.
        FrameFillBrush(style, fill);
        port.FillRect(EdgeStrip(rect, info.sides), fill);
        return;
    }
    }
}

} // namespace Dravon
