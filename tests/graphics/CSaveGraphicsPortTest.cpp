#include "graphics/CSaveGraphicsPort.h"

#include <gtest/gtest.h>

#include "graphics/PortFixture.h"

namespace Dravon {
namespace {

using dravon_graphics_test::BarePort;
using dravon_graphics_test::CanvasPort;

using CSaveGraphicsPortTest = plat_gfx_test::GraphicsTest;

TEST_F(CSaveGraphicsPortTest, PutsOriginAndClipBack)
{
    CanvasPort port(20, 20);
    port.SetOriginAndClip(CPointL(2, 3), CRegion(CRectL(0, 0, 10, 10)));
    {
        CSaveGraphicsPort const save(&port);
        port.SetOrigin(CPointL(50, 50));
        port.SetClipRegion(CRegion());
    }
    CPointL origin;
    CRegion clip;
    port.GetOriginAndClip(origin, clip);
    EXPECT_EQ(origin, CPointL(2, 3));
    EXPECT_EQ(clip.GetBounds(), CRectL(0, 0, 10, 10));
}

// A port that takes a context handed in from outside, as a window does: it
// keeps the context and starts again from origin (0, 0) and no clip.
class HandedPort : public BarePort {
public:
    void SetPortContext(plat::gfx::GraphicsContext* context, CRectL const& rect) override
    {
        BarePort::SetPortContext(context, rect);
        handed = context;
        handedRect = rect;
        InitOriginAndClip();
    }
    plat::gfx::GraphicsContext* handed = nullptr;
    CRectL handedRect {1, 1, 2, 2};
};

TEST_F(CSaveGraphicsPortTest, PortWithoutAContextTakesTheCurrentOneAndKeepsItsOrigin)
{
    CanvasPort current(10, 10);
    plat::gfx::GraphicsContext::SetCurrent(current.osPort.Get());
    HandedPort port;
    port.SetOriginAndClip(CPointL(7, 8), CRegion(CRectL(0, 0, 5, 5)));
    {
        CSaveGraphicsPort const save(&port);
        EXPECT_EQ(port.handed, current.osPort.Get());
        EXPECT_EQ(port.handedRect, CRectL());
        // The origin is back, and the clip, reset by the port, did not move
        // with it.
        EXPECT_EQ(port.GetOrigin(), CPointL(7, 8));
        CRegion clip;
        port.GetClipRegion(clip);
        EXPECT_TRUE(clip.IsEmpty());
    }
    CRegion clip;
    port.GetClipRegion(clip);
    EXPECT_EQ(clip.GetBounds(), CRectL(0, 0, 5, 5));
    plat::gfx::GraphicsContext::SetCurrent(nullptr);
}

TEST_F(CSaveGraphicsPortTest, NothingIsHandedWithoutACurrentContext)
{
    HandedPort port;
    CSaveGraphicsPort const save(&port);
    EXPECT_EQ(port.handed, nullptr);
    EXPECT_EQ(port.handedRect, CRectL(1, 1, 2, 2));
}

} // namespace
} // namespace Dravon
