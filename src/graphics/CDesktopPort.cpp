/*
 * Describes a desktop rectangle in port and global coordinates, taken from the monitors or from
 * the caller, with a platform context only in the first case.
 */
#include "graphics/CDesktopPort.h"

#include "core/PlatformGeometry.h"
#include "core/UpperLayers.h"
#include "plat/ui/DesktopOverlay.h"

namespace Dravon {

// The desktop and its monitors belong to the windows layer above.
CDesktopPort::CDesktopPort()
{
    WindowsLayer().DesktopReadMonitors(&mBounds);
    plat::gfx::GraphicsContext* const overlay = plat::ui::DesktopOverlay::context();
    // The overlay is used only if its frame, once converted, equals the monitors' union exactly;
    // otherwise mOSPort stays null.
    if (overlay && TranslateScreenCGtoCRect(plat::ui::DesktopOverlay::frame()) == mBounds)
        mOSPort = plat::gfx::Ref<plat::gfx::GraphicsContext>::RetainOf(overlay);
}

CDesktopPort::CDesktopPort(CRectL const& bounds) : mBounds(bounds) { WindowsLayer().DesktopReadMonitors(nullptr); }

CDesktopPort::~CDesktopPort() = default;

CPointL CDesktopPort::GetGlobalOrigin() const { return CPointL(mBounds.left, mBounds.top); }

// A desktop from (-100, 0) to (900, 600) gives (0, 0, 1000, 600).
void CDesktopPort::GetPortBounds(CRectL& bounds) const { bounds = CRectL(0, 0, mBounds.Width(), mBounds.Height()); }

void CDesktopPort::GetDrawBounds(CRectL& bounds) const
{
    GetPortBounds(bounds);
    PortToDraw(bounds);
}

} // namespace Dravon
