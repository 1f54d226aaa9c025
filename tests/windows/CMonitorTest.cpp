// A monitor read from the display services: bounds, work bounds, depth,
// resolution, flags and colour space.
#include <gtest/gtest.h>

#include "plat/testing/Displays.h"
#include "plat/testing/Screens.h"
#include "windows/CMonitor.h"
#include "windows/WindowFixtures.h"

namespace Dravon {
namespace {

using plat::testing::DisplayConfiguration;
using plat::testing::DisplayDescription;

// The whole string decides the depth, not a count of its letters: fifteen colour letters give 16,
// while ten for each component give 30. An encoding that is unknown, empty or null gives 1.
TEST(CMonitor, DepthOfEachPixelEncoding)
{
    struct Case {
        char const* encoding;
        int depth;
    };
    Case const cases[] = {
        {"P", 1},
        {"PP", 2},
        {"PPPP", 4},
        {"PPPPPPPP", 8},
        {"O8", 8},
        {"Y4U2V2", 8},
        {"-RRRRRGGGGGBBBBB", 16},
        {"-16FR16FG16FB16", 16},
        {"--RRRRRRRRRRGGGGGGGGGGBBBBBBBBBB", 30},
        {"--------RRRRRRRRGGGGGGGGBBBBBBBB", 32},
        {"-32FR32FG32FB32", 32},
        {"-16R16G16B16", 64},
        // Compared without regard to case.
        {"--------rrrrrrrrggggggggbbbbbbbb", 32},
        {"o8", 8},
        // Not known, or none.
        {"PPP", 1},
        {"", 1},
        {nullptr, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.encoding ? c.encoding : "(none)");
        EXPECT_EQ(CMonitor::DepthOfEncoding(c.encoding), c.depth);
    }
}

TEST(CMonitor, ReadsTheDisplayAndKeeps72PixelsPerInchForAnUnknownSize)
{
    // Only the primary screen is described, with 20 points taken off its top, so the other
    // displays have no visible frame to read.
    plat::testing::ScreenConfiguration const screen({test::ScreenAt(0, 0, 1000, 800, 20)});
    // Each row gives the ID, the bounds, the size in millimetres, the pixel encoding and the
    // number of colour components.
    DisplayConfiguration const displays({
        {7, {{0, 0}, 1000, 800}, {254, 203.2}, "-RRRRRGGGGGBBBBB", 3},
        {8, {{1000, -100.5}, 640.9, 480}, {0, 0}, std::nullopt, 1},
        {9, {{-640, 0}, 640, 480}, {169.3333, 0}, "PPPPPPPP", 0},
    });
    CMonitor main;
    EXPECT_EQ(main.GetResolution(), CPointD(72, 72)) << "before it is read";
    main.Update();
    EXPECT_EQ(main.GetID(), 7u) << "the default monitor takes the main display";
    EXPECT_EQ(main.GetDeviceBounds(), CRectL(0, 0, 1000, 800));
    EXPECT_EQ(main.GetWorkBounds(), CRectL(0, 20, 1000, 800)) << "the primary screen's visible frame";
    EXPECT_EQ(main.GetDeskBounds(), main.GetWorkBounds());
    EXPECT_EQ(main.GetDepth(), 16);
    // 254 mm are 10 inches and 203.2 mm are 8, so 1000 and 800 pixels both come to 100 per inch.
    EXPECT_EQ(main.GetResolution(), CPointD(100, 100));
    EXPECT_EQ(main.GetFlags(), unsigned(CMonitor::kFlagMain | CMonitor::kFlagColor));
    EXPECT_EQ(main.GetBackingScaleFactor(), 1.0);

    CMonitor grey(8);
    grey.Update();
    // The edges are truncated toward zero, not the sizes: the top goes from -100.5 to -100, the
    // right from 1640.9 to 1640, and the bottom from 379.5 to 379.
    EXPECT_EQ(grey.GetDeviceBounds(), CRectL(1000, -100, 1640, 379));
    EXPECT_EQ(grey.GetWorkBounds(), grey.GetDeviceBounds());
    EXPECT_EQ(grey.GetDepth(), 1) << "no mode to read";
    EXPECT_EQ(grey.GetResolution(), CPointD(72, 72)) << "0 mm: not divided by";
    EXPECT_EQ(grey.GetFlags(), 0u) << "one component: no colour";

    CMonitor unreadable(9);
    unreadable.Update();
    EXPECT_EQ(unreadable.GetDepth(), 8);
    // 169.3333 mm are about 6.667 inches, and 640 pixels over that give 96. The height is 0 mm, so
    // only the vertical value stays at 72: each axis is worked out by itself.
    EXPECT_NEAR(unreadable.GetResolution().x, 96, 1e-3);
    EXPECT_EQ(unreadable.GetResolution().y, 72);
    EXPECT_EQ(unreadable.GetColorSpace(), nullptr);
    EXPECT_TRUE(unreadable.IsColor()) << "a colour space that cannot be read counts as colour";
}

// The bounds come from the primary screen, or are 1024 by 768 when there is no screen either.
TEST(CMonitor, ThePrimaryScreenStandsInWhenThereIsNoDisplay)
{
    {
        // The configuration holds for its scope, so the block ends this one before the empty one
        // below is set up.
        plat::testing::ScreenConfiguration const screen({test::ScreenAt(0, 0, 1280, 1024, 25)});
        std::unique_ptr<CMonitor> const monitor(CMonitor::MakeFromPrimaryScreen());
        EXPECT_EQ(monitor->GetDeviceBounds(), CRectL(0, 0, 1280, 1024));
        EXPECT_EQ(monitor->GetWorkBounds(), CRectL(0, 25, 1280, 1024));
        EXPECT_TRUE(monitor->IsMain());
        EXPECT_TRUE(monitor->IsColor());
    }
    plat::testing::ScreenConfiguration const none({});
    std::unique_ptr<CMonitor> const monitor(CMonitor::MakeFromPrimaryScreen());
    EXPECT_EQ(monitor->GetDeviceBounds(), CRectL(0, 0, 1024, 768));
    EXPECT_EQ(monitor->GetWorkBounds(), CRectL(0, 0, 1024, 768));
}

} // namespace
} // namespace Dravon
