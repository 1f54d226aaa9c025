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

#include <algorithm>
#include <cmath>
#include <cstddef>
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

// The paper's level over a drawn page, measured as the analysis measures it.
cropscan::PaperLevel PaperOf(std::vector<std::uint8_t> const& grey, int width, int height, double dpi)
{
    std::vector<std::uint8_t> smooth(grey.size());
    cropscan::Smooth(grey.data(), width, height, smooth.data());
    return cropscan::PaperLevel::Measure(smooth.data(), width, height, int(dpi / 3.0));
}

// A dark print with a picture, drawn over the upright box.
DrawnPhoto DarkPrintOver(RotatedFRectangle const& box)
{
    return DrawnPhoto {.centreX = (box.p0.x + box.p2.x) / 2.0, .centreY = (box.p0.y + box.p2.y) / 2.0,
                       .width = box.p2.x - box.p0.x, .height = box.p2.y - box.p0.y, .tone = 90, .content = true};
}

// A sample moved by some levels, as the scanner's light or lamp moves it.
void Shift(std::uint8_t& sample, double by)
{
    sample = std::uint8_t(std::clamp(std::lround(sample + by), 0l, 255l));
}

TEST(MarginSides, AMarginRunningOffTheScanTakesThePrintToTheBorder)
{
    // A page at 100 dpi; a print pushed against an edge, its wide margin 4
    // levels off the paper running off the scan there. Where the margin
    // covers much of the paper along the scan's border (the left edge), the
    // paper's level there is drawn from the margin and the band reads
    // within the fit's error of it; the paper beside the print along the
    // same border still shows the margin's step. Where it covers little of
    // it (the right edge), the band's step shows as it is. Pushed farther,
    // the picture itself runs off the scan, or ends within the blur of its
    // border: no band shows along that side at all.
    struct Case {
        char const* name;
        double left, top, right, bottom; // the print as drawn, past the page
        std::uint8_t margin;
        RotatedFRectangle whole; // the print's part on the page
    } const cases[] = {
        {"against the left edge, darker", -20, 500, 520, 1070, 232, Box(0, 500, 520, 1070)},
        {"against the left edge, lighter", -20, 500, 520, 1070, 240, Box(0, 500, 520, 1070)},
        {"against the right edge, darker", 330, 30, 870, 600, 232, Box(330, 30, 849, 600)},
        {"its picture off the left edge, darker", -120, 500, 420, 1070, 232, Box(0, 500, 420, 1070)},
        {"its picture off the bottom edge, lighter", 300, 650, 740, 1200, 240, Box(300, 650, 740, 1099)},
        {"its picture just short of the left edge", -74, 500, 466, 1070, 232, Box(0, 500, 466, 1070)},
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
        cropscan::PaperLevel const paper = PaperOf(grey, width, height, dpi);
        // As the analysis looks for margins at this resolution.
        cropscan::MarginReach const reach {dpi, 2.0, 4.0, 0.3 * dpi, 3.0};
        // The picture, found on its own: its part on the page.
        RotatedFRectangle rect = Box(std::max(0.0, c.left + border), std::max(0.0, c.top + border),
                                     std::min(width - 1.0, c.right - border), std::min(height - 1.0, c.bottom - border));
        double step = 0.0;
        ASSERT_TRUE(cropscan::ExtendToMargin(cropscan::MarginPlanes {grey.data(), width, height, paper}, reach, rect,
                                             &step));
        EXPECT_LT(CornerError(rect, c.whole), 2.0);
        EXPECT_NEAR(step, double(c.margin) - 236.0, 1.5);
    }
}

