#include "graphics/CTemporaryClipContext.h"

#include <atomic>

#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define DRAVON_ALLOCATION_HOOKS 1
#endif
#endif

#include "graphics/CImage.h"
#include "graphics/PortFixture.h"
#include "plat/gfx/Context.h"
#include "plat/testing/Graphics.h"

namespace Dravon {
namespace {

namespace gfx = plat::gfx;
namespace pt = plat::testing;
using dravon_graphics_test::BarePort;
using dravon_graphics_test::CanvasPort;

using CTemporaryClipContextTest = plat_gfx_test::GraphicsTest;

// User space inside the scope is the port's drawing space: a drawing point
// lands on the raster at itself minus the origin, wherever the owner left
// the context's transform.
TEST_F(CTemporaryClipContextTest, UserSpaceIsTheDrawingSpace)
{
    struct Case {
        char const* name;
        CPointL origin;
        double ownerShift; // a translation the owner left in the context
    } const cases[] = {
        {"no origin", {0, 0}, 0},
        {"origin right and down", {10, 4}, 0},
        {"negative origin", {-7, -3}, 0},
        {"the owner's translation is replaced", {2, 2}, 13},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasPort port(50, 40);
        port.canvas->TranslateCTM(c.ownerShift, -c.ownerShift);
        port.SetOrigin(c.origin);
        port.SetClipRegion(CRegion(CRectL(-100, -100, 100, 100)));
        CTemporaryClipContext scope(port);
        ASSERT_NE(scope.GetContext(), nullptr);
        gfx::AffineTransform const ctm = scope.GetContext()->GetCTM();
        // Device space is y up from the bottom row; the raster row is 40 - 1 - y.
        gfx::Point const device = ctm.Apply({20.5, 10.5});
        EXPECT_DOUBLE_EQ(device.x, 20.5 - c.origin.x);
        EXPECT_DOUBLE_EQ(40 - device.y, 10.5 - c.origin.y);
    }
}

TEST_F(CTemporaryClipContextTest, ClipsToTheClipInDrawingCoordinates)
{
    CanvasPort port(50, 40);
    port.SetClipRegion(CRegion(CRectL(0, 0, 20, 10)));
    port.SetOrigin(CPointL(5, -2)); // the clip moves with the origin: it stays on the same pixels
    CTemporaryClipContext scope(port);
    EXPECT_EQ(pt::CurrentGraphicsState(*scope.GetContext()).clipBox, (std::array<int, 4> {0, 0, 20, 10}));
}

// An empty clip means draw nothing, never everything: the call is skipped
// and the context is left alone, wherever the origin puts the port.
TEST_F(CTemporaryClipContextTest, EmptyClipPreparesNothing)
{
    for (CPointL const origin : {CPointL(0, 0), CPointL(65534, 65534), CPointL(-70000, 12)}) {
        SCOPED_TRACE(testing::PrintToString(origin));
        CanvasPort port(50, 40);
        port.SetOrigin(origin);
        pt::StartRecording(*port.canvas);
        CTemporaryClipContext scope;
        EXPECT_FALSE(scope.InitializeWithClip(port));
        EXPECT_EQ(scope.GetContext(), nullptr);
        EXPECT_EQ(gfx::GraphicsContext::Current(), nullptr);
        EXPECT_TRUE(pt::RecordedLog(*port.canvas).empty());
    }
}

// The port's graphics object is current for the scope, so platform colours
// set during the call reach this port; afterwards the context's state and the
// current object are what they were.
TEST_F(CTemporaryClipContextTest, CurrentForTheScopeAndRestoredAfter)
{
    CanvasPort port(50, 40);
    CanvasPort other(10, 10);
    gfx::GraphicsContext::SetCurrent(other.osPort.Get());
    port.SetOrigin(CPointL(3, 3));
    port.SetClipRegion(CRegion(CRectL(0, 0, 10, 10)));
    pt::GraphicsState const before = pt::CurrentGraphicsState(*port.canvas);
    {
        CTemporaryClipContext scope(port);
        EXPECT_EQ(gfx::GraphicsContext::Current(), port.osPort.Get());
        EXPECT_EQ(pt::CurrentGraphicsState(*port.canvas).savedStates, 1u);
    }
    EXPECT_EQ(gfx::GraphicsContext::Current(), other.osPort.Get());
    pt::GraphicsState const after = pt::CurrentGraphicsState(*port.canvas);
    EXPECT_EQ(after.ctm, before.ctm);
    EXPECT_EQ(after.clipBox, before.clipBox);
    EXPECT_EQ(after.savedStates, 0u);
    EXPECT_EQ(pt::UnbalancedRestores(*port.canvas), 0u);
    gfx::GraphicsContext::SetCurrent(nullptr);
}

#if defined(DRAVON_ALLOCATION_HOOKS)
// Heap blocks taken while counting is on, by anything in the process.
std::atomic<bool> gCounting {false};
std::atomic<int> gTaken {0};
void Taken(void const volatile*, std::size_t)
{
    if (gCounting)
        ++gTaken;
}
void Given(void const volatile*) {}
#endif

// Once a port has drawn, the set-up of each call (the saved state, the clip
// read and given to the context, the brush) and a fill of whole pixels take
// no heap memory while the clip stays as it was, nor when it comes back.
TEST_F(CTemporaryClipContextTest, SteadyDrawingTakesNoHeapMemory)
{
#if defined(DRAVON_ALLOCATION_HOOKS)
    static bool const hooked = __sanitizer_install_malloc_and_free_hooks(Taken, Given) != 0;
    ASSERT_TRUE(hooked);
    CImage image(kImageFormatRGB, 32, 64, 48);
    CRegion clip(CRectL(0, 0, 40, 30)), all(CRectL(0, 0, 64, 48));
    CRegion::UnionF(clip, CRegion(CRectL(20, 20, 60, 44)), clip);
    CBrush const blue(CColor(0x3366CC), kDrawMode_Normal), grey(CColor(0x808080), kDrawMode_Normal);
    CBrush const invert(CColor(0x3366CC), kDrawMode_Invert);
    auto draw = [&] {
        image.SetClipRegion(clip);
        image.FillRect(CRectL(2, 3, 50, 40), blue);
        image.EraseRect(CRectL(5, 5, 9, 9), grey);
        image.FillRect(CRectL(30, 25, 34, 29), invert);
        image.SetClipRegion(all);
        image.FillRect(CRectL(10, 10, 20, 20), grey);
    };
    draw();
    gTaken = 0;
    gCounting = true;
    for (int i = 0; i < 3; ++i)
        draw();
    gCounting = false;
    EXPECT_EQ(gTaken, 0);
    EXPECT_EQ(image.GetPixmap()->Base()[(12 * 64 + 12) * 4 + 1], 0x80) << "the calls did draw";
#else
    GTEST_SKIP() << "counting heap blocks needs the sanitizer's hooks";
#endif
}

TEST_F(CTemporaryClipContextTest, NoPlatformContextPreparesNothing)
{
    BarePort port;
    CTemporaryClipContext scope;
    EXPECT_FALSE(scope.InitializeWithClip(port));
    EXPECT_EQ(scope.GetContext(), nullptr);
}

} // namespace
} // namespace Dravon
