// Frame inserts: a target pane on a side of its parent's frame, widening
// the frame pane's band to hold it, and opening the frame line around its
// children.
#include <gtest/gtest.h>

#include "graphics/CDrawTools.h"
#include "graphics/CRegion.h"
#include "layout/CExpressView.h"
#include "views/CFrameInsert.h"
#include "views/CFramePane.h"
#include "views/DrawingFixtures.h"
#include "views/ViewFixtures.h"

namespace Dravon {
namespace {

// The side comes from the layout item's alignment: vertical first, then
// horizontal, else the top. Every insert is a target view.
TEST(CFrameInsert, TheSideFollowsTheItemsAlignment)
{
    struct Case {
        char const* layout;
        ESide side;
    };
    Case const cases[] = {
        {"CFrameInsert(width: 20, height: 12);", kSideTop},
        {"CFrameInsert(width: 20, height: 12, vertical: align_top, horizontal: align_right);", kSideTop},
        {"CFrameInsert(width: 20, height: 12, vertical: align_bottom);", kSideBottom},
        {"CFrameInsert(width: 20, height: 12, horizontal: align_left);", kSideLeft},
        {"CFrameInsert(width: 20, height: 12, horizontal: align_right, vertical: align_center);", kSideRight},
        {"CFrameInsert(width: 20, height: 12, horizontal: align_fill);", kSideTop},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.layout);
        test::Root root(CRectL(0, 0, 100, 100));
        auto* const insert = dynamic_cast<CFrameInsert*>(MakeLyxaPane(c.layout, root, nullptr));
        ASSERT_NE(insert, nullptr);
        EXPECT_EQ(insert->GetSide(), c.side);
        EXPECT_TRUE(insert->IsTargetView());
    }
    test::Root root;
    auto* const coded = new CFrameInsert(root, CRectL(0, 0, 20, 12), 0, 0, CObjID(), kSideRight);
    EXPECT_EQ(coded->GetSide(), kSideRight);
    EXPECT_TRUE(coded->IsTargetView());
}

// An insert raises its frame pane's band on its side to its own size, and
// never lowers it; other parents are left alone.
TEST(CFrameInsert, WidensItsFramePanesBand)
{
    struct Case {
        char const* name;
        CRectL inset;
        CRectL frame; // the insert's
        ESide side;
        CRectL widened;
    } const cases[] = {
        {"a 12 high insert on the top raises 4", CRectL(4, 4, 4, 4), CRectL(10, 0, 50, 12), kSideTop,
         CRectL(4, 12, 4, 4)},
        {"and leaves 20 alone", CRectL(4, 20, 4, 4), CRectL(10, 0, 50, 12), kSideTop, CRectL(4, 20, 4, 4)},
        {"the bottom by its height", CRectL(), CRectL(10, 40, 50, 49), kSideBottom, CRectL(0, 0, 0, 9)},
        {"the left by its width", CRectL(3, 3, 3, 3), CRectL(0, 5, 16, 30), kSideLeft, CRectL(16, 3, 3, 3)},
        {"the right by its width", CRectL(3, 3, 3, 3), CRectL(90, 5, 97, 30), kSideRight, CRectL(3, 3, 7, 3)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        test::Root root(CRectL(0, 0, 200, 100));
        auto* const frame = new CFramePane(root, CRectL(0, 0, 100, 50), c.inset, 0, 0, CObjID(), kFrameSolidDark);
        new CFrameInsert(*frame, c.frame, 0, 0, CObjID(), c.side);
        EXPECT_EQ(frame->GetInset(), c.widened);
    }

    // From a layout, the side from the alignment.
    test::Root root(CRectL(0, 0, 200, 100));
    auto* const framed = dynamic_cast<CFramePane*>(
        MakeLyxaPane("CFramePane(frame_style: kFrameSolidDark, frame_size: 4, width: 100, height: 60) { "
                     "CFrameInsert(width: 40, height: 14, vertical: align_top); }",
                     root, nullptr));
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->GetInset(), CRectL(4, 14, 4, 4));

    // A plain parent keeps its bounds and gets no inset.
    auto* const plain = new CPane(root, CRectL(0, 0, 50, 50), 0, 0, CObjID());
    auto* const insert = new CFrameInsert(*plain, CRectL(0, 0, 20, 12), 0, 0, CObjID(), kSideTop);
    EXPECT_EQ(insert->GetParent(), plain);
    CRectL bounds;
    plain->GetBounds(bounds);
    EXPECT_EQ(bounds, CRectL(0, 0, 50, 50));
}

// The rings are the visible children's pane rectangles grown by 2, within
// the insert; the insert's own part is the rest.
TEST(CFrameInsert, SplitsItselfIntoRingsAndTheRest)
{
    test::Root root(CRectL(0, 0, 200, 100));
    auto* const frame = new CFramePane(root, CRectL(10, 10, 110, 60), CRectL(), 0, 0, CObjID(), kFrameSolidDark);
    auto* const insert = new CFrameInsert(*frame, CRectL(20, 0, 80, 12), 0, 0, CObjID(), kSideTop);
    auto* const inside = new CPane(*insert, CRectL(10, 3, 30, 9), 0, 0, CObjID());
    auto* const atEdge = new CPane(*insert, CRectL(50, 1, 60, 11), 0, 0, CObjID());
    auto* const hidden = new CPane(*insert, CRectL(35, 3, 45, 9), 0, 0, CObjID());
    hidden->Hide();

    CRegion own;
    CRegion rings;
    insert->GetInsertRegions(own, rings);
    CRegion expected(CRectL(8, 1, 32, 11));
    CRegion::UnionF(expected, CRegion(CRectL(48, 0, 60, 12)), expected);
    EXPECT_TRUE(rings.Equals(expected)) << "the edge ring cut to the insert, none for the hidden child";
    CRegion rest(CRectL(0, 0, 60, 12));
    CRegion::DifferenceF(rest, expected, rest);
    EXPECT_TRUE(own.Equals(rest));

    atEdge->Hide();
    inside->Hide();
    insert->GetInsertRegions(own, rings);
    EXPECT_TRUE(rings.IsEmpty());
    EXPECT_TRUE(own.Equals(CRegion(CRectL(0, 0, 60, 12)))) << "no ring: the whole insert";
}

// The insert erases with what lies behind its frame pane, the origin made
// its own; without a grandparent, as a pane.
TEST(CFrameInsert, ErasesWithWhatLiesBehindItsFramePane)
{
    test::Root root(CRectL(0, 0, 200, 100));
    root.SetBackgroundColor(CBrush(CColor(0x123456), kDrawMode_Normal), true);
    auto* const frame = new CFramePane(root, CRectL(10, 20, 110, 60), CRectL(), 0, 0, CObjID(), kFrameSolidDark);
    frame->SetBackgroundColor(CBrush(CColor(0xABCDEF), kDrawMode_Normal), true);
    auto* const insert = new CFrameInsert(*frame, CRectL(30, 0, 80, 12), 0, 0, CObjID(), kSideTop);
    CPointL origin(0, 0);
    EXPECT_TRUE(insert->GetEraser(&origin).Equals(CBrush(CColor(0x123456), kDrawMode_Normal)));
    EXPECT_EQ(origin, CPointL(-40, -20));

    auto* const orphanParent = new CPane(root, CRectL(0, 0, 50, 50), 0, 0, CObjID());
    auto* const detached = new CFrameInsert(*orphanParent, CRectL(0, 0, 20, 10), 0, 0, CObjID(), kSideTop);
    CPointL paneOrigin(0, 0);
    CPointL asPane(0, 0);
    EXPECT_TRUE(detached->GetEraser(&paneOrigin).Equals(root.GetEraser(&asPane)));
}

// Drawn in a window: the frame line runs through the insert, and gives
// way two pixels around each visible child to what lies behind the frame
// pane.
TEST(CFrameInsertDrawing, OpensTheFrameLineAroundItsChildren)
{
    test::PaintLog log;
    for (bool const childShown : {true, false}) {
        SCOPED_TRACE(childShown ? "child shown" : "child hidden");
        test::SwatchRoot root(140, 80, log);
        // A one-pixel frame in a band of 12 at the top: spare 11, the line
        // 6 below the pane's top, at y 16 in the window.
        auto* const frame
            = new CFramePane(root, CRectL(10, 10, 130, 70), CRectL(), 0, 0, CObjID(), kFrameSolidDark);
        auto* const insert = new CFrameInsert(*frame, CRectL(20, 0, 100, 12), 0, 0, CObjID(), kSideTop);
        ASSERT_EQ(frame->GetInset(), CRectL(0, 12, 0, 0));
        auto* const child = new test::Swatch(*insert, CRectL(20, 2, 40, 10), 0xCC3344, log, "label");
        child->SetVisible(childShown);
        root.InvalidateView();
        root.Display();

        test::ArgbRaster const raster = root.Raster();
        std::uint32_t const line = raster.At(10, 40);
        std::uint32_t const behind = raster.At(5, 5);
        ASSERT_NE(line, behind);
        EXPECT_EQ(raster.At(20, 16), line) << "the line before the insert";
        EXPECT_EQ(raster.At(35, 16), line) << "the line in the insert";
        EXPECT_EQ(raster.At(35, 15), behind) << "above the line";
        // The child at x 50 .. 70 of the window, its ring two more around.
        EXPECT_EQ(raster.At(48, 16), childShown ? behind : line);
        EXPECT_EQ(raster.At(49, 16), childShown ? behind : line);
        EXPECT_EQ(raster.At(71, 16), childShown ? behind : line);
        EXPECT_EQ(raster.At(72, 16), line) << "past the ring";
        EXPECT_EQ(raster.At(60, 16), childShown ? 0xFFCC3344u : line) << "the child over its ring";
    }

    // An insert whose parent is the root shows the root's content in its
    // rings, as in the rest: nothing is left unpainted.
    class BlueRoot : public test::WindowRoot {
    public:
        BlueRoot() : WindowRoot(140, 80) {}
        void Draw(CViewState const& state) override
        {
            GetPort()->FillRegion(state.GetDrawArea(), CBrush(CColor(0x2040C0), kDrawMode_Normal));
        }
    } root;
    auto* const insert = new CFrameInsert(root, CRectL(20, 20, 100, 36), 0, 0, CObjID(), kSideTop);
    new test::Swatch(*insert, CRectL(20, 4, 40, 12), 0xCC3344, log, "label");
    root.InvalidateView();
    root.Display();
    test::ArgbRaster const raster = root.Raster();
    EXPECT_EQ(raster.At(38, 25), 0xFF2040C0u) << "the ring";
    EXPECT_EQ(raster.At(30, 25), 0xFF2040C0u) << "the rest";
    EXPECT_EQ(raster.At(45, 25), 0xFFCC3344u) << "the child";
}

} // namespace
} // namespace Dravon
