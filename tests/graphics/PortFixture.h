#pragma once

#include <string>
#include <vector>

#include "core/Framework.h"
#include "graphics/CSystemPort.h"
#include "graphics/CWrapperPort.h"
#include "platform/gfx/GraphicsFixture.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/testing/Graphics.h"

namespace dravon_graphics_test {

// The canvas flipped as owners flip the contexts they hand to ports (y runs
// down from the top row), and its graphics object.
inline plat::gfx::Ref<plat::gfx::GraphicsContext> Flipped(plat_gfx_test::Canvas& canvas)
{
    canvas->TranslateCTM(0, canvas.height);
    canvas->ScaleCTM(1, -1);
    return plat::gfx::GraphicsContext::Create(canvas.context.Get(), true);
}

// A port over a bitmap context the test owns (premultiplied ARGB32, white at
// first), flipped as owners flip the contexts they hand to ports: y runs down
// from the top row. Port bounds are the raster.
class CanvasPort : public Dravon::CSystemPort {
public:
    CanvasPort(int width, int height) : canvas(width, height), osPort(Flipped(canvas)) {}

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

// Drawing tests that reach services (the drawing tools, the string table):
// each starts and ends with none, and with no platform object alive.
class PortTest : public plat_gfx_test::GraphicsTest {
protected:
    void SetUp() override
    {
        Dravon::DravonDispose();
        GraphicsTest::SetUp();
    }
    void TearDown() override
    {
        Dravon::DravonDispose();
        GraphicsTest::TearDown();
    }
};

// A wrapper port over a canvas the test owns (flipped by its owner, y down),
// as windows hand their contexts to ports: the canvas is its port rectangle
// and its clip, and the canvas records from the start. With a backing scale
// the canvas has that many device pixels a unit each way.
struct WrappedCanvas {
    WrappedCanvas(int width, int height, int scale = 1)
        : canvas(width * scale, height * scale), osPort(Scaled(Flipped(canvas), scale)), port(osPort.Get(), nullptr)
    {
        port.SetPortContext(osPort.Get(), Dravon::CRectL(0, 0, width, height));
        port.SetClipRegion(Dravon::CRegion(Dravon::CRectL(0, 0, width, height)));
        plat::testing::StartRecording(*canvas);
    }

    // What was painted, in order: the log's fill, stroke and text lines.
    std::vector<std::string> Painted() const
    {
        std::vector<std::string> painted;
        for (std::string const& line : plat::testing::RecordedLog(*canvas)) {
            if (line.rfind("fill ", 0) == 0 || line.rfind("stroke ", 0) == 0 || line.rfind("text ", 0) == 0)
                painted.push_back(line);
        }
        return painted;
    }
    void ClearLog() { plat::testing::ClearRecordedLog(*canvas); }

    static plat::gfx::Ref<plat::gfx::GraphicsContext> Scaled(plat::gfx::Ref<plat::gfx::GraphicsContext> osPort,
                                                             int scale)
    {
        osPort->GraphicsPort()->ScaleCTM(scale, scale);
        return osPort;
    }

    plat_gfx_test::Canvas canvas;
    plat::gfx::Ref<plat::gfx::GraphicsContext> osPort;
    Dravon::CWrapperPort port;
};

} // namespace dravon_graphics_test