TEST(MarginSides, AFrameOutlinedByTheLampOnAnUnevenLidIsFoundWhole)
{
    // A page at 100 dpi; an instant print, its frame 20 samples wide at
    // three sides and 80 at the bottom, 5 levels lighter than the lid
    // beside it. The scanner's lamp draws a thin shadow just outside two of
    // its sides and a light line just inside the other two, which a step to
    // the paper must see past. The lid may grow darker across the print
    // under a frame of one tone, and the lamp's light fall off across both,
    // so that neither the frame's steps off the lid nor its tone on the
    // scan are quite the same at its two sides. Found by its picture, or
    // with some sides already on the frame's edge. A print packed against
    // another shows no paper past the lamp's line on that side, only a
    // strip too narrow to tell from the line's blur: there the lamp's line
    // ends the frame, and so it does along both sides of a print packed
    // against neighbours beside it and above it. A print lit unevenly, its
    // frame a few levels nearer the lid at the top than at the bottom, is
    // one frame all the same. A print laid near the scan's left edge on a
    // lid growing darker, found with its top and left sides already on the
    // frame's edge: the left, near the scan's edge, steps off the lid by a
    // few levels less than the sides inside the frame, yet the frame is one
    // tone all round, no picture blurred into it. Laid near the scan's right
    // edge on a lid growing lighter towards it, no lamp's line drawn, a
    // frame 7 levels off the lid steps off it along the right by less than
    // the least step, the paper past it all the same: the other three sides
    // show the frame plainly, and the right ends at its edge too. A
    // compressed scan rings about the picture's edge: beside a print packed
    // against a neighbour past its lit line, the frame's first lines past
    // the picture's blur swing lighter and darker, the darker one as ragged
    // as the picture, yet the lamp's line past them ends the frame.
    struct Case {
        char const* name;
        bool shadowRightBottom; // else left and top
        double fall;            // the lid's change, in levels, left to right across the print
        double light;           // the light's change across the print, on lid and print alike
        bool onFrame;           // the top and left sides start on the frame's edge
        double neighbour;       // the gap to a dark print beside the right side, none if 0
        double printLight;      // the light's change on the print alone, in levels, top to bottom
        double above = 0.0;     // the gap to a dark print above the top side, none if 0
        double edge = 200.0;    // the gap from the scan's left edge to the frame
        bool ringing = false;   // the frame's first lines beside the picture's right side ring
        bool lamp = true;       // the lamp's lines drawn
        int lighter = 5;        // the frame's tone off the lid, in levels
    } const cases[] = {
        {"shadow right and bottom", true, 0.0, 0.0, false, 0.0, 0.0},
        {"shadow left and top", false, 0.0, 0.0, false, 0.0, 0.0},
        {"on a lid growing darker, lit less", true, -3.5, -3.0, false, 0.0, 0.0},
        {"with two sides on the frame", true, 0.0, 0.0, true, 0.0, 0.0},
        {"a neighbour past the shadow", true, 0.0, 0.0, false, 4.0, 0.0},
        {"a neighbour past the lit line", false, 0.0, 0.0, false, 2.0, 0.0},
        {"lit unevenly", true, 0.0, 0.0, false, 0.0, 2.5},
        {"neighbours past the shadow and the lit line", true, 0.0, 0.0, false, 4.0, 0.0, 2.0},
        {"near the scan's edge with two sides on the frame, on a lid growing darker", true, -3.5, 0.0, true, 0.0, 0.0,
         0.0, 60.0},
        {"a neighbour past the lit line, ringing about the picture's edge", false, 0.0, 0.0, false, 2.0, 0.0, 0.0,
         200.0, true},
        {"near the scan's right edge on a lid growing lighter, the frame's step there under the least, no lamp's line",
         true, 4.5, 0.0, false, 0.0, 0.0, 0.0, 550.0, false, false, 7},
    };
    int const width = 850;
    int const height = 1100;
    double const dpi = 100.0;
    double const top = 150, bottom = 430;
    double const frame = 20, frameBottom = 80;
    std::uint8_t const lid = 226;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        double const left = c.edge, right = left + 240;
        DrawnScan page(width, height, 7);
        page.SetPaper(lid, 2);
        page.Add(DrawnPhoto {.centreX = (left + right) / 2.0, .centreY = (top + bottom) / 2.0,
                             .width = right - left, .height = bottom - top, .tone = 110, .content = true,
                             .border = frame, .borderTone = std::uint8_t(lid + c.lighter),
                             .borderBottom = frameBottom});
        if (c.neighbour > 0.0)
            page.Add(DrawnPhoto {.centreX = right + c.neighbour + 150.0, .centreY = (top + bottom) / 2.0,
                                 .width = 300.0, .height = bottom - top + 40.0, .tone = 90, .content = true});
        if (c.above > 0.0)
            page.Add(DrawnPhoto {.centreX = (left + right) / 2.0, .centreY = top - c.above - 60.0,
                                 .width = right - left, .height = 120.0, .tone = 90, .content = true});
        std::vector<std::uint8_t> grey = page.Grey();
        auto at = [&](int x, int y) -> std::uint8_t& { return grey[std::size_t(y) * width + x]; };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                bool const lidHere = x < left || x >= right || y < top || y >= bottom;
                Shift(at(x, y), ((lidHere ? c.fall : 0.0) + c.light) * (x - left) / (right - left)
                                    + (lidHere ? 0.0 : c.printLight * ((y - top) / (bottom - top) - 0.5)));
            }
        // Past the picture's right side and its blur, a line 2 levels
        // lighter than the frame, then one 3 levels darker whose samples
        // swing 6 levels either way along it.
        if (c.ringing)
            for (int y = int(top + frame); y < int(bottom - frameBottom); ++y) {
                Shift(at(int(right - frame) + 2, y), 2.0);
                Shift(at(int(right - frame) + 3, y), y % 2 == 0 ? -9.0 : 3.0);
            }
        // The lamp's lines, two samples wide: a shadow 20 levels deep just
        // outside two sides, a light line 15 levels bright just inside the
        // other two.
        for (int d = 0; d < (c.lamp ? 2 : 0); ++d) {
            int const outside = d, inside = -1 - d;
            for (int y = int(top); y < int(bottom); ++y) {
                Shift(at(int(c.shadowRightBottom ? right + outside : left - 1 - outside), y), -20.0);
                Shift(at(int(c.shadowRightBottom ? left - inside - 1 : right + inside), y), 15.0);
            }
            for (int x = int(left); x < int(right); ++x) {
                Shift(at(x, int(c.shadowRightBottom ? bottom + outside : top - 1 - outside)), -20.0);
                Shift(at(x, int(c.shadowRightBottom ? top - inside - 1 : bottom + inside)), 15.0);
            }
        }
        cropscan::PaperLevel const paper = PaperOf(grey, width, height, dpi);
        cropscan::MarginReach const reach {dpi, 2.0, 4.0, 0.3 * dpi, 3.0};
        RotatedFRectangle rect = c.onFrame ? Box(left, top, right - frame, bottom - frameBottom)
                                           : Box(left + frame, top + frame, right - frame, bottom - frameBottom);
        double step = 0.0;
        ASSERT_TRUE(cropscan::ExtendToMargin(cropscan::MarginPlanes {grey.data(), width, height, paper}, reach, rect,
                                             &step));
        EXPECT_LT(CornerError(rect, Box(left, top, right, bottom)), 2.0);
        EXPECT_GT(step, 3.0);
    }
}

