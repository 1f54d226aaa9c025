// The paper's level as cropscan measures it from a page: a smooth surface
// through the paper's blocks that the scanner's fall-off bends and prints of
// a tone near the paper's, in the middle of the page or along its edges, do
// not pull.

#include "PaperLevel.h"
#include "ScanPlanes.h"
#include "support/DrawnScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using dravon_test::DrawnPhoto;
using dravon_test::DrawnScan;

TEST(PaperLevel, FollowsTheLightsFallOffAndNotTheFadedPrints)
{
    struct Case {
        char const* name;
        double falloff;
        std::uint8_t tone; // of the large print in the middle
        double contrast;
    } const cases[] = {
        {"even light, a dark print", 0.0, 90, 1.0},
        {"light falling off, a dark print", 10.0, 90, 1.0},
        {"light falling off, a faded print near the paper's tone", 10.0, 230, 0.3},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnScan page(1240, 1754, 9);
        page.SetPaper(240, 3);
        page.SetFalloff(c.falloff);
        page.Add(DrawnPhoto {.centreX = 620, .centreY = 877, .width = 750, .height = 1050, .degrees = 4.0,
                             .tone = c.tone, .content = true, .contrast = c.contrast});
        std::vector<std::uint8_t> const& grey = page.Grey();
        std::vector<std::uint8_t> smooth(grey.size());
        cropscan::Smooth(grey.data(), 1240, 1754, smooth.data());
        cropscan::PaperLevel const paper = cropscan::PaperLevel::Measure(smooth.data(), 1240, 1754, 50);
        // The fall-off is drawn to the half diagonal: the corners lose all of
        // it, the middle (under the print) none.
        EXPECT_NEAR(paper.At(620, 877), 240.0, 1.0);
        EXPECT_NEAR(paper.At(0, 0), 240.0 - c.falloff, 1.5);
        EXPECT_NEAR(paper.At(1239, 1753), 240.0 - c.falloff, 1.5);
        EXPECT_NEAR(paper.At(620, 0), 240.0 - c.falloff * 0.66, 1.5);
        // Smoothed noise of 3 levels at most, and little left of the fit.
        EXPECT_LT(paper.Spread(), 1.5);
    }
}

TEST(PaperLevel, IsNotPulledByAPrintAlongAnEdge)
{
    // A print lying along an edge of the page, its picture (or its own wide
    // margin) flat and 4 levels off the paper beside it (which the fall-off
    // makes 3.3 levels darker than the middle's in the middle of the long
    // edges, 6.7 of the short ones): about the edge its blocks pass for
    // paper, a stretch a few levels off, and must not tilt or bend the
    // surface the rest of the page is measured against. A wide white margin
    // running off the scan may cover most of an edge, or of two about a
    // corner; and two such prints pushed into two corners leave the lid
    // between them, which is still the paper.
    struct Laid {
        double centreX, centreY, width, height;
    };
    struct Case {
        char const* name;
        std::vector<Laid> prints;
        std::uint8_t tone;
    } const cases[] = {
        {"along the left edge, lighter", {{300, 877, 600, 900}}, 241},
        {"along the left edge, darker", {{300, 877, 600, 900}}, 233},
        {"along the top edge, lighter", {{620, 300, 900, 600}}, 237},
        {"along the top edge, darker", {{620, 300, 900, 600}}, 229},
        {"along most of the bottom edge, lighter", {{620, 1404, 1000, 700}}, 244},
        {"along most of the bottom edge, darker", {{620, 1404, 1000, 700}}, 234},
        {"over the bottom right corner, lighter", {{790, 1404, 900, 700}}, 244},
        {"in both bottom corners, lighter", {{225, 1504, 450, 500}, {1015, 1504, 450, 500}}, 244},
    };
    int const width = 1240;
    int const height = 1754;
    double const falloff = 10.0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnScan page(width, height, 9);
        page.SetPaper(240, 3);
        page.SetFalloff(falloff);
        for (Laid const& p : c.prints)
            page.Add(DrawnPhoto {.centreX = p.centreX, .centreY = p.centreY, .width = p.width, .height = p.height,
                                 .tone = c.tone});
        std::vector<std::uint8_t> const& grey = page.Grey();
        std::vector<std::uint8_t> smooth(grey.size());
        cropscan::Smooth(grey.data(), width, height, smooth.data());
        cropscan::PaperLevel const paper = cropscan::PaperLevel::Measure(smooth.data(), width, height, 50);
        // The paper as drawn, everywhere off the prints: its level falls off
        // by the squared distance from the middle.
        auto onPrint = [&](int x, int y) {
            for (Laid const& p : c.prints)
                if (std::fabs(x - p.centreX) < p.width / 2 + 50 && std::fabs(y - p.centreY) < p.height / 2 + 50)
                    return true;
            return false;
        };
        double worst = 0.0;
        double worstX = 0.0;
        double worstY = 0.0;
        double const halfDiagonal = std::hypot(width, height) / 2.0;
        for (int y = 0; y < height; y += 50)
            for (int x = 0; x < width; x += 50) {
                if (onPrint(x, y))
                    continue;
                double const r = std::hypot(x - width / 2.0, y - height / 2.0) / halfDiagonal;
                double const error = std::fabs(paper.At(x, y) - (240.0 - falloff * r * r));
                if (error > worst) {
                    worst = error;
                    worstX = x;
                    worstY = y;
                }
            }
        EXPECT_LT(worst, 1.0) << "at (" << worstX << ", " << worstY << ")";
        EXPECT_LT(paper.Spread(), 1.5);
    }
}

