#pragma once

#include "graphics/CScreenPort.h"
#include "plat/gfx/GraphicsContext.h"

namespace Dravon {

// A port over the whole desktop, or a given part of it, in global
// coordinates. It serves for coordinate conversion and bounds; a port over
// the whole desktop draws on it where the platform lets programs do so (its
// desktop overlay), and otherwise, like a port over a part of it, has no
// platform context, so its primitives draw nothing.
class CDesktopPort : public CScreenPort {
public:
    // The union of the monitors, read again now; over the platform's
    // desktop overlay when there is one.
    CDesktopPort();
    // The given rectangle (global coordinates); the monitors are read again
    // all the same.
    explicit CDesktopPort(CRectL const& bounds);
    ~CDesktopPort() override;

    plat::gfx::GraphicsContext* GetOSPort() const override { return mOSPort.Get(); }
    // (bounds.left, bounds.top).
    CPointL GetGlobalOrigin() const override;
    // (0, 0, bounds width, bounds height).
    void GetPortBounds(CRectL& bounds) const override;
    // The port bounds moved by the origin.
    void GetDrawBounds(CRectL& bounds) const override;

private:
    plat::gfx::Ref<plat::gfx::GraphicsContext> mOSPort;
    CRectL mBounds;
};

} // namespace Dravon