TEST(MarginSides, APrintOnItsOwnEdgesKeepsOffANeighboursLampLine)
{
    // A page at 100 dpi whose light falls off 12 levels from the top of a
    // print to its bottom, on lid and prints alike. The print, found on its
    // own edges already, has a plain margin 4 levels lighter than the lid
    // along three sides, its picture running out to the fourth, the right.
    // Past that side, across a gap of lid, lies a neighbour whose frame is
    // the lid's own tone. The scanner's lamp draws a shadow just outside
    // the print's right side and a light line just inside the neighbour's
    // edge facing it. The print's margin reads at tones from the top's to
    // the bottom's, the lid between them; the shadow at the side is the
    // print's own edge, the light line past it the neighbour's, and the
    // print keeps its own edges.
    struct Case {
        char const* name;
        double gap; // between the print's right side and the neighbour
    } const cases[] = {
        {"across a narrow gap", 12.0},
        {"across a wide gap", 18.0},
    };
    int const width = 850;
    int const height = 1100;
    double const dpi = 100.0;
    double const left = 200, top = 150, right = 440, bottom = 430;
    std::uint8_t const lid = 226;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnScan page(width, height, 9);
        page.SetPaper(lid, 2);
        page.Add(DrawnPhoto {.centreX = (left + right) / 2.0, .centreY = (top + bottom) / 2.0,
                             .width = right - left, .height = bottom - top, .tone = 110, .content = true,
                             .border = 20.0, .borderTone = std::uint8_t(lid + 4)});
        page.Add(DrawnPhoto {.centreX = right - 20.0, .centreY = (top + bottom) / 2.0, .width = 40.0,
                             .height = bottom - top, .tone = 240, .contrast = 0.3, .texture = true});
        double const neighbour = right + c.gap;
        page.Add(DrawnPhoto {.centreX = neighbour + 150.0, .centreY = (top + bottom) / 2.0, .width = 300.0,
                             .height = bottom - top + 40.0, .tone = 90, .content = true, .border = 30.0,
                             .borderTone = lid});
        std::vector<std::uint8_t> grey = page.Grey();
        auto at = [&](int x, int y) -> std::uint8_t& { return grey[std::size_t(y) * width + x]; };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                Shift(at(x, y), -12.0 * (y - top) / (bottom - top));
        for (int y = int(top) - 20; y < int(bottom) + 20; ++y)
            for (int d = 0; d < 2; ++d) {
                if (y >= int(top) && y < int(bottom))
                    Shift(at(int(right) + d, y), -20.0);
                Shift(at(int(neighbour) + d, y), 15.0);
            }
        cropscan::PaperLevel const paper = PaperOf(grey, width, height, dpi);
        cropscan::MarginReach const reach {dpi, 2.0, 4.0, 0.3 * dpi, 3.0};
        RotatedFRectangle rect = Box(left, top, right, bottom);
        cropscan::ExtendToMargin(cropscan::MarginPlanes {grey.data(), width, height, paper}, reach, rect);
        EXPECT_LT(CornerError(rect, Box(left, top, right, bottom)), 2.0);
    }
}

