#pragma once

#include "graphics/CSystemPort.h"
#include "platform/gfx/GraphicsFixture.h"
#include "plat/gfx/GraphicsContext.h"

namespace dravon_graphics_test {

// A port over a bitmap context the test owns (premultiplied ARGB32, white at
// first), flipped as owners flip the contexts they hand to ports: y runs down
// from the top row. Port bounds are the raster.
class CanvasPort : public Dravon::CSystemPort {
public:
    CanvasPort(int width, int height) : canvas(width, height)
    {
        canvas->TranslateCTM(0, height);
        canvas->ScaleCTM(1, -1);
        osPort = plat::gfx::GraphicsContext::Create(canvas.context.Get(), true);
    }

    plat::gfx::GraphicsContext* GetOSPort() const override { return osPort.Get(); }
    void GetPortBounds(Dravon::CRectL& bounds) const override
    {
        bounds = Dravon::CRectL(0, 0, canvas.width, canvas.height);
    }
    void GetDrawBounds(Dravon::CRectL& bounds) const override
    {
        Dravon::CPointL const origin = GetOrigin();
        bounds = Dravon::CRectL(origin.x, origin.y, origin.x + canvas.width, origin.y + canvas.height);
    }

    plat_gfx_test::Canvas canvas;
    plat::gfx::Ref<plat::gfx::GraphicsContext> osPort;
};

// A port with no platform context, 100 x 100.
class BarePort : public Dravon::CSystemPort {
public:
    plat::gfx::GraphicsContext* GetOSPort() const override { return nullptr; }
    void GetPortBounds(Dravon::CRectL& bounds) const override { bounds = Dravon::CRectL(0, 0, 100, 100); }
    void GetDrawBounds(Dravon::CRectL& bounds) const override { GetPortBounds(bounds); }
};

} // namespace dravon_graphics_test
