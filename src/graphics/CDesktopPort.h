#pragma once

#include "graphics/CScreenPort.h"

namespace Dravon {

// A port over the whole desktop, or a given part of it, in global
// coordinates. It has no platform context, so its primitives draw nothing:
// it serves for coordinate conversion and bounds.
class CDesktopPort : public CScreenPort {
public:
    // The union of the monitors, read again now.
    CDesktopPort();
    // The given rectangle (global coordinates); the monitors are read again
    // all the same.
    explicit CDesktopPort(CRectL const& bounds);
    ~CDesktopPort() override;

    plat::gfx::GraphicsContext* GetOSPort() const override { return mOSPort; }
    // (bounds.left, bounds.top).
    CPointL GetGlobalOrigin() const override;
    // (0, 0, bounds width, bounds height).
    void GetPortBounds(CRectL& bounds) const override;
    // The port bounds moved by the origin.
    void GetDrawBounds(CRectL& bounds) const override;

private:
    plat::gfx::GraphicsContext* mOSPort = nullptr;
    CRectL mBounds;
};

} // namespace Dravon
