#include "graphics/CDesktopPort.h"

#include "core/UpperLayers.h"

namespace Dravon {

// The desktop and its monitors belong to the windows layer above.
CDesktopPort::CDesktopPort() { WindowsLayer().DesktopReadMonitors(&mBounds); }

CDesktopPort::CDesktopPort(CRectL const& bounds) : mBounds(bounds) { WindowsLayer().DesktopReadMonitors(nullptr); }

CDesktopPort::~CDesktopPort() { mOSPort = nullptr; }

CPointL CDesktopPort::GetGlobalOrigin() const { return CPointL(mBounds.left, mBounds.top); }

void CDesktopPort::GetPortBounds(CRectL& bounds) const { bounds = CRectL(0, 0, mBounds.Width(), mBounds.Height()); }

void CDesktopPort::GetDrawBounds(CRectL& bounds) const
{
    GetPortBounds(bounds);
    PortToDraw(bounds);
}

} // namespace Dravon
