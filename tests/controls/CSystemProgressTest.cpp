// The native progress bar: its indicator made on the first drawing or
// show, its value and indeterminate state, showing and hiding, its place,
// its sizes and its drawing.
#include <memory>

#include <gtest/gtest.h>

#include "controls/ButtonFixtures.h"
#include "controls/CSystemProgress.h"
#include "controls/STRAVELLCocoaProgressBar.h"
#include "graphics/CDrawTools.h"
#include "layout/CExpressView.h"
#include "views/CViewState.h"

namespace Dravon {
namespace {

using test::CommandRoot;

class CSystemProgressTest : public test::UITest {};

// A value below 0 makes the indicator indeterminate; 0.5 sets it to 50.
// Hiding a bar never drawn does nothing; showing it makes the indicator.
TEST_F(CSystemProgressTest, TheIndicatorShowsTheProgressTimesAHundred)
{
    CommandRoot root(300, 100);
    auto* const bar = new CSystemProgress(root, CRectL(20, 30, 220, 43), 0, 0, CObjID(), false);
    EXPECT_EQ(bar->GetIndicator(), nullptr);
    bar->Hide();
    EXPECT_EQ(bar->GetIndicator(), nullptr) << "hiding one never drawn does nothing";
    bar->Show();
    STRAVELLCocoaProgressBar* const indicator = bar->GetIndicator();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->GetDravonProgress(), bar);
    EXPECT_EQ(indicator->frame(), (plat::ui::Rect {{20, 30}, 200, 13}));
    EXPECT_TRUE(indicator->wantsLayer());
    EXPECT_TRUE(indicator->isAnimating());
    EXPECT_FALSE(indicator->isHidden());

    struct Step {
        double progress;
        bool indeterminate;
        double value;
    };
    for (Step const step : {Step {0.5, false, 50}, Step {-1, true, 0}, Step {1, false, 100}, Step {0.25, false, 25}}) {
        SCOPED_TRACE(step.progress);
        bar->SetProgress(step.progress);
        bar->DrawProgress(CViewState());
        EXPECT_EQ(indicator->isIndeterminate(), step.indeterminate);
        EXPECT_EQ(indicator->doubleValue(), step.value);
    }

    bar->Hide();
    EXPECT_TRUE(indicator->isHidden());
    EXPECT_FALSE(indicator->isAnimating());
    bar->Show();
    EXPECT_FALSE(indicator->isHidden());

    // The indicator follows the pane, and leaves the window with it.
    bar->ChangeEnclosureView(CRectL(10, 5, 10, 5));
    EXPECT_EQ(indicator->frame(), (plat::ui::Rect {{30, 35}, 200, 13}));
    std::size_t const controls = root.GetOSWindow()->controls().size();
    delete bar;
    EXPECT_EQ(root.GetOSWindow()->controls().size(), controls - 1);
}

// 16 x 13 at least, 100 x 13 by default, and from a layout that gives no
// size; outside a window there is no indicator.
TEST_F(CSystemProgressTest, ABarIsAHundredByThirteen)
{
    CommandRoot root(300, 100);
    CPane* const holder = MakeLyxaPane("CPane(placement: place_column) { CSystemProgress(); }", root, nullptr);
    ASSERT_TRUE(holder && holder->ChildCount() == 1);
    auto* const bar = dynamic_cast<CSystemProgress*>(holder->GetChild(0));
    ASSERT_NE(bar, nullptr);
    CRectL frame;
    bar->GetEnclosureView(frame);
    EXPECT_EQ(CPointL(frame.Width(), frame.Height()), CPointL(100, 13));
    EXPECT_EQ(bar->GetMinSize(), CPointL(16, 13));
    EXPECT_EQ(bar->GetDefaultSize(), CPointL(100, 13));

    CView outside(nullptr, nullptr, CRectL(0, 0, 100, 100), 0, 0, 0, 0, CObjID());
    auto* const alone = new CSystemProgress(outside, CRectL(0, 0, 100, 13), 0, 0, CObjID(), false);
    alone->Show();
    alone->SetProgress(0.5);
    EXPECT_EQ(alone->GetIndicator(), nullptr);
}

// The bar: the done part in the selection colour up to the value, the rest
// in the content colour, both 8 pixels high across the middle, the eraser
// around them.
TEST_F(CSystemProgressTest, TheBarIsDrawnInTheThemesColours)
{
    CommandRoot root(300, 100);
    auto* const bar = new CSystemProgress(root, CRectL(20, 30, 220, 43), 0, 0, CObjID(), false);
    bar->SetProgress(0.5);
    root.InvalidateAll();
    root.Display();
    test::ArgbRaster const raster = root.Raster();
    CDrawTools& tools = *CDrawTools::Get(true);
    auto const opaque = [](CColor const& c) { return 0xFF000000u | (c.Get() & 0xFFFFFF); };
    // The middle row is 30 + 6; the bar runs from 21 to 219, its value
    // reaching 21 + 99.
    EXPECT_EQ(raster.At(40, 36), opaque(tools.Color_3DSelect()));
    EXPECT_EQ(raster.At(110, 36), opaque(tools.Color_3DSelect()));
    EXPECT_EQ(raster.At(130, 36), opaque(tools.Color_3DContent()));
    EXPECT_EQ(raster.At(200, 36), opaque(tools.Color_3DContent()));
    EXPECT_EQ(raster.At(110, 31), raster.At(5, 5)) << "above the bar: the eraser";
}

} // namespace
} // namespace Dravon