TEST(MarginSides, AMarginEndsShortOfANeighbourTooNearForPaperToShow)
{
    // A page at 100 dpi; a print with a plain margin 20 samples wide, 14
    // levels lighter than the lid, found by its picture. A dark print lies
    // a few samples past one side: the gap holds too few lines of lid for
    // the margin's step to the paper, and no lamp's line ends the margin on
    // its own. Told where the other prints lie, the margin there ends where
    // its band falls to the lid short of the neighbour; where the gap is a
    // sample wide, blurred into the neighbour, as wide as the margin across
    // from it.
    struct Case {
        char const* name;
        bool above; // the neighbour lies above the top side, else left of the left side
        double gap; // between the print and the neighbour
    } const cases[] = {
        {"a neighbour above, three samples off", true, 3.0},
        {"a neighbour to the left, three samples off", false, 3.0},
        {"a neighbour above, a sample off", true, 1.0},
    };
    int const width = 850;
    int const height = 1100;
    double const dpi = 100.0;
    double const left = 300, top = 300, right = 540, bottom = 580;
    double const margin = 20.0;
    std::uint8_t const lid = 220;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnScan page(width, height, 11);
        page.SetPaper(lid, 2);
        page.Add(DrawnPhoto {.centreX = (left + right) / 2.0, .centreY = (top + bottom) / 2.0,
                             .width = right - left, .height = bottom - top, .tone = 110, .content = true,
                             .border = margin, .borderTone = std::uint8_t(lid + 14)});
        RotatedFRectangle const neighbour = c.above ? Box(left - 40.0, top - c.gap - 200.0, right + 40.0, top - c.gap)
                                                    : Box(left - c.gap - 200.0, top - 40.0, left - c.gap, bottom + 40.0);
        page.Add(DarkPrintOver(neighbour));
        std::vector<std::uint8_t> const& grey = page.Grey();
        cropscan::PaperLevel const paper = PaperOf(grey, width, height, dpi);
        cropscan::MarginReach const reach {dpi, 2.0, 4.0, 0.3 * dpi, 3.0};
        RotatedFRectangle rect = Box(left + margin, top + margin, right - margin, bottom - margin);
        ASSERT_TRUE(cropscan::ExtendToMargin(cropscan::MarginPlanes {grey.data(), width, height, paper}, reach, rect,
                                             nullptr, {neighbour}));
        EXPECT_LT(CornerError(rect, Box(left, top, right, bottom)), 2.0);
    }
}

