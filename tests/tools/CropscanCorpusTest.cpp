// cropscan's analysis over the corpus of drawn flat-bed pages, page by page:
// every print found (intersection over union 0.95 or more, turn within half
// a degree) but prints whose own margin is within 5 levels of the paper,
// nothing else found, and no single print marked split. And the step that
// carries a faded print's side out over its faint part, on drawn planes:
// out to the print's end, never onto the lid, a band across the page or
// another print; a piece of a faded print grown to the whole, and turned as
// the whole's sides show. And the fit of the search's rectangles to the
// prints' own sides, on drawn planes: onto them, or no print where no side
// is its own. And the step that moves a print found by its picture out to
// its margin's paper edge, on drawn scans.
// And, on drawn planes, two rectangles told apart as two prints only with
// paper between them and each a print's size.

#include "Corpus.h"
#include "CutEvidence.h"
#include "FaintSides.h"
#include "MarginSides.h"
#include "PageRendering.h"
#include "PaperLevel.h"
#include "PhotoShelf.h"
#include "PrintScore.h"
#include "RectangleOverlap.h"
#include "ScanAnalysis.h"
#include "ScanPlanes.h"
#include "SideFit.h"
#include "crop/CropPrint.h"
#include "support/DrawnScan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace cropcorpus {

// Pages are named in the tests' names and traces.
void PrintTo(ScanPage const& page, std::ostream* os) { *os << page.name; }

} // namespace cropcorpus

namespace {

using cropcorpus::ScanPage;

class CropscanOnCorpus : public testing::TestWithParam<ScanPage> { };

TEST_P(CropscanOnCorpus, FindsEveryPrintAndNothingElse)
{
    static cropcorpus::PhotoShelf shelf(CROPCORPUS_PHOTOS);
    ScanPage const& page = GetParam();
    cropcorpus::RenderedPage const rendered = cropcorpus::Render(page, 150, shelf);
    cropscan::Scan scan;
    scan.width = rendered.width;
    scan.height = rendered.height;
    scan.grey = rendered.grey;
    cropscan::Settings settings;
    settings.resolution = 150;
    std::vector<cropcorpus::Candidate> const found
        = cropcorpus::Candidates(cropscan::FindPhotos(scan, settings, page.name.c_str()));
    cropcorpus::PageScore const score = cropcorpus::Score(rendered.truth, found);

    // What was found, for the failure's message.
    testing::Message rectangles;
    for (cropcorpus::Candidate const& candidate : found) {
        rectangles << "\n  ";
        rectangles << testing::PrintToString(candidate.rect);
        if (candidate.splitGroup >= 0)
            rectangles << " piece of split " << candidate.splitGroup;
    }
    SCOPED_TRACE(testing::Message() << page.name << " (" << page.kind << "), found:" << rectangles);
    for (std::size_t i = 0; i < rendered.truth.size(); ++i) {
        cropcorpus::PrintOutcome const& outcome = score.outcomes[i];
        if (rendered.truth[i].faintMargin)
            continue;
        EXPECT_TRUE(outcome.found) << "print " << i << " at " << testing::PrintToString(rendered.truth[i].corners)
                                   << ", turned " << rendered.truth[i].degrees << ": best IoU " << outcome.iou
                                   << ", turn off by " << outcome.turnError << " degrees, corners off by "
                                   << outcome.cornerError;
    }
    EXPECT_EQ(score.extras, 0) << "rectangles that are no print";
    EXPECT_EQ(score.falseSplits, 0) << "single prints marked split";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CropscanOnCorpus, testing::ValuesIn(cropcorpus::Corpus()), [](testing::TestParamInfo<ScanPage> const& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '-')
                c = '_';
        return name;
    });

// Drawn planes of 240 x 240 samples, without noise: the deviation from the
// paper and the edge points, 0 until drawn.
struct DrawnPlanes {
    static constexpr int kSize = 240;
    std::vector<std::uint8_t> deviation = std::vector<std::uint8_t>(std::size_t(kSize * kSize), 0);
    std::vector<std::uint8_t> edges = std::vector<std::uint8_t>(std::size_t(kSize * kSize), 0);

