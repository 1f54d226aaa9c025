// Frame panes: the bands they keep around their interior and where the
// frame lies in them, the interiors by kind, redrawing on a new inset, the
// eraser of styles that fill, and the layout's measure.

#include "views/CFramePane.h"

#include <memory>

#include <gtest/gtest.h>

#include "graphics/CBrush.h"
#include "graphics/CRegion.h"
#include "layout/CExpressView.h"
#include "plat/testing/Theme.h"
#include "support/WindowRoot.h"

namespace Dravon {
namespace {

// The theme metric of the primary group's frame thickness.
constexpr unsigned int kPrimaryGroupMetric = 61;

class CFramePaneTest : public test::UITest {
protected:
    void SetUp() override
    {
        test::UITest::SetUp();
        // A primary group's frame 2 wide on every side; the solid styles
        // are 1 wide.
        plat::testing::SetThemeMetric(kPrimaryGroupMetric, 2);
        root = std::make_unique<test::WindowRoot>(200, 120);
    }
    void TearDown() override
    {
        root.reset();
        test::UITest::TearDown();
    }

    plat::testing::ScopedThemeMetrics metrics;
    std::unique_ptr<test::WindowRoot> root;
};

// A band is the wider of the inset and the frame; the frame is centred in
// the spare width, an odd pixel outside; the interior is always the bounds
// less the bands.
TEST_F(CFramePaneTest, CentresTheFrameInItsBands)
{
    ASSERT_EQ(CFrameGraphic::FrameSize(kFramePrimaryGroup), CRectL(2, 2, 2, 2));
    CRectL const bounds(0, 0, 100, 50);
    struct Case {
        char const* name;
        EFrameStyle style;
        CRectL inset;
        CRectL outer;
        CRectL inner;
        CRectL interior;
    } const cases[] = {
        {"no inset: the frame's own width", kFramePrimaryGroup, CRectL(), CRectL(0, 0, 100, 50), CRectL(2, 2, 98, 48),
         CRectL(2, 2, 98, 48)},
        {"an inset narrower than the frame", kFramePrimaryGroup, CRectL(1, 1, 1, 1), CRectL(0, 0, 100, 50),
         CRectL(2, 2, 98, 48), CRectL(2, 2, 98, 48)},
        {"a spare 5: 3 outside, 2 inside", kFramePrimaryGroup, CRectL(7, 7, 7, 7), CRectL(3, 3, 97, 47),
         CRectL(5, 5, 95, 45), CRectL(7, 7, 93, 43)},
        {"each side its own", kFrameSolidDark, CRectL(1, 2, 3, 4), CRectL(0, 1, 99, 48), CRectL(1, 2, 98, 47),
         CRectL(1, 2, 97, 46)},
        {"no frame", kFrameEmpty, CRectL(4, 0, 0, 0), CRectL(2, 0, 100, 50), CRectL(2, 0, 100, 50),
         CRectL(4, 0, 100, 50)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CRectL outer;
        CRectL inner;
        CRectL interior;
        CFramePane::CalcFrameRects(c.style, c.inset, bounds, outer, inner, interior);
        EXPECT_EQ(outer, c.outer);
        EXPECT_EQ(inner, c.inner);
        EXPECT_EQ(interior, c.interior);

        auto* const pane = new CFramePane(*root, bounds, c.inset, 0, 0, CObjID(), c.style);
        CRectL const delta = pane->GetInteriorDelta();
        EXPECT_EQ(CRectL(bounds.left + delta.left, bounds.top + delta.top, bounds.right - delta.right,
                         bounds.bottom - delta.bottom),
                  c.interior);
        EXPECT_NE(pane->GetState().Get() & CView::kStateTarget, 0u) << "always a target";
        delete pane;
    }
}

TEST_F(CFramePaneTest, AnswersTheInteriorAndEachBand)
{
    // Bands (4, 6, 4, 6).
    auto* const pane
        = new CFramePane(*root, CRectL(0, 0, 100, 50), CRectL(4, 6, 4, 6), 0, 0, CObjID(), kFrameSolidGray);
    struct Case {
        unsigned int kind;
        CRectL rect;
    } const cases[] = {
        {kInterior_FrameInterior, CRectL(4, 6, 96, 44)},      {kInterior_FrameInsertTop, CRectL(0, 0, 100, 6)},
        {kInterior_FrameInsertLeft, CRectL(0, 0, 4, 50)},     {kInterior_FrameInsertBottom, CRectL(0, 44, 100, 50)},
        {kInterior_FrameInsertRight, CRectL(96, 0, 100, 50)}, {5, CRectL(4, 6, 96, 44)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.kind);
        CRectL interior;
        pane->GetInterior(interior, c.kind);
        EXPECT_EQ(interior, c.rect);
    }
}

// A new inset redraws a visible pane only; a hidden one keeps the widths.
TEST_F(CFramePaneTest, ANewInsetRedrawsOnlyAVisiblePane)
{
    auto* const pane = new CFramePane(*root, CRectL(10, 10, 60, 40), CRectL(), 0, 0, CObjID(), kFramePrimaryGroup);
    auto const takeInvalid = [&] {
        CRegion invalid;
        root->GetContextInvalid(invalid);
        root->ValidateContext(invalid);
        return invalid.GetBounds();
    };
    takeInvalid();
    pane->SetInset(CRectL(5, 5, 5, 5));
    EXPECT_EQ(takeInvalid(), CRectL(10, 10, 60, 40));
    pane->Hide();
    takeInvalid();
    pane->SetInset(CRectL(8, 8, 8, 8));
    EXPECT_EQ(takeInvalid(), CRectL());
    EXPECT_EQ(pane->GetInset(), CRectL(8, 8, 8, 8));
}

// Styles with a fill brush erase with it from (0, 0); others as a pane.
TEST_F(CFramePaneTest, ErasesWithTheStylesFill)
{
    auto* const divider = new CFramePane(*root, CRectL(0, 0, 50, 50), CRectL(), 0, 0, CObjID(), kDividerLeftUIB);
    auto* const plain = new CFramePane(*root, CRectL(60, 0, 110, 50), CRectL(), 0, 0, CObjID(), kFrameSolidDark);
    CBrush fill(CColor(0), kDrawMode_Normal);
    ASSERT_TRUE(CFrameGraphic::FrameFillBrush(kDividerLeftUIB, fill));
    CPointL origin(9, 9);
    EXPECT_TRUE(divider->GetEraser(&origin).Equals(fill));
    EXPECT_EQ(origin, CPointL(0, 0));
    CPointL paneOrigin(9, 9);
    CPointL rootOrigin(9, 9);
    EXPECT_TRUE(plain->GetEraser(&paneOrigin).Equals(root->GetEraser(&rootOrigin)));
}

// A layout without a size takes the bands; the bands become the margins its
// children are placed within unless the layout gives margins.
TEST_F(CFramePaneTest, MeasuresItsBandsAndPlacesChildrenWithinThem)
{
    struct Case {
        char const* layout;
        CPointL size;
        CPointL child;
    } const cases[] = {
        {"CFramePane(frame_style: kFramePrimaryGroup, frame_size: 5) { "
         "CPane(view_id: 'Test/Child', width: 20, "
         "height: 10); }",
         CPointL(30, 20), CPointL(5, 5)},
        {"CFramePane(frame_style: kFramePrimaryGroup, frame_size: 1) { "
         "CPane(view_id: 'Test/Child', width: 20, "
         "height: 10); }",
         CPointL(24, 14), CPointL(2, 2)},
        {"CFramePane(frame_style: kFramePrimaryGroup, margin: 0) { "
         "CPane(view_id: 'Test/Child', width: 20, "
         "height: 10); }",
         CPointL(20, 10), CPointL(0, 0)},
        {"CFramePane(frame_style: kFrameSolidDark, frame_size_left: 6, "
         "margin_width: 1) { CPane(view_id: "
         "'Test/Child', width: 20, height: 10); }",
         CPointL(22, 12), CPointL(1, 1)},
        {"CFramePane(frame_style: kFrameSolidDark);", CPointL(2, 2), CPointL(-1, -1)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.layout);
        auto* const pane = dynamic_cast<CFramePane*>(MakeLyxaPane(c.layout, *root, nullptr));
        ASSERT_NE(pane, nullptr);
        CRectL frame;
        pane->GetEnclosureView(frame);
        EXPECT_EQ(CPointL(frame.Width(), frame.Height()), c.size);
        if (CPane* const child = pane->FindChildPane(CObjID("Test/Child"), true)) {
            child->GetEnclosureView(frame);
            EXPECT_EQ(CPointL(frame.left, frame.top), c.child);
        } else {
            EXPECT_EQ(c.child, CPointL(-1, -1));
        }
        delete pane;
    }
}

} // namespace
} // namespace Dravon
