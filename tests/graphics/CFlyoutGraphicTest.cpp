/*
 * Checks how the flyout arrow graphic chooses its icon set and default extent by control size,
 * shows its button state, and copies. Painting goes through the fixture's port and is read back as
 * recorded canvas calls or as pixels.
 */
#include "graphics/CFlyoutGraphic.h"

#include <gtest/gtest.h>

#include "graphics/GraphicFixture.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;
using test::GraphicTest;

using CFlyoutGraphicTest = GraphicTest;

// A small control's arrow comes from the icon tab's flyout set, any other
// from the flyout set, plotted into the bounds.
TEST_F(CFlyoutGraphicTest, IconSetBySize)
{
    // The 7 in the last row is none of the named sizes here and is treated as normal.
    struct Case {
        int size;
        char const* painted;
        int width, height;
    } const cases[] = {
        {kControlSize_Normal, "image:Flyout", 18, 13},
        {kControlSize_Small, "image:IconTabFlyout", 14, 7},
        {kControlSize_Large, "image:Flyout", 18, 13},
        {7, "image:Flyout", 18, 13},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.size);
        // Starts the log afresh for this case, so the single image counted below is its own.
        pt::StartRecording(*port.canvas);
        port.DrawGraphic(CFlyoutGraphic(CRectL(3, 4, 21, 17), kButtonStatePress, EControlSize(c.size)));
        EXPECT_EQ(Painted(), c.painted);
        std::vector<std::string> const images = Recorded("image ");
        ASSERT_EQ(images.size(), 1u);
        // The small icon too is plotted at the 18 x 13 of the bounds, not at its default 14 x 7.
        EXPECT_TRUE(images[0].starts_with("image 3 4 18 13 ")) << images[0];
        EXPECT_EQ(CFlyoutGraphic::DefaultWidth(EControlSize(c.size)), c.width);
        EXPECT_EQ(CFlyoutGraphic::DefaultHeight(EControlSize(c.size)), c.height);
    }
}

// The arrow shows its state's icon: the inactive one is the normal one
// dimmed.
TEST_F(CFlyoutGraphicTest, StateIcon)
{
    // A second canvas with the same defaults and bounds, so the state is the one thing that
    // differs.
    dravon_graphics_test::CanvasPort inactive(64, 48);
    inactive.SetDefaults();
    port.DrawGraphic(CFlyoutGraphic(CRectL(0, 0, 18, 13), kButtonStateNormal, kControlSize_Normal));
    inactive.DrawGraphic(CFlyoutGraphic(CRectL(0, 0, 18, 13), kButtonStateInactive, kControlSize_Normal));
    int differing = 0;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 18; ++x)
            differing += port.canvas.At(x, y) != inactive.canvas.At(x, y);
    EXPECT_GT(differing, 0);
    // The bounds end before column 18 and row 13, so this is the first pixel diagonally beyond
    // them.
    EXPECT_EQ(port.canvas.At(18, 13), 0xFFFFFFFFu) << "nothing outside the bounds";
}

// Assignment takes the bounds and the state; the control size stays.
TEST_F(CFlyoutGraphicTest, CopyAndAssignment)
{
    CFlyoutGraphic const source(CRectL(1, 2, 3, 4), kButtonStateRollover, kControlSize_Large);
    CFlyoutGraphic const copy(source);
    EXPECT_EQ(copy.GetBounds(), CRectL(1, 2, 3, 4));
    EXPECT_EQ(copy.GetState(), kButtonStateRollover);
    EXPECT_EQ(copy.GetControlSize(), kControlSize_Large);

    // Differs from the source in bounds, state and size, so that what assignment takes over can be
    // seen.
    CFlyoutGraphic target(kButtonStateNormal, kControlSize_Small);
    EXPECT_EQ(target.GetBounds(), CRectL());
    target = source;
    EXPECT_EQ(target.GetBounds(), CRectL(1, 2, 3, 4));
    EXPECT_EQ(target.GetState(), kButtonStateRollover);
    EXPECT_EQ(target.GetControlSize(), kControlSize_Small);
}

} // namespace
} // namespace Dravon