    // [x0, x1) x [y0, y1) of the plane set to the value.
    static void Fill(std::vector<std::uint8_t>& plane, int x0, int y0, int x1, int y1, std::uint8_t value)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                plane[std::size_t(y * kSize + x)] = value;
    }
    cropscan::SidePlanes Planes() const { return {edges.data(), deviation.data(), kSize, kSize}; }
};

// A print on drawn planes (no noise, deviation from the paper and edge
// points only): x 40 to 199, y 30 to 199, found from y 90 down where it
// deviates by 6 levels, with edge points along its other three sides; above
// y 90 its picture comes within 3 levels of the paper.
struct FaintCase {
    char const* name;
    // What else the planes hold: a rectangle of deviation [x0, x1) x
    // [y0, y1) drawn over the print, and edge points along the found top.
    struct Patch {
        int x0, y0, x1, y1;
        std::uint8_t deviation;
    };
    std::vector<Patch> patches;
    bool edgeAlongTop;
    // Where the found top may end up.
    double highest;
    double lowest;
};

void PrintTo(FaintCase const& c, std::ostream* os) { *os << c.name; }

class FaintSidesOnDrawnPlanes : public testing::TestWithParam<FaintCase> { };

TEST_P(FaintSidesOnDrawnPlanes, MovesTheFoundSideOnlyOverThePrintsOwnFaintPart)
{
    FaintCase const& c = GetParam();
    DrawnPlanes drawn;
    DrawnPlanes::Fill(drawn.deviation, 40, 30, 200, 90, 3);
    DrawnPlanes::Fill(drawn.deviation, 40, 90, 200, 200, 6);
    for (FaintCase::Patch const& patch : c.patches)
        DrawnPlanes::Fill(drawn.deviation, patch.x0, patch.y0, patch.x1, patch.y1, patch.deviation);
    DrawnPlanes::Fill(drawn.edges, 40, 90, 41, 200, 255);
    DrawnPlanes::Fill(drawn.edges, 199, 90, 200, 200, 255);
    DrawnPlanes::Fill(drawn.edges, 40, 199, 200, 200, 255);
    if (c.edgeAlongTop)
        DrawnPlanes::Fill(drawn.edges, 40, 90, 200, 91, 255);
    cropscan::SidePlanes const planes = drawn.Planes();
    CropPhotos::RotatedFRectangle rect {{40, 90}, {199, 90}, {199, 199}, {40, 199}};

    cropscan::ExtendFaintSides(planes, cropscan::FaintReach {1.5, 3.0, 6.0, 4.0}, rect);

    EXPECT_GE(rect.p0.y, c.highest - 1e-9);
    EXPECT_LE(rect.p0.y, c.lowest + 1e-9);
    EXPECT_NEAR(rect.p1.y, rect.p0.y, 1e-9);
    // The other sides stay on their edges.
    EXPECT_NEAR(rect.p0.x, 40, 1e-9);
    EXPECT_NEAR(rect.p1.x, 199, 1e-9);
    EXPECT_NEAR(rect.p2.x, 199, 1e-9);
    EXPECT_NEAR(rect.p2.y, 199, 1e-9);
    EXPECT_NEAR(rect.p3.x, 40, 1e-9);
    EXPECT_NEAR(rect.p3.y, 199, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, FaintSidesOnDrawnPlanes,
    testing::Values(
        // The faint part ends in paper at y 30: the top goes there.
        FaintCase {"faint_part", {}, false, 29.0, 31.0},
        // A speck on the paper beside it changes nothing.
        FaintCase {"speck_beside", {{33, 60, 36, 63, 120}}, false, 29.0, 31.0},
        // The same tone across the whole page is no print's.
        FaintCase {"band_across", {{0, 30, 240, 90, 3}}, false, 90.0, 90.0},
        // An edge along the found side makes it the print's own.
        FaintCase {"edge_along", {}, true, 90.0, 90.0},
        // The lid from the top of the scan down onto the faint part.
        FaintCase {"lid_above", {{0, 0, 240, 60, 160}}, false, 60.0, 90.0},
        // Another print past three lines of paper: the faint part ends
        // there.
        FaintCase {"print_past_gap", {{40, 30, 200, 57, 6}, {40, 57, 200, 60, 0}}, false, 59.0, 61.0},
        // Past a single line of paper, another print or paper tone across
        // the picture: the top never reaches into it.
        FaintCase {"print_past_a_line", {{40, 30, 200, 59, 6}, {40, 59, 200, 60, 0}}, false, 59.0, 90.0},
        // The faint part running off the scan: no end to move to.
        FaintCase {"off_the_scan", {{40, 0, 200, 30, 3}}, false, 90.0, 90.0}),
    [](testing::TestParamInfo<FaintCase> const& info) { return std::string(info.param.name); });

// A print (x 40 to 139, y 30 to 199) and, 60 samples right of it, the lid's
// band running off the scan, on drawn planes: deviation from the paper and
// edge points, the band's along its inner side alone.
struct FitCase {
    char const* name;
    // The search's rectangle: centre, size and turn.
    double x, y, width, height, degrees;
    bool print;
};

void PrintTo(FitCase const& c, std::ostream* os) { *os << c.name; }

class FitPrintOnDrawnPlanes : public testing::TestWithParam<FitCase> { };

TEST_P(FitPrintOnDrawnPlanes, MovesARectangleOntoItsPrintsSidesOrDropsIt)
{
    FitCase const& c = GetParam();
    int const size = DrawnPlanes::kSize;
    DrawnPlanes drawn;
    DrawnPlanes::Fill(drawn.deviation, 40, 30, 140, 200, 60);
    DrawnPlanes::Fill(drawn.edges, 40, 30, 41, 200, 255);
    DrawnPlanes::Fill(drawn.edges, 139, 30, 140, 200, 255);
    DrawnPlanes::Fill(drawn.edges, 40, 30, 140, 31, 255);
    DrawnPlanes::Fill(drawn.edges, 40, 199, 140, 200, 255);
    DrawnPlanes::Fill(drawn.deviation, 200, 0, size, size, 200);
    DrawnPlanes::Fill(drawn.edges, 200, 1, 201, size - 1, 255);
    cropscan::SidePlanes const planes = drawn.Planes();
    cropscan::SideSearch const wide {16.0, 4.0, 0.1, 2.0};
    cropscan::SideSearch const fine {3.0, 0.15, 0.025, 2.0};
    CropPhotos::RotatedFRectangle const found = cropcorpus::TurnedRectangle(c.x, c.y, c.width, c.height, c.degrees);
    CropPhotos::RotatedFRectangle rect = found;

    ASSERT_EQ(cropscan::FitPrint(planes, wide, fine, rect), c.print);

    if (!c.print) {
        EXPECT_EQ(rect, found) << "left as it was";
        return;
    }
    EXPECT_NEAR(CropPhotos::RotatedFRectangleAngleInDegrees(rect), 0.0, 0.05);
    CropPhotos::FPoint const corners[4] = {rect.p0, rect.p1, rect.p2, rect.p3};
    CropPhotos::FPoint const sides[4] = {{40, 30}, {139, 30}, {139, 199}, {40, 199}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(corners[k].x, sides[k].x, 0.75) << "corner " << k;
        EXPECT_NEAR(corners[k].y, sides[k].y, 0.75) << "corner " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FitPrintOnDrawnPlanes,
    testing::Values(
        // Found on its sides: the fine stage alone.
        FitCase {"on_the_print", 89.5, 114.5, 99, 169, 0.0, true},
        // Found a few samples off and turned by degrees: the wide stage.
        FitCase {"off_and_turned", 92.0, 112.0, 104, 164, 2.5, true},
        // Turned across the paper between them and the band's edge: the
        // print's edge and the band's lie near its sides but face away from
        // it, and no side is its own.
        FitCase {"across_the_band", 175.0, 115.0, 60, 120, 4.0, false}),
    [](testing::TestParamInfo<FitCase> const& info) { return std::string(info.param.name); });

// A faded print on drawn planes (x 40 to 199, y 30 to 199) found as a
// piece of it: the piece's part of the picture deviates from the paper by
// 20 levels, with edge points along the print's own sides there; the rest
// of the print deviates by 3 levels and shows no edge, and neither do the
// piece's inner sides, where the picture's tone merely nears the paper's.
struct PieceCase {
    char const* name;
    // The piece, [x0, x1) x [y0, y1).
    int x0, y0, x1, y1;
    // What else the planes hold.
    std::vector<FaintCase::Patch> patches;
    // Where the grown print's left side may end up.
    double leftmost;
    double rightmost;
};

void PrintTo(PieceCase const& c, std::ostream* os) { *os << c.name; }

class FaintSidesOnAPiece : public testing::TestWithParam<PieceCase> { };

TEST_P(FaintSidesOnAPiece, GrowsItOverTheRestOfItsPrint)
{
    PieceCase const& c = GetParam();
    DrawnPlanes drawn;
    DrawnPlanes::Fill(drawn.deviation, 40, 30, 200, 200, 3);
    DrawnPlanes::Fill(drawn.deviation, c.x0, c.y0, c.x1, c.y1, 20);
    for (FaintCase::Patch const& patch : c.patches)
        DrawnPlanes::Fill(drawn.deviation, patch.x0, patch.y0, patch.x1, patch.y1, patch.deviation);
    // Edge points where the piece meets the paper.
    if (c.x0 == 40)
        DrawnPlanes::Fill(drawn.edges, 40, c.y0, 41, c.y1, 255);
    if (c.x1 == 200)
        DrawnPlanes::Fill(drawn.edges, 199, c.y0, 200, c.y1, 255);
    if (c.y0 == 30)
        DrawnPlanes::Fill(drawn.edges, c.x0, 30, c.x1, 31, 255);
    if (c.y1 == 200)
        DrawnPlanes::Fill(drawn.edges, c.x0, 199, c.x1, 200, 255);
    CropPhotos::RotatedFRectangle rect {{double(c.x0), double(c.y0)},
                                        {double(c.x1 - 1), double(c.y0)},
                                        {double(c.x1 - 1), double(c.y1 - 1)},
                                        {double(c.x0), double(c.y1 - 1)}};

    EXPECT_TRUE(cropscan::ExtendFaintSides(drawn.Planes(), cropscan::FaintReach {1.5, 3.0, 6.0, 4.0}, rect));

    EXPECT_NEAR(rect.p0.y, 30, 1.0);
    EXPECT_NEAR(rect.p1.y, 30, 1.0);
    EXPECT_NEAR(rect.p1.x, 199, 1.0);
    EXPECT_NEAR(rect.p2.x, 199, 1.0);
    EXPECT_NEAR(rect.p2.y, 199, 1.0);
    EXPECT_NEAR(rect.p3.y, 199, 1.0);
    for (double x : {rect.p0.x, rect.p3.x}) {
        EXPECT_GE(x, c.leftmost);
        EXPECT_LE(x, c.rightmost);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FaintSidesOnAPiece,
    testing::Values(
        // In a corner: two sides of its own, two inside the print.
        PieceCase {"corner", 120, 30, 200, 100, {}, 39.0, 41.0},
        // Across the print: the top and the bottom inside it.
        PieceCase {"strip_across", 40, 100, 200, 140, {}, 39.0, 41.0},
        // Along the right side only: three sides inside the print.
        PieceCase {"along_one_side", 150, 80, 200, 150, {}, 39.0, 41.0},
        // Another print 6 samples left of the faint part: the piece grows
        // to its own print's end, not onto the other.
        PieceCase {"beside_another_print", 120, 30, 200, 100, {{10, 20, 34, 210, 20}}, 39.0, 41.0}),
    [](testing::TestParamInfo<PieceCase> const& info) { return std::string(info.param.name); });

// Drawn planes of a faded print turned 3 degrees (150 x 170 samples about
// (120, 115)): 3 levels off the paper, 20 in its top part; no edge points.
// A piece of it grown on its own may keep the piece's turn.
TEST(FitFaintSides, TurnsAPrintAsItsSidesShow)
{
    DrawnPlanes drawn;
    CropPhotos::RotatedFRectangle const print = cropcorpus::TurnedRectangle(120, 115, 150, 170, 3.0);
    double const theta = 3.0 * 3.14159265358979323846 / 180.0;
    for (int y = 0; y < DrawnPlanes::kSize; ++y)
        for (int x = 0; x < DrawnPlanes::kSize; ++x) {
            double const u = (x - 120) * std::cos(theta) + (y - 115) * std::sin(theta);
            double const v = -(x - 120) * std::sin(theta) + (y - 115) * std::cos(theta);
            if (std::fabs(u) <= 75 && std::fabs(v) <= 85)
                drawn.deviation[std::size_t(y * DrawnPlanes::kSize + x)] = v < -40 ? 20 : 3;
        }
    cropscan::FaintReach const reach {1.5, 3.0, 6.0, 4.0};
    struct Case {
        char const* name;
        CropPhotos::RotatedFRectangle given;
        bool moves;
    } const cases[] = {
        {"turned_as_a_piece_was", cropcorpus::TurnedRectangle(121, 114, 150, 170, 0.0), true},
        {"on_its_sides", print, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CropPhotos::RotatedFRectangle rect = c.given;
        EXPECT_EQ(cropscan::FitFaintSides(drawn.Planes(), reach, 22.0, 4.0, rect), c.moves);
        EXPECT_NEAR(CropPhotos::RotatedFRectangleAngleInDegrees(rect), 3.0, 0.15);
        EXPECT_LT(cropcorpus::CornerDistance(rect, print), 1.5);
    }
}

// A print with a plain margin of its own paper, 14 samples wide, drawn on a
// scan with noise and blur, found by its picture:
// out to the margin's paper edge when that is 5 levels or more off the
// paper, lighter or darker, and turned as the edge runs.
struct MarginCase {
    char const* name;
    // The margin's tone against the paper's, and the print's turn.
    int offset;
    double degrees;
    // How far the rectangle found is turned off the print's.
    double off;
    // The margin's tone falling evenly to the paper's across it instead,
    // with no step at its edge (an upright print).
    bool ramp;
    bool moves;
};

void PrintTo(MarginCase const& c, std::ostream* os) { *os << c.name; }

class MarginOnADrawnScan : public testing::TestWithParam<MarginCase> { };

TEST_P(MarginOnADrawnScan, MovesAPrintFoundByItsPictureOutToItsPaperEdge)
{
    MarginCase const& c = GetParam();
    int const size = 300;
    dravon_test::DrawnScan page(size, size, 7);
    page.SetPaper(238, 2);
    page.SetBlur(1);
    dravon_test::DrawnPhoto print {.centreX = 150, .centreY = 150, .width = 180, .height = 220, .degrees = c.degrees,
                                   .tone = 110, .content = true, .border = 14.0,
                                   .borderTone = std::uint8_t(238 + c.offset), .texture = true};
    page.Add(print);
    std::vector<std::uint8_t> grey = page.Grey();
    if (c.ramp) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Samples into the margin from its paper edge.
                double const in = std::min(90.0 - std::fabs(x - 150.0), 110.0 - std::fabs(y - 150.0));
                if (in >= 0.0 && in < print.border) {
                    std::uint8_t& sample = grey[std::size_t(y * size + x)];
                    sample = std::uint8_t(std::lround(sample - c.offset * (1.0 - in / print.border)));
                }
            }
    }
    std::vector<std::uint8_t> smooth(grey.size());
    cropscan::Smooth(grey.data(), size, size, smooth.data());
    cropscan::PaperLevel const paper = cropscan::PaperLevel::Measure(smooth.data(), size, size, 25);
    dravon_test::DrawnPhoto picture = print;
    picture.width -= 2 * print.border;
    picture.height -= 2 * print.border;
    picture.degrees += c.off;
    CropPhotos::RotatedFRectangle const found = picture.Corners();
    CropPhotos::RotatedFRectangle rect = found;

    EXPECT_EQ(cropscan::ExtendToMargin({grey.data(), size, size, paper}, {37.5, 2.0, 3.0, 22.5, 3.0}, rect),
              c.moves);

    CropPhotos::RotatedFRectangle const expected = c.moves ? print.Corners() : found;
    EXPECT_LT(cropcorpus::CornerDistance(rect, expected), c.moves ? 1.0 : 1e-9);
    EXPECT_LT(cropcorpus::TurnBetween(rect, expected), 0.2);
}

INSTANTIATE_TEST_SUITE_P(Cases, MarginOnADrawnScan,
    testing::Values(
        MarginCase {"lighter_by_7", 7, 2.0, 0.0, false, true},
        // Exactly 5 levels: found, lighter or darker.
        MarginCase {"lighter_by_5", 5, -1.0, 0.0, false, true},
        MarginCase {"darker_by_5", -5, 0.0, 0.0, false, true},
        MarginCase {"darker_by_9", -9, 6.0, 0.0, false, true},
        // The picture's rectangle turned 0.7 degree off the print's.
        MarginCase {"picture_turned_off", 8, 1.5, 0.7, false, true},
        // No margin but the paper: the picture is the print.
        MarginCase {"paper_around", 0, 2.0, 0.0, false, false},
        // Light falling off evenly by 8 levels about the picture: no edge.
        MarginCase {"even_fall", 8, 0.0, 0.0, true, false}),
    [](testing::TestParamInfo<MarginCase> const& info) { return std::string(info.param.name); });

// Two prints side by side on drawn planes (deviation from the paper only),
// 170 samples high, the left one 90 wide, and what lies between them.
struct ApartCase {
    char const* name;
    // The right one: its left side's x, its width and its turn about its
    // centre.
    double left;
    double width;
    double degrees;
    // A rectangle of deviation drawn between them: [x0, x1) x [y0, y1).
    int x0, y0, x1, y1;
    std::uint8_t between;
    bool apart;
};

void PrintTo(ApartCase const& c, std::ostream* os) { *os << c.name; }

class PrintsApartOnDrawnPlanes : public testing::TestWithParam<ApartCase> { };

TEST_P(PrintsApartOnDrawnPlanes, TellsTwoPrintsFromPiecesOfOne)
{
    ApartCase const& c = GetParam();
    DrawnPlanes drawn;
    CropPhotos::RotatedFRectangle const a = cropcorpus::TurnedRectangle(64.5, 114.5, 90, 170, 0.0);
    CropPhotos::RotatedFRectangle const b
        = cropcorpus::TurnedRectangle(c.left + (c.width - 1) / 2, 114.5, c.width, 170, c.degrees);
    // Each sample whose middle lies within a rectangle is print (all lie
    // within y 20 to 209, x 10 to 219).
    for (CropPhotos::RotatedFRectangle const& r : {a, b}) {
        CropPhotos::FPoint const q[4] = {r.p0, r.p1, r.p2, r.p3};
        for (int y = 20; y < 210; ++y)
            for (int x = 10; x < 220; ++x) {
                bool inside = true;
                for (int k = 0; k < 4; ++k) {
                    CropPhotos::FPoint const from = q[k], to = q[(k + 1) % 4];
                    inside = inside && (to.x - from.x) * (y - from.y) - (to.y - from.y) * (x - from.x) >= 0.0;
                }
                if (inside)
                    drawn.deviation[std::size_t(y * DrawnPlanes::kSize + x)] = 60;
            }
    }
    DrawnPlanes::Fill(drawn.deviation, c.x0, c.y0, c.x1, c.y1, c.between);

    EXPECT_EQ(cropscan::PrintsApart(drawn.Planes(), a, b, 80.0, 2.5, 1.5), c.apart);
    EXPECT_EQ(cropscan::PrintsApart(drawn.Planes(), b, a, 80.0, 2.5, 1.5), c.apart) << "either way round";
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintsApartOnDrawnPlanes,
    testing::Values(
        // Six samples of paper between them.
        ApartCase {"paper_between", 116, 90, 0.0, 0, 0, 0, 0, 0, true},
        // A speck on the paper between them changes nothing.
        ApartCase {"speck_between", 116, 90, 0.0, 111, 100, 114, 104, 90, true},
        // The right one turned: a wedge of paper, about three samples wide
        // at its narrow end.
        ApartCase {"wedge_between", 115, 90, 1.5, 0, 0, 0, 0, 0, true},
        // Faint print between them, a few levels off the paper: the pieces
        // of one faded print.
        ApartCase {"faint_print_between", 116, 90, 0.0, 110, 30, 116, 200, 3, false},
        // The same along half the gap: still no paper between them.
        ApartCase {"faint_print_along_half", 116, 90, 0.0, 110, 30, 116, 115, 3, false},
        // No gap: touching, or one over the other.
        ApartCase {"touching", 110, 90, 0.0, 0, 0, 0, 0, 0, false},
        ApartCase {"overlapping", 104, 90, 0.0, 0, 0, 0, 0, 0, false},
        // Too narrow to be a print: a piece of one.
        ApartCase {"a_piece_too_narrow", 116, 60, 0.0, 0, 0, 0, 0, 0, false}),
    [](testing::TestParamInfo<ApartCase> const& info) { return std::string(info.param.name); });

} // namespace
