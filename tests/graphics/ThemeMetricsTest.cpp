/*
 * Checks the platform's theme metrics and the fallbacks that stand in for them, the choice of a
 * draw state from four flags, and the drawing of the drop-down arrow button. The metric tests set
 * platform values inside a scope and expect them in place of the fallbacks. The button test
 * records the canvas and compares the whole log, so the order of save, clip, draw and restore
 * counts as much as the numbers.
 */
#include "graphics/ThemeMetrics.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/PortFixture.h"
#include "plat/testing/Graphics.h"
#include "plat/testing/Theme.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;
using dravon_graphics_test::CanvasPort;

TEST(ThemeMetrics, ItemSizeFallsBackWithoutAPlatformMetric)
{
    pt::ScopedThemeMetrics metrics;
    struct Case {
        unsigned int metric;
        int size;
    } const cases[] = {
        {0, 15}, {9, 0}, {10, 23}, {13, -1}, {29, 8}, {40, 25}, {59, 4}, {60, 2}, {62, 1},
        {63, 0}, {200, 0}, {0xFFFFFFFF, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.metric);
        EXPECT_EQ(ThemeItemSize(c.metric), c.size);
    }
}

TEST(ThemeMetrics, ItemSizeTakesThePlatformsMetric)
{
    pt::ScopedThemeMetrics metrics;
    pt::SetThemeMetric(13, 7);
    pt::SetThemeMetric(63, 5);
    // A negative metric is handed on as it is and not mistaken for a missing one.
    pt::SetThemeMetric(4, -3);
    EXPECT_EQ(ThemeItemSize(13), 7);
    EXPECT_EQ(ThemeItemSize(63), 5);
    EXPECT_EQ(ThemeItemSize(4), -3);
    EXPECT_EQ(ThemeItemSize(5), 1) << "others still fall back";
}

// One inset on all four sides: the platform's metric for the kinds that have
// one, else the stand-in value.
TEST(ThemeMetrics, FrameSizeByKind)
{
    struct Case {
        int kind;
        int fallback;
        int metric; // the platform metric the kind reads; -1 none
    } const cases[] = {
        {0, 0, -1}, {1, 4, 7}, {2, 1, 5}, {3, 1, -1}, {4, 3, 8}, {5, 1, 6},
        {6, 1, 61}, {7, 1, 62}, {8, 1, -1}, {9, 0, -1}, {10, 0, -1}, {-1, 0, -1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.kind);
        // Scoped to one case, so that the metrics set further down are gone when the next kind's
        // fallback is checked.
        pt::ScopedThemeMetrics metrics;
        int const f = c.fallback;
        EXPECT_EQ(ThemeFrameSize(EThemeFrame(c.kind)), CRectL(f, f, f, f));
        for (unsigned int metric : {5u, 6u, 7u, 8u, 61u, 62u})
            pt::SetThemeMetric(metric, 20 + static_cast<int>(metric));
        // Every metric set has its own value, so a kind that reads the wrong one is noticed: kind
        // 1 reads metric 7 and must give 27 on each side, while kind 3 reads none and stays at 1.
        int const expected = c.metric < 0 ? f : 20 + c.metric;
        EXPECT_EQ(ThemeFrameSize(EThemeFrame(c.kind)), CRectL(expected, expected, expected, expected));
    }
}

TEST(ThemeMetrics, DrawStates)
{
    // The flags are ranked. Inactive looks at enabled alone (0 or 8), active but disabled is 7
    // whatever the mouse does, and only then pressed (2) wins over rollover (6), with 1 left for
    // neither.
    struct Case {
        bool active, enabled, pressed, rollover;
        unsigned int state;
    } const cases[] = {
        {false, true, false, false, 0}, {false, true, true, true, 0},   {false, false, false, false, 8},
        {false, false, true, true, 8},  {true, false, false, false, 7}, {true, false, true, true, 7},
        {true, true, true, false, 2},   {true, true, true, true, 2},    {true, true, false, true, 6},
        {true, true, false, false, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.active << c.enabled << c.pressed << c.rollover);
        EXPECT_EQ(MakeThemeDrawState(c.active, c.enabled, c.pressed, c.rollover), c.state);
    }
}

TEST(ThemeMetrics, DropDownButtonWidth)
{
    EXPECT_EQ(DropDownButtonWidth(-5), 18);
    EXPECT_EQ(DropDownButtonWidth(21), 18);
    EXPECT_EQ(DropDownButtonWidth(22), 22);
    EXPECT_EQ(DropDownButtonWidth(500), 22);
}

using PlotDropDownButtonTest = plat_gfx_test::GraphicsTest;

// The arrow button lies at the right end, 32 wide, and draws clipped to the
// rectangle grown by 8 up, right and down, within the port's clip; a
// rectangle under 22 high is taken a pixel to the left. The port's clip is
// its own again afterwards.
TEST_F(PlotDropDownButtonTest, ButtonAndClip)
{
    // Worked through for "21 high": the rectangle moves to 9..59, so the button starts at 59 - 32
    // = 27. The clip runs from 9 to 59 + 8 = 67, 58 wide, and from 5 - 8, cut to 0, down to 26 + 8
    // = 34.
    struct Case {
        char const* name;
        CRectL rect;
        std::vector<std::string> log;
    } const cases[] = {
        {"21 high", {10, 5, 60, 26},
         {"save", "clip rect 9 0 58 34", "theme-button kind 5 value 0 state 6 adornment 0 27 5 32 21", "restore"}},
        {"22 high", {10, 5, 60, 27},
         {"save", "clip rect 10 0 58 35", "theme-button kind 5 value 0 state 6 adornment 0 28 5 32 22", "restore"}},
        {"cut by the port's clip", {60, 30, 95, 60},
         {"save", "clip rect 60 22 40 18", "theme-button kind 5 value 0 state 6 adornment 0 63 30 32 30",
          "restore"}},
        {"outside the port's clip", {0, 60, 30, 70}, {}},
        // Growing by 8 stops at the ends of the coordinate range.
        {"at the bottom end", {0, 2147483640, 50, 2147483647}, {}},
        {"at the top end", {0, -2147483647 - 1, 50, -2147483647 + 29}, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasPort port(100, 60);
        // Lower than the canvas, so that the cut seen in the log comes from the port's clip and
        // not from the canvas edge.
        CRegion const clip(CRectL(0, 0, 100, 40));
        port.SetClipRegion(clip);
        pt::StartRecording(*port.canvas);
        PlotDropDownButton(port, c.rect, 6);
        // Where nothing of the grown rectangle is inside the clip the log is empty: not even a
        // save is made.
        EXPECT_EQ(pt::RecordedLog(*port.canvas), c.log);
        CRegion after;
        port.GetClipRegion(after);
        EXPECT_TRUE(after.Equals(clip));
    }
}

} // namespace
} // namespace Dravon