TEST(MarginSides, APackedFrameMeetingANeighbourEndsAtTheLampsLineInTheGap)
{
    // A page at 100 dpi; an instant print whose frame, 10 samples wide and
    // 60 along the bottom, stands 8 levels off the lid, packed among four
    // dark prints, 2 samples off its top and sides and 4 off its bottom. The
    // scanner's lamp lights a line just inside its top and side edges and
    // draws a shadow just outside its bottom one. It was found on its own
    // edges but along the bottom, where the picture ended it: no side has
    // paper enough past it for the frame's step to show, but the lamp's line
    // runs along three of them, and along the bottom the frame runs out to
    // the shadow in the gap. Told where the other prints lie, the print
    // moves onto the frame's edge there.
    struct Case {
        char const* name;
        int frame; // the frame's tone off the lid
    } const cases[] = {
        {"a frame lighter than the lid", 8},
        {"a frame darker than the lid", -8},
    };
    int const width = 850;
    int const height = 1100;
    double const dpi = 100.0;
    double const left = 300, top = 300, right = 540, bottom = 620, frame = 10, frameBottom = 60, gap = 2;
    double const gapBelow = 4;
    std::uint8_t const lid = 220;
    std::vector<RotatedFRectangle> const others {
        Box(left - 40.0, top - gap - 200.0, right + 40.0, top - gap),
        Box(left - 40.0, bottom + gapBelow, right + 40.0, bottom + gapBelow + 200.0),
        Box(left - gap - 200.0, top, left - gap, bottom),
        Box(right + gap, top, right + gap + 200.0, bottom),
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnScan page(width, height, 13);
        page.SetPaper(lid, 2);
        page.Add(DrawnPhoto {.centreX = (left + right) / 2.0, .centreY = (top + bottom) / 2.0,
                             .width = right - left, .height = bottom - top, .tone = 110, .content = true,
                             .border = frame, .borderTone = std::uint8_t(lid + c.frame),
                             .borderBottom = frameBottom});
        for (RotatedFRectangle const& other : others)
            page.Add(DrawnPhoto {.centreX = (other.p0.x + other.p2.x) / 2.0,
                                 .centreY = (other.p0.y + other.p2.y) / 2.0, .width = other.p2.x - other.p0.x,
                                 .height = other.p2.y - other.p0.y, .tone = 90, .content = true});
        std::vector<std::uint8_t> grey = page.Grey();
        auto at = [&](int x, int y) -> std::uint8_t& { return grey[std::size_t(y) * width + x]; };
        for (int d = 1; d <= 2; ++d) {
            for (int x = int(left); x <= int(right); ++x) {
                Shift(at(x, int(top) + d), 15.0);
                Shift(at(x, int(bottom) + d - 1), -20.0);
            }
            for (int y = int(top); y <= int(bottom); ++y) {
                Shift(at(int(left) + d, y), 15.0);
                Shift(at(int(right) - d, y), 15.0);
            }
        }
        cropscan::PaperLevel const paper = PaperOf(grey, width, height, dpi);
        cropscan::MarginReach const reach {dpi, 2.0, 4.0, 0.3 * dpi, 3.0};
        RotatedFRectangle rect = Box(left, top, right, bottom - frameBottom);
        ASSERT_TRUE(cropscan::ExtendToMargin(cropscan::MarginPlanes {grey.data(), width, height, paper}, reach, rect,
                                             nullptr, others));
        EXPECT_LT(CornerError(rect, Box(left, top, right, bottom)), 2.0);
    }
}