TEST(PaperLevel, IsNotPulledByPalePrintsPackedOverThePage)
{
    // A shoebox emptied onto the glass: twelve faded prints, each flat,
    // packed 30 samples apart over most of the page; the paper shows about
    // the edges and in the narrow gaps. The prints' blocks outnumber the
    // paper's and must not pull the surface off the paper the edges show;
    // nor widen the spread past the paper's own, which every threshold over
    // the noise scales: prints far off the paper, or prints in turn a few
    // levels lighter and darker than it, near enough to pass for the fit's
    // error.
    int const width = 1240;
    int const height = 1754;
    auto measure = [&](int prints, std::uint8_t darker, std::uint8_t lighter) {
        DrawnScan page(width, height, 9);
        page.SetPaper(240, 3);
        for (int i = 0; i < prints; ++i)
            page.Add(DrawnPhoto {.centreX = 240.0 + 310.0 * (i % 3), .centreY = 260.0 + 360.0 * (i / 3),
                                 .width = 280, .height = 320, .tone = i % 2 == 0 ? darker : lighter});
        std::vector<std::uint8_t> const& grey = page.Grey();
        std::vector<std::uint8_t> smooth(grey.size());
        cropscan::Smooth(grey.data(), width, height, smooth.data());
        return cropscan::PaperLevel::Measure(smooth.data(), width, height, 50);
    };
    double const own = measure(0, 240, 240).Spread();
    struct Case {
        char const* name;
        std::uint8_t darker;
        std::uint8_t lighter;
    } const cases[] = {
        {"18 levels below the paper", 222, 222},
        {"3 levels below and above the paper in turn", 237, 243},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        cropscan::PaperLevel const paper = measure(12, c.darker, c.lighter);
        for (int y = 0; y < height; y += 250)
            for (int x = 0; x < width; x += 250)
                EXPECT_NEAR(paper.At(x, y), 240.0, 1.5) << "at (" << x << ", " << y << ")";
        EXPECT_NEAR(paper.Spread(), own, 0.2);
    }
}

