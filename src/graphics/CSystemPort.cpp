/*
 * Keeps a port's origin, clip, brush, pen, eraser and font, with the base behaviour of the calls
 * that change them. A drawing coordinate is a port coordinate plus the origin, and PortToDraw and
 * DrawToPort add that origin or take it off. The clip is kept in drawing coordinates, so it has to
 * follow the origin, and a caller setting both must set the origin first. Brushes, pens and fonts
 * put themselves into effect through their data objects, while the port remembers the one set
 * last.
 */
#include "graphics/CSystemPort.h"

#include <cmath>
#include <cstdint>

#include "core/CoordinateCast.h"
#include "graphics/CDrawState.h"
#include "graphics/CTemporaryClipContext.h"
#include "graphics/PlatformColors.h"
#include "graphics/PortOffsets.h"
#include "plat/theme/Drawing.h"

namespace Dravon {

using port_offsets::Move;

CSystemPort::CSystemPort() = default;

CSystemPort::~CSystemPort() = default;

// The base keeps only the rectangle and ignores the context. An empty rectangle makes GetPortRect
// fall back to the port bounds.
void CSystemPort::SetPortContext(plat::gfx::GraphicsContext*, CRectL const& portRect) { mPortRect = portRect; }

void CSystemPort::SetCurrent() { (void)GetOSPort(); }

void CSystemPort::SetDefaults()
{
    // The origin goes first so that ClipAll takes the draw bounds that hold at origin (0, 0).
    DefaultOrigin();
    ClipAll();
    DefaultDrawState();
}

// Shifts the clip by the same change, so it still covers the same port pixels: going from origin
// (0, 0) to (10, 20) turns a clip of (0, 0, 50, 50) into (10, 20, 60, 70). The clip moves before
// mOrigin is overwritten because the change is measured from the old origin.
void CSystemPort::SetOrigin(CPointL const& origin)
{
    // The change is worked in 64 bits; a region's edges stop at the ends
    // of the coordinate range anyway.
    mClip.Offset(SaturateToInt32(std::int64_t(origin.x) - mOrigin.x),
                 SaturateToInt32(std::int64_t(origin.y) - mOrigin.y));
    mOrigin = origin;
}

void CSystemPort::AddOrigin(CPointL const& offset)
{
    CPointL origin = GetOrigin();
    Move(origin, offset, 1);
    SetOrigin(origin);
}

void CSystemPort::SubOrigin(CPointL const& offset)
{
    CPointL origin = GetOrigin();
    Move(origin, offset, -1);
    SetOrigin(origin);
}

void CSystemPort::DefaultOrigin() { SetOrigin(CPointL()); }

plat::gfx::Ref<plat::gfx::Image> CSystemPort::GetOffscreenImage(bool, plat::gfx::ColorSpace*) const
{
    return nullptr;
}

void CSystemPort::ClipAll()
{
    CRectL bounds;
    GetDrawBounds(bounds);
    SetClipRegion(CRegion(bounds));
}

void CSystemPort::GetOriginAndClip(CPointL& origin, CRegion& clip) const
{
    origin = GetOrigin();
    GetClipRegion(clip);
}

void CSystemPort::SetOriginAndClip(CPointL const& origin, CRegion const& clip)
{
    // In the other order, SetOrigin would shift the clip just given.
    SetOrigin(origin);
    SetClipRegion(clip);
}

void CSystemPort::DefaultOriginAndClipAll()
{
    DefaultOrigin();
    ClipAll();
}

void CSystemPort::GetDrawState(CDrawState& state) const { state.Record(*this); }

void CSystemPort::SetDrawState(CDrawState const& state) { state.Apply(*this); }

void CSystemPort::SetBrush(CBrush const& brush, bool apply)
{
    // Applying comes before storing, so if it throws the port still remembers the old brush. With
    // apply false the brush is only remembered. The pen, eraser and font setters work the same
    // way.
    if (apply)
        brush.GetData().Apply(*this);
    mBrush = brush;
}

void CSystemPort::SetPen(CPen const& pen, bool apply, float scale)
{
    if (apply)
        pen.GetData().Apply(*this, scale);
    mPen = pen;
}

// The port's brush becomes the brush; the pen only lends its width.
void CSystemPort::SetBrushWithPen(CBrush const& brush, CPen const& pen, bool apply)
{
    if (apply)
        brush.GetData().ApplyWithPen(*this, pen);
    mBrush = brush;
}

void CSystemPort::SetEraser(CBrush const& eraser, bool apply)
{
    if (apply)
        eraser.GetData().ApplyErase(*this);
    mEraser = eraser;
}

void CSystemPort::SetFont(CFont const& font, bool apply, float scale)
{
    if (apply)
        font.GetData().Apply(*this, scale);
    mFont = font;
}

void CSystemPort::SetThemeBackground(short brush)
{
    SetCurrent();
    SetFillColor(brush);
}

void CSystemPort::SetThemeForeground(short brush)
{
    SetCurrent();
    SetStrokeColor(brush);
}

void CSystemPort::SetThemeTextColor(short textColor)
{
    SetCurrent();
    SetTextColor(textColor);
}

void CSystemPort::DrawThemeButton(CRectL const& rect, unsigned short kind, unsigned short value, unsigned int state,
                                  unsigned short adornment)
{
    GDevice** const device = PrepareDevice();
    // Gives the device back on every way out, including the early return and an exception. It is
    // declared before the clip context, so that context is destroyed first and the device restored
    // after it.
    struct Restore {
        CSystemPort& port;
        GDevice** device;
        ~Restore() { port.RestoreDevice(device); }
    } const restore {*this, device};
    CTemporaryClipContext scope;
    if (!scope.InitializeWithClip(*this))
        return;
    plat::theme::ButtonDrawInfo info;
    info.version = 0;
    info.state = state;
    info.kind = kind;
    info.value = value;
    info.adornment = adornment;
    plat::gfx::Rect const bounds {{static_cast<double>(rect.left), static_cast<double>(rect.top)},
                                  static_cast<double>(rect.Width()),
                                  static_cast<double>(rect.Height())};
    plat::theme::DrawButton(bounds, info, scope.GetContext(), plat::theme::kOrientationNormal, nullptr);
}

// Leaves the clip empty, not open to the draw bounds as DefaultOriginAndClipAll does.
void CSystemPort::InitOriginAndClip()
{
    mOrigin = CPointL();
    mClip = CRegion();
}

void CSystemPort::PortToDraw(CPointL& point) const { Move(point, GetOrigin(), 1); }
void CSystemPort::PortToDraw(CRectL& rect) const { Move(rect, GetOrigin(), 1); }
void CSystemPort::PortToDraw(CRegion& region) const { Move(region, GetOrigin(), 1); }

void CSystemPort::DrawToPort(CPointL& point) const { Move(point, GetOrigin(), -1); }
void CSystemPort::DrawToPort(CRectL& rect) const { Move(rect, GetOrigin(), -1); }

void CSystemPort::DrawToPort(CRegion& region) const { Move(region, GetOrigin(), -1); }

// Scales, rounds to a whole pixel and converts to units: value 3, scale 1.5 and unit 0.5 give
// floor(5.0) × 0.5 = 2.5. Halves round upwards for negative values too, so -4.5 becomes -4.
double CSystemPort::ToREALPixelAligned(int value, float scale, float unit)
{
    return static_cast<double>(unit) * std::floor(static_cast<double>(value) * static_cast<double>(scale) + 0.5);
}

CRectL CSystemPort::GetPortRect() const
{
    if (!mPortRect.IsEmpty())
        return mPortRect;
    CRectL bounds;
    GetPortBounds(bounds);
    return bounds;
}

} // namespace Dravon