TEST(MarginSides, AMarginAlongOneSideAloneEndsAtANeighbourPackedClose)
{
    // A page at 100 dpi; a print in its top-left corner whose picture runs
    // out to its own edges but along its right side, where a plain white
    // margin 16 samples wide lies, 24 levels lighter than the lid. A dark
    // print lies a couple of samples past the margin: no paper shows there
    // for the margin's step. Found by its picture, a few samples of lid
    // past its top, left and bottom (the scan's border beyond the first
    // two), the print's right side goes out to where the band falls to the
    // lid short of the neighbour; the others stay.
    struct Case {
        char const* name;
        double gap; // between the margin's edge and the neighbour
    } const cases[] = {
        {"two samples off", 2.0},
        {"three samples off", 3.0},
    };
    int const width = 850;
    int const height = 500;
    double const dpi = 100.0;
    double const left = 8, top = 8, right = 300, bottom = 420;
    double const margin = 16.0;
    std::uint8_t const lid = 220;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnScan page(width, height, 13);
        page.SetPaper(lid, 2);
        page.Add(DrawnPhoto {.centreX = (left + right - margin) / 2.0, .centreY = (top + bottom) / 2.0,
                             .width = right - margin - left, .height = bottom - top, .tone = 110, .content = true});
        page.Add(DrawnPhoto {.centreX = right - margin / 2.0, .centreY = (top + bottom) / 2.0, .width = margin,
                             .height = bottom - top, .tone = std::uint8_t(lid + 24)});
        RotatedFRectangle const neighbour = Box(right + c.gap, top - 4.0, right + c.gap + 300.0, bottom + 40.0);
        page.Add(DarkPrintOver(neighbour));
        // The picture busy up to its edges, in blocks of three samples.
        std::vector<std::uint8_t> grey = page.Grey();
        for (int y = int(top) + 1; y < int(bottom); ++y)
            for (int x = int(left) + 1; x < int(right - margin); ++x)
                Shift(grey[std::size_t(y) * width + x], (x / 3 + y / 3) % 2 == 0 ? 25.0 : -25.0);
        cropscan::PaperLevel const paper = PaperOf(grey, width, height, dpi);
        cropscan::MarginReach const reach {dpi, 2.0, 4.0, 0.3 * dpi, 3.0};
        RotatedFRectangle rect = Box(left, top, right - margin, bottom);
        ASSERT_TRUE(cropscan::ExtendToMargin(cropscan::MarginPlanes {grey.data(), width, height, paper}, reach, rect,
                                             nullptr, {neighbour}));
        EXPECT_LT(CornerError(rect, Box(left, top, right, bottom)), 2.0);
    }
}

TEST(MarginSides, TheChannelTheMarginStandsFarthestOffTheLidInDecides)
{
    // A page at 100 dpi in two channels: a print with a plain margin 12
    // levels lighter than the lid in one, 5 in the other. In the second, a
    // neighbour's frame of the margin's tone there lies against the print's
    // right side, 6 samples wide, the lid past it: that channel alone reads
    // the margin's edge out past the frame. The first shows the margin's
    // edge where the print's lies, whether the print was found by its
    // picture or on its own edges already, and the print ends there.
    int const width = 850;
    int const height = 1100;
    double const dpi = 100.0;
    double const left = 200, top = 150, right = 440, bottom = 430, border = 20;
    std::uint8_t const lid = 226;
    struct Case {
        char const* name;
        RotatedFRectangle found;
        bool moves;
    } const cases[] = {
        {"found by its picture", Box(left + border, top + border, right - border, bottom - border), true},
        {"found on its own edges", Box(left, top, right, bottom), false},
    };
    std::vector<std::vector<std::uint8_t>> greys;
    std::vector<cropscan::PaperLevel> papers;
    for (int margin : {12, 5}) {
        DrawnScan page(width, height, 11);
        page.SetPaper(lid, 2);
        page.Add(DrawnPhoto {.centreX = (left + right) / 2.0, .centreY = (top + bottom) / 2.0,
                             .width = right - left, .height = bottom - top, .tone = 110, .content = true,
                             .border = border, .borderTone = std::uint8_t(lid + margin)});
        std::vector<std::uint8_t> grey = page.Grey();
        if (margin == 5)
            for (int y = int(top); y < int(bottom); ++y)
                for (int x = int(right) + 1; x <= int(right) + 6; ++x)
                    Shift(grey[std::size_t(y) * width + x], margin);
        papers.push_back(PaperOf(grey, width, height, dpi));
        greys.push_back(std::move(grey));
    }
    std::vector<cropscan::MarginPlanes> channels;
    for (std::size_t c = 0; c < greys.size(); ++c)
        channels.push_back(cropscan::MarginPlanes {greys[c].data(), width, height, papers[c]});
    cropscan::MarginReach const reach {dpi, 2.0, 4.0, 0.3 * dpi, 3.0};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        RotatedFRectangle rect = c.found;
        EXPECT_EQ(cropscan::ExtendToMarginOfChannels(channels, reach, rect), c.moves);
        EXPECT_LT(CornerError(rect, Box(left, top, right, bottom)), 1.5);
    }
}

} // namespace
