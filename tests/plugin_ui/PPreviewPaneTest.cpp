#include <gtest/gtest.h>

#include "core/CObjID.h"
#include "plugin_ui/PPreviewPane.h"
#include "plugin_ui/PPreviewScroller.h"
#include "views/CView.h"

namespace Project {
namespace {

class PPreviewPaneTest : public testing::Test {
protected:
    Dravon::CView root;
    PPreviewScroller* scroller = new PPreviewScroller(root, Dravon::CRectL(0, 0, 300, 200), Dravon::CObjID());
    PPreviewPane* pane = new PPreviewPane(*scroller, Dravon::CRectL(0, 0, 300, 200), Dravon::CObjID());
};

TEST_F(PPreviewPaneTest, ZoomStepsUpAndDownTheLadderWithinTheLimits)
{
    struct Case {
        double from;
        double up;
        double down;
    } const cases[] = {
        {1, 2, 0.5},
        {0.5, 1, 1.0 / 3},
        {1.0 / 3, 0.5, 0.25},
        {0.07, 0.125, 0.0625},
        // Between steps: the next step each way.
        {1.5, 2, 1},
        {12, 16, 10},
        // At the limits (0.0625 and 16) the zoom stays.
        {16, 16, 12},
        {0.0625, 0.125, 0.0625},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.from);
        pane->SetZoom(c.from);
        pane->IncZoom();
        EXPECT_DOUBLE_EQ(pane->GetZoom(), c.up);
        pane->SetZoom(c.from);
        pane->DecZoom();
        EXPECT_DOUBLE_EQ(pane->GetZoom(), c.down);
    }
    pane->SetZoom(100);
    EXPECT_EQ(pane->GetZoom(), 16);
    pane->SetZoom(0);
    EXPECT_EQ(pane->GetZoom(), 0.0625);
}

TEST_F(PPreviewPaneTest, FittingSnapsDownToAStep)
{
    struct Case {
        Dravon::CPointL image;
        double zoom;
    } const cases[] = {
        // 300 × 200 into 300 × 200: 1.
        {{300, 200}, 1},
        // 0.75 snaps down to 0.5.
        {{400, 100}, 0.5},
        // 20 is more than 12: 12, never 16.
        {{15, 10}, 12},
        // 0.04 lies under the minimum: kept within it.
        {{7500, 10}, 0.0625},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.zoom);
        pane->SetImageSize(c.image);
        pane->SetZoom(3);
        pane->ScaleToFitInView(true);
        EXPECT_DOUBLE_EQ(pane->GetZoom(), c.zoom);
    }
    pane->SetActualPixels();
    EXPECT_EQ(pane->GetZoom(), 1);
    EXPECT_EQ(pane->GetPreviewScroller(), scroller);
}

} // namespace
} // namespace Project
