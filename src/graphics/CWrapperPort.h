#pragma once

#include "graphics/CSystemPort.h"

namespace Dravon {

// A port over a platform context made elsewhere: it draws into that context
// and has no bounds of its own (GetPortBounds and GetDrawBounds leave the
// rectangle as it was), so its owner gives it a port rectangle
// (SetPortContext) and a clip.
class CWrapperPort : public CSystemPort {
public:
    // `port` is the platform graphics object (a plat::gfx::GraphicsContext),
    // not retained: it must outlive the port.
    CWrapperPort(void* port, GDevice** device) : mPort(port), mDevice(device) {}

    plat::gfx::GraphicsContext* GetOSPort() const override;
    GDevice** GetOSDevice() const override { return mDevice; }
    void GetPortBounds(CRectL&) const override {}
    void GetDrawBounds(CRectL&) const override {}

private:
    void* mPort;
    GDevice** mDevice;
};

} // namespace Dravon
