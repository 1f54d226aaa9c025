// A print found by its picture moves out to its own plain margin's paper
// edge, where the margin comes within a few levels of the paper: also where
// the margin runs off the scan along a side.

#include "MarginSides.h"
#include "PaperLevel.h"
#include "ScanPlanes.h"
#include "crop/CropPrint.h"
#include "crop/RotatedFRectangle.h"
#include "support/DrawnScan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using CropPhotos::FPoint;
using CropPhotos::RotatedFRectangle;
using dravon_test::DrawnPhoto;
using dravon_test::DrawnScan;

RotatedFRectangle Box(double left, double top, double right, double bottom)
{
    return RotatedFRectangle {FPoint {left, top}, FPoint {right, top}, FPoint {right, bottom}, FPoint {left, bottom}};
}

TEST(MarginSides, AMarginRunningOffTheScanTakesThePrintToTheBorder)
{
    // A page at 100 dpi; a print pushed against an edge, its wide margin 4
    // levels off the paper running off the scan there. Where the margin
    // covers much of the paper along the scan's border (the left edge), the
    // paper's level there is drawn from the margin and the band reads
    // within the fit's error of it; the paper beside the print along the
    // same border still shows the margin's step. Where it covers little of
    // it (the right edge), the band's step shows as it is.
    struct Case {
        char const* name;
        double left, top, right, bottom; // the print as drawn, past the page
        std::uint8_t margin;
        RotatedFRectangle whole; // the print's part on the page
    } const cases[] = {
        {"against the left edge, darker", -20, 500, 520, 1070, 232, Box(0, 500, 520, 1070)},
        {"against the left edge, lighter", -20, 500, 520, 1070, 240, Box(0, 500, 520, 1070)},
        {"against the right edge, darker", 330, 30, 870, 600, 232, Box(330, 30, 849, 600)},
    };
    int const width = 850;
    int const height = 1100;
    double const dpi = 100.0;
    double const border = 76.0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnScan page(width, height, 5);
        page.SetPaper(236, 2);
        page.Add(DrawnPhoto {.centreX = (c.left + c.right) / 2.0, .centreY = (c.top + c.bottom) / 2.0,
                             .width = c.right - c.left, .height = c.bottom - c.top, .tone = 110, .content = true,
                             .border = border, .borderTone = c.margin});
        std::vector<std::uint8_t> const& grey = page.Grey();
        std::vector<std::uint8_t> smooth(grey.size());
        cropscan::Smooth(grey.data(), width, height, smooth.data());
        cropscan::PaperLevel const paper
            = cropscan::PaperLevel::Measure(smooth.data(), width, height, int(dpi / 3.0));
        // As the analysis looks for margins at this resolution.
        cropscan::MarginReach const reach {dpi, 2.0, 4.0, 0.3 * dpi, 3.0};
        // The picture, found on its own.
        RotatedFRectangle rect = Box(c.left + border, c.top + border, c.right - border, c.bottom - border);
        double step = 0.0;
        ASSERT_TRUE(cropscan::ExtendToMargin(cropscan::MarginPlanes {grey.data(), width, height, paper}, reach, rect,
                                             &step));
        EXPECT_LT(CornerError(rect, c.whole), 2.0);
        EXPECT_NEAR(step, double(c.margin) - 236.0, 1.5);
    }
}

} // namespace