TEST(PaperLevel, ReadsThePaperBeyondPrintsPackedIntoACorner)
{
    // Prints pushed together into the top-left corner of the glass, 12
    // samples off its edges and 20 apart, cover the blocks along the top
    // and left edges nearly all the way; most are pale (a burnt-out sky, a
    // white border) 12 to 16 levels lighter than the paper, so that those
    // blocks pass for paper, the more so under a lid whose paper falls
    // across the page. The paper in the border beyond the prints and in
    // the gaps between them must hold the surface there, not the prints.
    // Where pale prints cover the whole left edge and most of the top one,
    // the blocks there two deep, the border alone shows the paper along
    // those edges, and the paper's blocks about the others must not take
    // the prints' blocks for a lid that rises towards that corner.
    struct Laid {
        double left, top, right, bottom;
        std::uint8_t tone;
    };
    std::vector<Laid> const corner {
        {12, 12, 512, 412, 244}, {532, 12, 892, 412, 240}, {912, 12, 1228, 412, 90},
        {12, 432, 512, 932, 243}, {12, 952, 512, 1452, 241}, {532, 432, 1032, 932, 120},
    };
    std::vector<Laid> const edges {
        {12, 12, 740, 520, 244}, {760, 12, 1120, 520, 243}, {12, 540, 320, 1040, 243},
        {340, 540, 790, 1130, 90}, {12, 1060, 600, 1742, 241}, {620, 1150, 1150, 1500, 120},
    };
    struct Point {
        double x, y;
    };
    std::vector<Point> const cornerGaps {{4, 4}, {260, 4}, {700, 4}, {1100, 4}, {4, 200}, {4, 700}, {4, 1200},
                                         {522, 200}, {902, 200}, {260, 422}, {260, 942}, {522, 700}};
    std::vector<Point> const edgesGaps {{4, 4}, {400, 4}, {900, 4}, {1180, 4}, {4, 300}, {4, 800}, {4, 1400},
                                        {4, 1740}, {750, 300}, {330, 800}, {1180, 900}, {900, 1740}};
    struct Case {
        char const* name;
        double fallX, fallY; // levels the paper falls by across the page
        std::vector<Laid> const& prints;
        std::vector<Point> const& gaps;
        double lid = 228.0; // the paper's level in the page's middle
    } const cases[] = {
        {"an even lid", 0.0, 0.0, corner, cornerGaps},
        {"a lid falling downwards", 0.0, 20.0, corner, cornerGaps},
        {"a lid falling to the right and down", 10.0, 16.0, corner, cornerGaps},
        {"the edges covered, an even lid", 0.0, 0.0, edges, edgesGaps},
        {"the edges covered, a lid falling to the right and rising down", 10.0, -12.0, edges, edgesGaps},
        // The prints' white lies farther off a dark lid than any paper the
        // blocks see about it, and covers more of the band about the edges
        // than the lid, whose fall spreads it over many levels: only the
        // border beyond the prints shows the lid's level.
        {"the edges covered in white far off a dark lid falling downwards", 0.0, 20.0, edges, edgesGaps, 205.0},
    };
    int const width = 1240;
    int const height = 1754;
    double const falloff = 10.0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnScan page(width, height, 9);
        page.SetPaper(std::uint8_t(c.lid), 3);
        page.SetFalloff(falloff);
        for (Laid const& p : c.prints)
            page.Add(DrawnPhoto {.centreX = (p.left + p.right) / 2, .centreY = (p.top + p.bottom) / 2,
                                 .width = p.right - p.left, .height = p.bottom - p.top, .tone = p.tone});
        // The lid's fall darkens the prints alike, which leaves them as far
        // off the paper beside them.
        std::vector<std::uint8_t> grey = page.Grey();
        auto fall = [&](double x, double y) { return c.fallX * x / width + c.fallY * y / height; };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint8_t& g = grey[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                g = std::uint8_t(std::clamp(std::lround(g - fall(x, y)), 0L, 255L));
            }
        std::vector<std::uint8_t> smooth(grey.size());
        cropscan::Smooth(grey.data(), width, height, smooth.data());
        cropscan::PaperLevel const paper = cropscan::PaperLevel::Measure(smooth.data(), width, height, 50);
        // The paper as drawn, falling off by the squared distance from the
        // middle, in the border and the gaps along the covered edges.
        double const halfDiagonal = std::hypot(width, height) / 2.0;
        for (Point const& g : c.gaps) {
            double const r = std::hypot(g.x - width / 2.0, g.y - height / 2.0) / halfDiagonal;
            EXPECT_NEAR(paper.At(g.x, g.y), c.lid - falloff * r * r - fall(g.x, g.y), 1.5)
                << "at (" << g.x << ", " << g.y << ")";
        }
    }
}

TEST(PaperLevel, FrameLevelCountsOnlyWhatCanBeSeen)
{
    // The left half transparent and black; the paper at 236 about the rest
    // of the edges; a print darker than the paper over most of the right.
    int const width = 400;
    int const height = 300;
    std::vector<std::uint8_t> grey(std::size_t(width * height), 236);
    std::vector<std::uint8_t> alpha(grey.size(), 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::size_t const i = std::size_t(y * width + x);
            if (x < width / 2) {
                grey[i] = 0;
                alpha[i] = 0;
            } else if (x > 240 && x < 380 && y > 30 && y < 270) {
                grey[i] = 100;
            } else {
                grey[i] = std::uint8_t(235 + (x + y) % 3);
            }
        }
    EXPECT_EQ(cropscan::PaperLevel::FrameLevel(grey.data(), alpha.data(), width, height), 236);
    EXPECT_EQ(cropscan::PaperLevel::FrameLevel(grey.data(), nullptr, width, height), 0)
        << "seen whole, the black half is the most common grey about the edges";
}

} // namespace
