// The zoom progress combo: its default size and layout global under both
// class-wide widths, where it puts its zoom panel and progress bar and how
// they follow a resize, and the background it fills.

#include "controls/CZoomProgressCombo.h"

#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "controls/BundleArtwork.h"
#include "controls/ButtonFixtures.h"
#include "controls/CScrollBar.h"
#include "controls/CSystemProgress.h"
#include "controls/CZoomPanel.h"
#include "graphics/CDrawTools.h"
#include "layout/CExpressView.h"
#include "views/ViewFixtures.h"

namespace Dravon {
namespace {

using test::CommandRoot;

// Puts the class-wide widths back as the process started with them.
struct DefaultWidths {
    ~DefaultWidths()
    {
        CZoomPanel::SetDefaultWidth(112);
        CZoomProgressCombo::SetDefaultWidth(120);
    }
};

using test::FrameOf;

class CZoomProgressComboTest : public test::UITest {
protected:
    void SetUp() override
    {
        test::UITest::SetUp();
        root = std::make_unique<CommandRoot>(400, 80);
    }
    void TearDown() override
    {
        root.reset();
        test::UITest::TearDown();
    }

    test::BundleArtwork artwork;
    std::unique_ptr<CommandRoot> root;
};

// With the start widths (112, 120): 233 x 18 outside the scroll gap and
// 232 x the scroll bar's thickness in it; layouts without a size take it.
// With the dialog layer's widths (30, 80) the global is 110.
TEST_F(CZoomProgressComboTest, SizesByBothDefaultWidths)
{
    DefaultWidths const restore;
    int const thickness = CScrollBar::DefaultThickness();
    EXPECT_EQ(CZoomProgressCombo::DefaultWidth(false), 233);
    EXPECT_EQ(CZoomProgressCombo::DefaultWidth(true), 232);
    EXPECT_EQ(CZoomProgressCombo::DefaultHeight(false), 18);
    EXPECT_EQ(CZoomProgressCombo::DefaultHeight(true), thickness);

    struct Case {
        char const* layout;
        int width;
        int height;
    } const cases[] = {
        {"CZoomProgressCombo();", 233, 18},
        {"CZoomProgressCombo(in_scroll_gap: true);", 232, thickness},
        {"CZoomProgressCombo(width: 300);", 300, 18},
        {"CZoomProgressCombo(height: 20, in_scroll_gap: true);", 232, 20},
        {"CZoomProgressCombo(width: kZoomCombo_DefaultWidth, height: 18);", 232, 18},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.layout);
        auto* const combo = dynamic_cast<CZoomProgressCombo*>(MakeLyxaPane(c.layout, *root, nullptr));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(FrameOf(*combo).Width(), c.width);
        EXPECT_EQ(FrameOf(*combo).Height(), c.height);
        EXPECT_EQ(combo->GetDefaultSize(), combo->GetMinSize());
        delete combo;
    }

    CZoomPanel::SetDefaultWidth(30);
    CZoomProgressCombo::SetDefaultWidth(80);
    EXPECT_EQ(CZoomProgressCombo::DefaultWidth(false), 111);
    CPane* const narrow =
        MakeLyxaPane("CZoomProgressCombo(width: kZoomCombo_DefaultWidth, height: 18);", *root, nullptr);
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(FrameOf(*narrow).Width(), 110);
    auto* const measured = dynamic_cast<CZoomProgressCombo*>(MakeLyxaPane("CZoomProgressCombo();", *root, nullptr));
    ASSERT_NE(measured, nullptr);
    EXPECT_EQ(FrameOf(*measured).Width(), 111);
    EXPECT_EQ(measured->GetMinSize(), CPointL(111, 18));
}

// The panel at its default width on the left, the bar one point right of
// it, two below the top, 13 high and one short of the right edge; as the
// combo widens only the bar grows, and the panel keeps to the left.
TEST_F(CZoomProgressComboTest, PlacesThePanelAndTheBar)
{
    for (bool const inScrollGap : {false, true}) {
        SCOPED_TRACE(inScrollGap);
        auto* const combo = new CZoomProgressCombo(*root, CRectL(10, 20, 300, 38), 0, 0, CObjID("Test/Combo"),
                                                   inScrollGap);
        EXPECT_TRUE(combo->IsTargetView());
        CZoomPanel* const panel = combo->GetZoomPanel();
        CSystemProgress* const bar = combo->GetProgressBar();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(bar, nullptr);
        int const zw = inScrollGap ? 112 : 113;
        EXPECT_EQ(FrameOf(*panel), CRectL(0, 0, zw, 18));
        EXPECT_EQ(panel->IsInScrollGap(), inScrollGap);
        EXPECT_EQ(panel->ID(), kZoomCombo_Zoom);
        EXPECT_EQ(FrameOf(*bar), CRectL(zw + 1, 2, 289, 15));
        EXPECT_EQ(bar->ID(), kZoomCombo_Progress);
        EXPECT_TRUE(bar->GetAutoHide());

        combo->ChangeEnclosureView(CRectL(0, 0, 40, 6));
        EXPECT_EQ(FrameOf(*panel), CRectL(0, 0, zw, 24)) << "the panel follows the height only";
        EXPECT_EQ(FrameOf(*bar), CRectL(zw + 1, 2, 329, 15)) << "the bar follows the width only";
        delete combo;
    }
}

// The background is the window face over the bounds; in the scroll gap the
// frame reaches one point further left and one further down, over the seam
// with the bar.
TEST_F(CZoomProgressComboTest, FillsItsFrameWithTheWindowFace)
{
    root->SetBackgroundColor(CBrush(CColor(0xFF0000), kDrawMode_Normal), true);
    auto* const outside = new CZoomProgressCombo(*root, CRectL(10, 10, 243, 28), 0, 0, CObjID(), false);
    auto* const inGap = new CZoomProgressCombo(*root, CRectL(10, 40, 242, 55), 0, 0, CObjID(), true);
    CRectL bounds;
    inGap->GetBounds(bounds);
    EXPECT_EQ(outside->GetComboFrame(), CRectL(0, 0, 233, 18));
    EXPECT_EQ(inGap->GetComboFrame(), CRectL(bounds.left - 1, bounds.top, bounds.right, bounds.bottom + 1));
    CPointL origin(3, 3);
    outside->GetEraser(&origin);
    EXPECT_EQ(origin, CPointL(0, 0));

    root->Display();
    test::ArgbRaster const raster = root->Raster();
    std::uint32_t const face = 0xFF000000u | (CDrawTools::Get(true)->Color_3DFace().Get() & 0xFFFFFF);
    // The seam between panel and bar, and the strip under the bar.
    EXPECT_EQ(raster.At(10 + 113, 12), face);
    EXPECT_EQ(raster.At(10 + 200, 10 + 16), face);
    EXPECT_EQ(raster.At(10 + 112, 42), face);
    EXPECT_EQ(raster.At(9, 12), 0xFFFF0000u) << "nothing left of the combo";
}

} // namespace
} // namespace Dravon
