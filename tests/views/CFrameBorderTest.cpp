// Frame borders: the regions a border of each kind of style gives its pane,
// and a frame drawn outside the pane's rectangle through the window, an
// opaque one over nothing, a transparent one over what lies behind it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/CFrameGraphic.h"
#include "views/CFrameBorder.h"
#include "views/CPane.h"
#include "views/DrawingFixtures.h"

namespace Dravon {
namespace {

using test::PaintLog;

CRectL const kRect(10, 10, 20, 20);

TEST(CFrameBorder, RegionsAroundTheRectangle)
{
    CRectL const ring = CFrameGraphic::FrameSize(kFrameTargetRing);
    ASSERT_GT(ring.left, 0);
    struct Case {
        EFrameStyle style;
        CRectL border;
        // Points of the frame region and points outside it.
        std::vector<CPointL> inFrame;
        std::vector<CPointL> outside;
    } const cases[] = {
        {kFrameSolidDark, {9, 9, 21, 21}, {{9, 9}, {20, 20}, {15, 9}, {9, 15}, {20, 9}},
         {{10, 10}, {19, 19}, {15, 15}, {21, 21}, {8, 9}}},
        {kFrameEmpty, kRect, {}, {{10, 10}, {9, 9}, {20, 20}}},
        {EFrameStyle(14), kRect, {}, {{9, 9}, {10, 10}}},
        {kDividerLeft, {9, 10, 20, 20}, {{9, 10}, {9, 19}}, {{9, 9}, {10, 10}, {20, 15}}},
        {kDividerTopBottom, {10, 9, 20, 21}, {{10, 9}, {19, 20}}, {{9, 10}, {15, 15}, {20, 9}}},
        {kFrameTargetRing, {10 - ring.left, 10 - ring.top, 20 + ring.right, 20 + ring.bottom},
         {{10 - ring.left, 10 - ring.top}, {9, 15}, {19 + ring.right, 15}},
         {{10, 10}, {9 - ring.left, 15}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.style));
        CFrameBorder const border(c.style);
        EXPECT_EQ(border.GetStyle(), c.style);
        CRegion region;
        border.GetBorderRegion(region, kRect);
        EXPECT_TRUE(region.Equals(CRegion(c.border)));
        border.GetViewRegion(region, kRect);
        EXPECT_TRUE(region.Equals(CRegion(kRect)));
        border.GetFrameRegion(region, kRect);
        EXPECT_EQ(region.IsEmpty(), c.inFrame.empty());
        for (CPointL const& point : c.inFrame)
            EXPECT_TRUE(region.Contains(point)) << point.x << "," << point.y;
        for (CPointL const& point : c.outside)
            EXPECT_FALSE(region.Contains(point)) << point.x << "," << point.y;
    }
}

// A pane filled green in a white window.
class Green : public test::Swatch {
public:
    Green(CView& parent, PaintLog& log) : Swatch(parent, CRectL(20, 20, 60, 50), 0x00AA00, log, "green") {}
};

class CFrameBorderDrawingTest : public test::UITest {};

TEST_F(CFrameBorderDrawingTest, AnOpaqueFrameIsDrawnOutsideThePaneOverNothing)
{
    PaintLog log;
    test::SwatchRoot root(80, 70, log);
    auto* const pane = new Green(root, log);
    auto* const border = new CFrameBorder(kFrameSolidDark);
    pane->GiveBorder(border, false);
    EXPECT_EQ(border->GetOwner(), pane);
    root.InvalidateView();
    root.Display();

    test::ArgbRaster const raster = root.Raster();
    EXPECT_EQ(raster.At(19, 19), 0xFF000000u) << "the frame's corner";
    EXPECT_EQ(raster.At(60, 35), 0xFF000000u) << "its right side";
    EXPECT_EQ(raster.At(20, 20), 0xFF00AA00u) << "the pane";
    EXPECT_EQ(raster.At(18, 18), 0xFFFFFFFFu) << "the window";
    // The root painted only around the frame: nothing lies behind it.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].name, "green");
    EXPECT_EQ(log[1].name, "root");
    CRegion around(CRectL(0, 0, 80, 70));
    CRegion::DifferenceF(around, CRegion(CRectL(19, 19, 61, 51)), around);
    EXPECT_TRUE(log[1].region.Equals(around));
}

TEST_F(CFrameBorderDrawingTest, ATransparentFrameIsDrawnOverWhatLiesBehindIt)
{
    PaintLog log;
    test::SwatchRoot root(80, 70, log);
    auto* const pane = new Green(root, log);
    pane->GiveBorder(new CFrameBorder(kFrameTargetRing), false);
    root.InvalidateView();
    root.Display();

    // The root paints the ring's place once more, for the pane, before the
    // ring goes over it.
    CRegion ring;
    pane->GetFrameRegion(ring);
    pane->LocalToPort(ring);
    std::vector<std::string> names;
    for (auto const& painted : log)
        names.push_back(painted.name);
    EXPECT_EQ(names, (std::vector<std::string> {"green", "root", "root"}));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(log[1].region.Equals(ring));
    test::ArgbRaster const raster = root.Raster();
    EXPECT_NE(raster.At(19, 35), 0xFFFFFFFFu) << "the ring drawn over the window's white";
    EXPECT_EQ(raster.At(ring.GetBounds().left, 35), 0xFFFFFFFFu) << "the window behind the rest of its place";
    EXPECT_EQ(raster.At(21, 35), 0xFF00AA00u) << "the pane untouched by its ring";
}

} // namespace
} // namespace Dravon
