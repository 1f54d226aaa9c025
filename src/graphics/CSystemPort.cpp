#include "graphics/CSystemPort.h"

#include "graphics/CTemporaryClipContext.h"
#include "plat/theme/Drawing.h"

namespace Dravon {

void CSystemPort::SetPortContext(plat::gfx::GraphicsContext*, CRectL const& portRect) { mPortRect = portRect; }

void CSystemPort::SetOrigin(CPointL const& origin)
{
    mClip.Offset(origin.x - mOrigin.x, origin.y - mOrigin.y);
    mOrigin = origin;
}

plat::gfx::Ref<plat::gfx::Image> CSystemPort::GetOffscreenImage(bool, plat::gfx::ColorSpace*) const
{
    return nullptr;
}

void CSystemPort::GetOriginAndClip(CPointL& origin, CRegion& clip) const
{
    origin = GetOrigin();
    GetClipRegion(clip);
}

void CSystemPort::SetOriginAndClip(CPointL const& origin, CRegion const& clip)
{
    SetOrigin(origin);
    SetClipRegion(clip);
}

void CSystemPort::DrawThemeButton(CRectL const& rect, unsigned short kind, unsigned short value, unsigned int state,
                                  unsigned short adornment)
{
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

void CSystemPort::InitOriginAndClip()
{
    mOrigin = CPointL();
    mClip = CRegion();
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
