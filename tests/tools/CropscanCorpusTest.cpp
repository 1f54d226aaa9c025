// cropscan's analysis over the corpus of drawn flat-bed pages, page by page:
// every print found (intersection over union 0.95 or more, turn within half
// a degree) but prints whose own margin is within 10 levels of the paper,
// nothing else found, and no single print marked split. And the step that
// carries a faded print's side out over its faint part, on drawn planes:
// out to the print's end, never onto the lid, a band across the page or
// another print.

#include "Corpus.h"
#include "FaintSides.h"
#include "PageRendering.h"
#include "PhotoShelf.h"
#include "PrintScore.h"
#include "ScanAnalysis.h"
#include "crop/CropPrint.h"

#include <gtest/gtest.h>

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
    int const size = 240;
    std::vector<std::uint8_t> deviation(std::size_t(size * size), 0);
    std::vector<std::uint8_t> edges(std::size_t(size * size), 0);
    auto fill = [&](std::vector<std::uint8_t>& plane, int x0, int y0, int x1, int y1, std::uint8_t value) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                plane[std::size_t(y * size + x)] = value;
    };
    fill(deviation, 40, 30, 200, 90, 3);
    fill(deviation, 40, 90, 200, 200, 6);
    for (FaintCase::Patch const& patch : c.patches)
        fill(deviation, patch.x0, patch.y0, patch.x1, patch.y1, patch.deviation);
    fill(edges, 40, 90, 41, 200, 255);
    fill(edges, 199, 90, 200, 200, 255);
    fill(edges, 40, 199, 200, 200, 255);
    if (c.edgeAlongTop)
        fill(edges, 40, 90, 200, 91, 255);
    cropscan::SidePlanes const planes {edges.data(), deviation.data(), size, size};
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

} // namespace
