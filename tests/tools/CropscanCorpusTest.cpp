// cropscan's analysis over the corpus of drawn flat-bed pages, page by page:
// every print found (intersection over union 0.95 or more, turn within half
// a degree) but prints whose own margin is within 3 levels of the paper,
// nothing else found, and no single print marked split, at 150 dpi and, for
// a few pages, at another resolution; and the same prints found, moved, on
// every page mirrored, turned over or shifted. And the step
// that carries a faded print's side out over its faint part, on drawn
// planes: out to the print's end, never onto the lid, a band across the page
// or another print; a piece of a faded print grown to the whole, and turned
// as the whole's sides show. And the fit of the search's rectangles to the
// prints' own sides, on drawn planes: onto them, or no print where no side
// is its own, a side along the scan's border left on it. And the step that
// moves a print found by its picture out to its margin's paper edge, on
// drawn scans. And, on drawn planes, two rectangles told apart as two
// prints only with paper between them and each a print's size. And the step
// that carries a print's side out to the scan's border, on drawn planes:
// where the print runs off the scan, not where it ends short of the border.

#include "Corpus.h"
#include "CutEvidence.h"
#include "DeckledSides.h"
#include "Failure.h"
#include "FaintSides.h"
#include "GapPaper.h"
#include "LampLines.h"
#include "MarginSides.h"
#include "PageRendering.h"
#include "PaperLevel.h"
#include "PaperSeams.h"
#include "PassedOver.h"
#include "PhotoShelf.h"
#include "PrintScore.h"
#include "RectangleOverlap.h"
#include "ScanAnalysis.h"
#include "ScanBorder.h"
#include "ScanFile.h"
#include "ScanPlanes.h"
#include "ShrinkingRows.h"
#include "SideFit.h"
#include "Smudges.h"
#include "ThinLines.h"
#include "crop/CropPrint.h"
#include "support/DrawnScan.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <list>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace cropcorpus {

// Pages are named in the tests' names and traces.
void PrintTo(ScanPage const& page, std::ostream* os) { *os << page.name; }

} // namespace cropcorpus

namespace {

using cropcorpus::ScanPage;

class CropscanOnCorpus : public testing::TestWithParam<ScanPage> { };

cropcorpus::PhotoShelf& Shelf()
{
    static cropcorpus::PhotoShelf shelf(CROPCORPUS_PHOTOS);
    return shelf;
}

// cropscan's photos on a page drawn at `dpi`, as the score takes them.
std::vector<cropcorpus::Candidate> FoundOn(cropcorpus::RenderedPage const& rendered, std::string const& name,
                                           double dpi = 150)
{
    cropscan::Settings settings;
    settings.resolution = dpi;
    return cropcorpus::Candidates(cropscan::FindPhotos(cropcorpus::ScanOf(rendered), settings, name.c_str()));
}

// What was found, for a failure's message.
std::string Listed(std::vector<cropcorpus::Candidate> const& found)
{
    testing::Message rectangles;
    for (cropcorpus::Candidate const& candidate : found) {
        rectangles << "\n  ";
        rectangles << testing::PrintToString(candidate.rect);
        if (candidate.splitGroup >= 0)
            rectangles << " piece of split " << candidate.splitGroup;
    }
    return rectangles.GetString();
}

// Every print of the truth found (but those with a faint margin), nothing
// else, no single print marked split.
void ExpectEveryPrintAndNothingElse(cropcorpus::RenderedPage const& rendered,
                                    std::vector<cropcorpus::Candidate> const& found)
{
    cropcorpus::PageScore const score = cropcorpus::Score(rendered.truth, found);
    SCOPED_TRACE(testing::Message() << "found:" << Listed(found));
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

TEST_P(CropscanOnCorpus, FindsEveryPrintAndNothingElse)
{
    ScanPage const& page = GetParam();
    cropcorpus::RenderedPage const rendered = cropcorpus::Render(page, 150, Shelf());
    SCOPED_TRACE(testing::Message() << page.name << " (" << page.kind << ")");
    std::vector<cropcorpus::Candidate> const found = FoundOn(rendered, page.name);
    ExpectEveryPrintAndNothingElse(rendered, found);
    // A hair or a fingerprint on the glass draws no side of a print to it:
    // every corner lies within 2 samples of the truth's.
    if (!page.dirt.hairs.empty() || !page.dirt.smudges.empty())
        EXPECT_LE(cropcorpus::Score(rendered.truth, found).worstCornerError, 2.0) << "a side drawn off its edge";
}

std::string TestName(testing::TestParamInfo<ScanPage> const& info)
{
    std::string name = info.param.name;
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Pages, CropscanOnCorpus, testing::ValuesIn(cropcorpus::Corpus()), TestName);

// A step that fails on one print costs that print only. On a page of three
// prints, each step in turn is made to fail on the middle print (through the
// seam every step on one print passes): the other two come out as they do
// when nothing fails, and the middle one is given up where the step had it,
// with the step's name and its failure; all or nothing, the page fails,
// naming the file.
TEST(CropscanGivesUp, APrintAStepFailsOnAndNoOther)
{
    std::vector<ScanPage> const corpus = cropcorpus::Corpus();
    auto const page = std::find_if(
        corpus.begin(), corpus.end(), [](ScanPage const& p) { return p.name == "wallet-beside"; });
    ASSERT_NE(page, corpus.end());
    cropcorpus::RenderedPage const rendered = cropcorpus::Render(*page, 150, Shelf());
    ASSERT_EQ(rendered.truth.size(), 3u);
    CropPhotos::RotatedFRectangle const& failing = rendered.truth[1].corners;
    cropscan::Scan scan;
    scan.width = rendered.width;
    scan.height = rendered.height;
    scan.grey = rendered.grey;
    cropscan::Settings settings;
    settings.resolution = 150;
    std::vector<cropcorpus::Candidate> const whole = cropcorpus::Candidates(cropscan::FindPhotos(scan, settings, "whole"));
    std::vector<cropcorpus::Candidate> others;
    for (cropcorpus::Candidate const& candidate : whole)
        if (cropcorpus::IntersectionOverUnion(candidate.rect, failing) < 0.5)
            others.push_back(candidate);
    ASSERT_EQ(others.size(), 2u) << Listed(whole);

    // Each step, and the prints it looks at: the seams step only those
    // long enough to hold two (4.5 inches), the 4 x 6 and the 5 x 3.5.
    struct Step {
        char const* name;
        int prints;
    } const steps[] = {{"the fit to the sides", 3}, {"the seams step", 2}, {"the margin step", 3},
                       {"the faint-side step", 3}, {"the lamp-line step", 3}, {"the scan-border step", 3},
                       {"the splitting", 3}};
    for (Step const& each : steps) {
        char const* const step = each.name;
        SCOPED_TRACE(step);
        int calls = 0;
        settings.beforeStep = [&](char const* name, CropPhotos::RotatedFRectangle const& print) {
            if (std::string(name) != step)
                return;
            ++calls;
            if (cropcorpus::IntersectionOverUnion(print, failing) > 0.5)
                throw imagefiles::Failure("a fault for the test");
        };
        std::vector<cropscan::GivenUp> givenUp;
        std::vector<cropcorpus::Candidate> const found
            = cropcorpus::Candidates(cropscan::FindPhotos(scan, settings, "page.png", givenUp));
        EXPECT_EQ(calls, each.prints) << "once for each print it looks at";
        EXPECT_EQ(Listed(found), Listed(others));
        ASSERT_EQ(givenUp.size(), 1u);
        EXPECT_GT(cropcorpus::IntersectionOverUnion(givenUp[0].where, failing), 0.9)
            << testing::PrintToString(givenUp[0].where);
        EXPECT_EQ(givenUp[0].why, std::string(step) + " failed (a fault for the test)");
        try {
            cropscan::FindPhotos(scan, settings, "page.png");
            ADD_FAILURE() << "all or nothing, the page does not fail";
        } catch (imagefiles::Failure const& failure) {
            EXPECT_EQ(std::string(failure.what()).rfind("page.png: the analysis gave up on 1 part of the scan: (", 0),
                      0u)
                << failure.what();
        }
    }
}

// A print that the analysis finds only on a part of the page it would give
// up as no photo's (its picture cut off with a strip of the box about its
// neighbours) goes through the fit and the faint-side step there as any
// print does: a step failing on it costs that print alone, given up where
// the step had it, with the step's name and its failure.
TEST(CropscanGivesUp, APrintFoundOnAPartPassedOverThatAStepFailsOn)
{
    cropcorpus::RenderedPage const rendered = cropcorpus::Render(cropcorpus::ShoeboxPage(3117), 100, Shelf());
    ASSERT_EQ(rendered.truth.size(), 6u);
    CropPhotos::RotatedFRectangle const& failing = rendered.truth[3].corners;
    cropscan::Scan const scan = cropcorpus::ScanOf(rendered);
    cropscan::Settings settings;
    settings.resolution = 100;
    std::vector<cropcorpus::Candidate> others;
    for (cropcorpus::Candidate const& candidate : cropcorpus::Candidates(cropscan::FindPhotos(scan, settings, "whole")))
        if (cropcorpus::IntersectionOverUnion(candidate.rect, failing) < 0.5)
            others.push_back(candidate);
    ASSERT_EQ(others.size(), 5u) << Listed(others);

    for (char const* const step : {"the fit to the sides", "the faint-side step"}) {
        SCOPED_TRACE(step);
        settings.beforeStep = [&](char const* name, CropPhotos::RotatedFRectangle const& print) {
            if (std::string(name) == step && cropcorpus::IntersectionOverUnion(print, failing) > 0.5)
                throw imagefiles::Failure("a fault for the test");
        };
        std::vector<cropscan::GivenUp> givenUp;
        std::vector<cropcorpus::Candidate> const found
            = cropcorpus::Candidates(cropscan::FindPhotos(scan, settings, "page.png", givenUp));
        EXPECT_EQ(Listed(found), Listed(others));
        // Given up where the step had it: the faint search's box may hold
        // the print before the part passed over does, within its sides.
        ASSERT_EQ(givenUp.size(), 1u);
        EXPECT_GT(cropcorpus::IntersectionOverUnion(givenUp[0].where, failing), 0.5)
            << testing::PrintToString(givenUp[0].where);
        EXPECT_EQ(givenUp[0].why, std::string(step) + " failed (a fault for the test)");
    }
}

// Pages of the corpus drawn at another resolution, where a fault of theirs
// shows: at 100 dpi the analysis works on the page as it is, not on blocks
// of samples averaged.
TEST(CropscanAtOtherResolutions, FindsEveryPrintAndNothingElse)
{
    // A few neighbours of a shoebox page, the rest of its prints taken off.
    auto only = [](ScanPage page, std::initializer_list<std::size_t> kept) {
        std::vector<cropcorpus::LaidPrint> prints;
        for (std::size_t k : kept)
            prints.push_back(page.prints[k]);
        page.prints = prints;
        return page;
    };
    struct Case {
        ScanPage page;
        double dpi;
    } const cases[] = {
        // A faded brick wall whose pale mortar runs from side to side.
        {cropcorpus::EdgePage(333), 100},
        // A mini instant print, 2.13 inches across, its turn misread in a
        // frame 7 levels darker than the paper.
        {cropcorpus::InstantPage(130), 100},
        // Three prints in a corner, a few samples apart: the search's box
        // about the top one reaches down over the one below it and into
        // the third beside that, which the search found apart from where
        // the box ends. The strip cut off the box at the seam is the
        // third's, and it grows back over it.
        {cropcorpus::ShoeboxPage(393), 300},
        // A faded brick wall packed among five prints falls apart into
        // pieces of its pale mortar, some turned by many degrees; one
        // piece's box reaches over the gap into its neighbour's.
        {cropcorpus::ShoeboxPage(82), 100},
        // A print in a white margin laid a few samples beside a brick wall
        // pushed against the glass's edge, their gap blurred short of the
        // paper's tone: the margin's side walks over the wall to the edge,
        // and the wall, a whole print on its own sides, is no piece of it.
        {only(cropcorpus::ShoeboxPage(270), {4, 5}), 100},
        // A print in a white margin laid a few samples beside one whose
        // pale sky at the lid's tone leaves its top no edge, a brick wall
        // below that, a hair across their gap: the margin's side walks on
        // over the gap onto the other, which shows paper between the two
        // and is no piece of it.
        {only(cropcorpus::ShoeboxPage(180), {0, 1, 3}), 300},
        // A turned print whose picture washes out to white over a third of
        // it: the white part, a shade off the lid, is found as a piece of
        // its own, a band at the lid's tone between it and the picture,
        // their ends lined up across the band. The picture's faint side
        // walks over the band onto the white part, its own piece.
        {cropcorpus::WashedPage(159), 100},
        // A print whose sky fades towards the lid's tone past a level
        // horizon: a line of it a little off the paper beside reads as near
        // the paper past the print as a line of paper strays, but the sky
        // climbs back from it slowly, no print rising past a gap's floor.
        // The picture's side walks on over the sky.
        {cropcorpus::WashedPage(546), 100},
        // A print beside the lid's dark band along the scan's left edge,
        // touching it at a corner, a wedge of paper between them along the
        // rest: the search takes the band in, out past the border.
        {cropcorpus::EdgePage(514), 100},
        // A print turned a degree laid close above an upright one in a white
        // margin: the two are found as one and cut apart, and the turned
        // piece, fitted only about the pair's turn, came out upright.
        {cropcorpus::ShoeboxPage(176), 150},
        // Seven prints found as one box, cut across twice before the top
        // row is cut down: two prints side by side there, together a
        // print's shape, were kept whole with no cut left to part them.
        {cropcorpus::ShoeboxPage(77), 150},
        // A faded print found short of its bottom, two prints laid across
        // below it closer than their blurs: no line of paper shows between,
        // only the lines dipping towards the paper's tone at the gap, and
        // its faint part grows down to that dip.
        {only(cropcorpus::ShoeboxPage(77), {0, 1, 3, 4, 5}), 100},
        // The whole page: beside them an instant print whose pale frame
        // shows in blue alone, laid a few samples from its neighbour: past
        // the frame's edge the lamp's line runs into the neighbour's shadow
        // at one tone, and the frame's side there ends as wide as the one
        // across from it.
        {cropcorpus::ShoeboxPage(77), 100},
        // An instant print whose frame shows in blue alone, packed against
        // the glass's edge, a print a few samples above it and another
        // beside it: only its wide bottom frame steps to the paper. Its top
        // and the side along the edge lie on the frame's own edge already,
        // the lamp's line along them; past the other side the frame runs
        // out to the lamp's shadow, the neighbour's picture right after.
        {cropcorpus::ShoeboxPage(357), 100},
        // Seven prints in two rows found as one box, three side by side
        // in one row: the cuts that part them all run four deep.
        {cropcorpus::ShoeboxPage(190), 150},
        // A faded brick wall among them whose pale mortar runs down it in
        // long lines, found as two pieces a column of bricks apart: the
        // smaller lies within the wall, its picture beside both sides of
        // every walk out, and each walk towards the other ends in mortar.
        // Side by side, in line, no paper along the middle of the gap,
        // they are taken together and grow to the whole wall.
        {cropcorpus::ShoeboxPage(190), 300},
        // Two prints side by side found as one and cut apart where they
        // meet: each piece fitted on its own sides reaches past the cut
        // where a whole print's fit would, and the cut, judged on those
        // fits, was undone, the pair left one.
        {cropcorpus::ShoeboxPage(312), 300},
        // A print in the scan's top right corner, its margin running off
        // the top and the right, its picture plain along its top: the
        // picture's edge blurs into lines that, with the margin's beyond
        // them, read at the paper's level, a step the margin's own.
        {cropcorpus::EdgePage(384), 100},
        // A print in a margin running off the bottom, a strip of paper
        // between it and the lid's dark band along the left edge, in the
        // corner where the light falls off: the paper's level there lies
        // between the margin's and the strip's, and the margin's band seems
        // to run on to the border over the strip and the lid.
        {cropcorpus::EdgePage(438), 150},
        // An instant print among six, its white frame outlined just
        // outside by the lamp's thin dark shadow: the shadow is the frame's
        // outline, no dark band of a margin of its own, and the frame is
        // found whole.
        {cropcorpus::ShoeboxPage(310), 100},
        // An instant print in a frame of one tone on a lid that darkens
        // across the page, laid beside another: the frame stands off the lid
        // along three sides, but along the fourth, where the lid is lightest,
        // only the lamp's lit line outlines it, and the light falling off
        // across the print reads the frame there lighter than the others do.
        {only(cropcorpus::ShoeboxPage(331), {4, 5}), 150},
        // An instant print, two hairs across its picture from the print
        // beside it, whose frame steps off the lid along three sides and
        // along its wide bottom in half the stretches only, on one line
        // along both halves of it: the frame was lost, and the print found
        // as its picture.
        {cropcorpus::ShoeboxPage(162), 150},
        // The same at 100 dpi, where the lamp's lit line just inside the
        // frame's edge along the side facing the print beside it stands off
        // the lid by twice the frame's step, and hairs across the lid there
        // spread the lid's lines far more than the frame's: the lit line
        // was taken for the frame's band in one of the side's few stretches
        // the hairs leave, and the frame's edge, shown in half of them, was
        // lost. Found as its picture, the print's frame was then taken into
        // its neighbour by the lamp's line along its edge.
        {cropcorpus::ShoeboxPage(162), 100},
        // An instant print laid a narrow gap of lid beside a print in a
        // white margin, its frame a few levels off the lid: the frame steps
        // off it along the right and the bottom, by 4 and 7 levels, the
        // lamp's lit line outlines the top, and the left, beside the other
        // print, shows its step of 4 levels in half its stretches, its tone
        // on the scan the others' own. Held to the bottom's step, the left
        // lost the frame, and the print was found short by its width.
        {cropcorpus::ShoeboxPage(537), 100},
        // An instant print turned two degrees in a compressed scan, its
        // frame a few levels off the lid in blue only: the frame steps off
        // the lid along its top and right, the lamp's lit line outlines its
        // left, where the scan rings about the picture's edge, and its wide
        // bottom shows its step in half its stretches. The frame was lost,
        // and the print found as its picture.
        {cropcorpus::ShoeboxPage(95), 100},
        // A pale picture of fine texture, a web of thin strands, a hair
        // from it across the gap running on over the white frame of the
        // print beside it, touching the frame row after row: the hair is
        // no part of either, and the print beyond the web keeps its side.
        {cropcorpus::ShoeboxPage(583), 150},
        // A print in a white margin with scalloped sides, turned a degree
        // and a half, which the search reads as turned five: its box's
        // bottom lies out over the paper farther than the fit reaches, and
        // the side, with no edge of its own there, stayed in the box's place.
        {cropcorpus::ShoeboxPage(308), 300},
        // A print below another and a sixth of an inch beside a third: the
        // search's box about the two reaches a third of an inch into the
        // third, whose white cup's rim crosses the box's side over an
        // eighth of its length. The strip is cut off all the same, and the
        // third, fitted from the search's box onto a line of its picture
        // just in from the strip, grows back over it.
        {cropcorpus::ShoeboxPage(641), 300},
        // A print turned a degree and a half that the search passes over,
        // a faint band along its bottom outside it that the search's mask
        // clears: its upright box, taken from the mask as the search
        // cleaned it, ends at the print's bottom, and the fit turns and
        // places it.
        {cropcorpus::ShoeboxPage(735), 150},
        // A print whose top is washed out to the paper's tone in a wavy
        // band, found short of it, turned a degree and a half above two
        // prints laid upright a sixteenth of an inch apart, which the
        // search takes in one box: the short piece's box, its turn misread
        // along the wave, reaches a few samples into that box. Fitted, the
        // piece lies clear of it across a wedge of paper, and is no piece
        // of the two.
        {cropcorpus::ShoeboxPage(688), 150},
        // A print in a deckled margin below the gap between two others: the
        // search's box about the left one and a third below it, its side in
        // line with the gap, reaches into the deckled print, and the strip
        // cut off there ends past that print's fitted sides by its edge's
        // blur and teeth. The print grows back over it all the same.
        {cropcorpus::ShoeboxPage(594), 150},
        // A print with a white band along its bottom laid a few samples
        // above one of the same width in line with it, whose corner is
        // folded over: the band's faint side walks over the gap onto the
        // dog-eared print, which shows its own edge along every side but
        // near the fold, and is no washed-out piece of the first.
        {cropcorpus::ShoeboxPage(688), 300},
        // A print a tenth of an inch below the scan's top, its sky there a
        // few levels off the lid for a quarter inch: the search finds the
        // strip above the sky and passes over the rest, and the faint walk
        // up across the sky ends at the border. The strip, no print's size,
        // lies in line with the rest, faint print between: one print.
        {cropcorpus::ShoeboxPage(154), 300},
        // A turned print laid just below the scan's top, a twentieth of an
        // inch of paper between them at one end, that the search reads as
        // turned a degree more: its box's top lies along the border and
        // past it, farther from the print's own top than the fit reaches.
        // The top is no side along the border, where no edge shows: the
        // print ends in the paper short of it, and the top comes in onto
        // its edge.
        {cropcorpus::ShoeboxPage(447), 300},
        // A print in a white frame turned two degrees, its top a twentieth
        // of an inch below the scan's top at one end and a seventh at the
        // other: the frame's step to the lid shows in only half the
        // stretches along the top, the paper beyond too narrow or the lid's
        // band too near in the rest, and the top went out to the border.
        {cropcorpus::ShoeboxPage(581), 100},
        // An instant print a fifth of an inch below the scan's top, on a lid
        // lighter towards the top left: its frame steps off the lid by 5 to
        // 7 levels along its right and wide bottom, 4 along its left, but by
        // 2 to 3 along its top, under the least step, the paper past it all
        // the same. The top, near the border, was taken for a side the frame
        // runs off along, which it does not, and the print found as its
        // picture.
        {cropcorpus::ShoeboxPage(2132), 100},
        // A washed-out print of grass a few levels off the lid, which the
        // search reads as turned nearly six degrees, beyond the wide
        // stage's turn: the fit leaves three sides bare, on lines of the
        // grass crossing the box. The deviation from the paper places it
        // upright, and its own edges there bear that out.
        {cropcorpus::ShoeboxPage(545), 150},
        // A faded print turned a degree, the lamp's thin line just outside
        // its sides, which the search reads as upright: a line crossing the
        // bundle of its edge and the lamp's line at the search's turn
        // gathers points all along every side, a few from each, and the
        // fine stage alone held the print upright.
        {cropcorpus::ShoeboxPage(745), 300},
        // A print in a white margin laid a few samples below another: the
        // gap between them holds one line of paper and the lamp's shadow,
        // too few for the margin's step to the paper, and the margin's side
        // there ends where its band falls to the paper, short of the other.
        {cropcorpus::ShoeboxPage(745), 150},
        // A print in a white frame a shade lighter than the lid, its side
        // there showing no edge, laid a twentieth of an inch beside a turned
        // one that washes out to white along its top, found as a piece below
        // that: the gap's floor, blurred a few levels off the paper, reads
        // as faint print, and the frame's side walked over it onto the other
        // print.
        {cropcorpus::ShoeboxPage(241), 300},
        // A print whose dark picture runs to its side laid a twentieth of an
        // inch beside a pale one of fine texture, both upright, their ends
        // lined up: past the edge, one line of the gap's floor blurred a
        // level off the paper, then the pale print, no farther off it than
        // a pale sky, and the side walked on over it.
        {cropcorpus::ShoeboxPage(482), 300},
        // A mini instant print whose frame is as pale as the lid laid an
        // eighth of an inch beside another, the two turned two degrees apart:
        // the frame's faint side walked over its own pale edge and on over
        // the wedge of paper onto the other print.
        {cropcorpus::ShoeboxPage(390), 100},
        // A faded brick wall whose pale mortar alone reaches the mask, a
        // sparse web of thin lines, a hair from it across the gap to the
        // print beside it: the web, a fifth of the stretch it spans in each
        // row, is the wall's picture, no hairs.
        {cropcorpus::ShoeboxPage(937), 100},
        // A faded launch pad whose pale sky reaches the mask as a sparse
        // web, a hair from it across the gap to the print beside it.
        {cropcorpus::ShoeboxPage(944), 100},
        // The same kind of faded brick wall, worked at 75 dpi: its mortar
        // falls into pieces there, and kept, two strips of them along the
        // wall's right side were searched as prints of their own.
        {cropcorpus::ShoeboxPage(840), 300},
        // A faded brick wall worked at 75 dpi, its mortar in pieces two
        // samples apart and a hair from it across the gap: the web, closed
        // across them, is found as the wall.
        {cropcorpus::ShoeboxPage(937), 300},
        // A print whose snow along its bottom lies a few levels off a
        // tinted lid, its drifts lightening to the lid's very tone by its
        // right side: the faint part along the bottom stops a shade short
        // of the paper's level there, as a smudge would, but lies along the
        // whole side, and the bottom walks on over it.
        {cropcorpus::ShoeboxPage(985), 100},
        // Eight prints packed in rows, a print's box below the second
        // read as turned ten degrees, which reaches up into the second:
        // its fit finds an edge along one side alone. The box about both,
        // turned as that one, shows no side of its own, and the second,
        // whose edge shows all round, went with it.
        {cropcorpus::ShoeboxPage(619), 300},
        // A print half an inch above a faded one turned four and a half
        // degrees against it: the seam parting their row from the one below
        // runs along the faded print's top, which reads as paper but for
        // its edge, and the raised corner reaches over the seam across the
        // first seven lines in from the upper piece's side. That piece kept
        // the paper down to the seam, farther than the fit reaches.
        {cropcorpus::ShoeboxPage(326), 100},
        // A dark print packed above one turned three degrees from it, whose
        // lamp line lies a few samples past the first's bottom edge, lid
        // between them: the search took the line in with the first, the
        // wide fit, the first's edge at its reach, set the bottom side on
        // the line, and the second, growing up to its faint top, ran into
        // the first's box.
        {cropcorpus::ShoeboxPage(370), 150},
        {cropcorpus::ShoeboxPage(370), 300},
        // Two instant prints one above the other on a bluish lid, turned a
        // degree apart, a wedge of paper between them: their white frames
        // lie within the paper's reach of the lid, and lines through the
        // frames past the wedge's narrow end, crossing the lamp's shadow
        // along the upper print's bottom, read as paper as fully as the
        // gap's. The first such line ran through both frames, no print's
        // edge along it beside the lower piece, and the two stayed one. At
        // 150 dpi the lower print's piece, its frame's wide bottom past the
        // search's box, is its picture and the top of its frame, narrower
        // than a print, and the margin step takes it out to the frame.
        {cropcorpus::ShoeboxPage(460), 100},
        {cropcorpus::ShoeboxPage(460), 150},
        // A faded print over the corner an uneven lid falls to, its picture
        // pale along its side a few samples from a dark print laid beside
        // it, the lamp's shadow darkening their gap: at the working
        // resolution the gap's floor stands a few levels off the paper, and
        // the pale side walked on over it onto the dark print. Before that,
        // the faded print lifted the paper's fit in its corner.
        {cropcorpus::ShoeboxPage(599), 100},
        {cropcorpus::ShoeboxPage(599), 150},
        {cropcorpus::ShoeboxPage(599), 300},
        // On an even lid, a print whose white margin, a few levels off the
        // lid, runs off the scan along its border (about a corner, or along
        // one edge): the paper about the rest of the edges lies on the fit
        // to all, the margin's stretch off it, and that stretch is no lid a
        // pale print pulled the fit off.
        {cropcorpus::EdgePage(322), 100},
        {cropcorpus::EdgePage(463), 100},
        {cropcorpus::EdgePage(564), 100},
        // A faded print found short of its bottom, a print turned two
        // degrees laid below it, the lid between them a wedge a few samples
        // wide: no line along the faded print's bottom reads as paper all
        // the way, and its faint part, walked on into the turned print,
        // never ended. It ends short of that print, at the gap's floor. At
        // 150 dpi the turned print is an instant print in a frame a level or
        // two off the lid, and the faded print's right side, walked again
        // along the longer side, read its blur and the lamp's shadow as a
        // faint band: it stays where the print was found to end.
        {cropcorpus::ShoeboxPage(331), 150},
        {cropcorpus::ShoeboxPage(321), 100},
        // The same with a wider gap, whose lid reads a level off the paper
        // beside the prints: its lines are neither paper nor print, and the
        // lit line along the turned print's top reads as print before it.
        // The print ends at the gap's floor, not where the turned print
        // begins.
        {cropcorpus::ShoeboxPage(625), 100},
        // A dark print an eighth of an inch above a print whose frame lies
        // a few levels off the lid: the search took the frame's lit top
        // line in with the dark print, and the fine fit, its bottom edge
        // past its reach across the lid between them, set the bottom side
        // on that line.
        {cropcorpus::ShoeboxPage(714), 150},
        // A pale print in a deckled white margin lighter than the lid, the
        // margin parted from the picture by a line at the lid's tone, its
        // teeth wide enough to be kept and the strip between them not: the
        // strip along two sides was taken for hair, and those sides drawn in
        // to the picture's.
        {cropcorpus::ShoeboxPage(667), 150},
        // The same page at 100 and 300 dpi: beside it, a cat's picture
        // whose top comes to the lid's very tone, shown only by the lamp's
        // light along the print's white cut edge, on the tinted lid farther
        // off it than a pale part of a picture lies; at 300 dpi the print's
        // left side, by the glass's edge, is fitted out on the lid so far
        // that the lines outside its own lamp's line run off the scan.
        {cropcorpus::ShoeboxPage(667), 100},
        {cropcorpus::ShoeboxPage(667), 300},
        // A pale print whose picture comes to the lid's tone near its
        // bottom, a few levels lighter: there it falls into pieces joined to
        // the rest through small parts the opening keeps, lighter than the
        // lid as a white margin's strip is, but at the mask's level. They are
        // no fringe of the print: kept, they drew its bottom side out to
        // them and turned it half a degree.
        {cropcorpus::ShoeboxPage(16), 300},
        // A faded print of grass in the corner between a print laid close
        // above it and the glass's border, found short of one side, a strip
        // of its rest found on its own: beyond one neighbouring side the
        // print above, beyond the other a corner of the lid, which the grass
        // along that side stands off by less than half the level. The lines
        // walked out
        // carry the picture on at its tone and grain up to the paper, and
        // the side goes out to the print's end.
        {cropcorpus::ShoeboxPage(305), 150},
        // A tight block of four prints laid a little out of line: the
        // search's box about the two on the right has the side of the lower
        // one, which stands out, and reaches past the upper one's edge a few
        // samples onto the print to its left. Merged as pieces of one print,
        // the four became one, and no straight seam crosses the block: its
        // gaps step where they meet.
        {cropcorpus::ShoeboxPage(394), 100},
        // The same block at 150 dpi: the top left print's picture runs out
        // to its own edges along the glass's border and the print below,
        // but along its right side lies a white deckled margin, ending a
        // sample or two short of its neighbour. No side shows the margin's
        // step to the lid, and the print was fitted to its picture, the
        // margin left off; the band itself tells the margin's tone.
        {cropcorpus::ShoeboxPage(394), 150},
        // A faded print as pale as the lid, packed between a white print
        // and the scan's left border, its sides shown only by the lamp's
        // thin lines: made smaller four times over, each line reads as its
        // two flanks a few samples apart, and the fit took the turn that
        // crosses them, eight tenths of a degree off the print's, its lines
        // gathering about as many points as either flank.
        {cropcorpus::ShoeboxPage(103), 300},
        // A brick wall under a burnt-out sky a few levels off the lid, laid
        // a tenth of an inch below the scan's top edge, found as its bricks:
        // only the lamp's lit line along the print's top shows where it
        // ends, a few samples off the border at the working resolution.
        {cropcorpus::ShoeboxPage(264), 150},
        {cropcorpus::ShoeboxPage(264), 300},
        // A washed-out print as pale as the lid, packed beside a framed
        // print and joined to the one below by a hair: the rectangle about
        // them holds a seam down the narrow gap beside the framed print, but
        // a hair lies across it, and a seam turned a degree to slip past the
        // hair through the pale picture holds a sample or two more paper.
        // The framed print's edge beside that one runs off its side, and the
        // cut there does not stand; the seam along the gap does.
        {cropcorpus::ShoeboxPage(898), 150},
        // Two prints turned a degree apart whose pale tops come near the
        // lid's tone, joined by a hair to the print above: the seam between
        // them runs along the one's edge down the wedge of the gap, and the
        // other, fitted short of its pale top to its picture, meets the
        // seam at one end only.
        {cropcorpus::ShoeboxPage(890), 150},
        // At 100 dpi the hair carries the search's box about the print above
        // over the gap to the pale top of the one below, a sample past the
        // wide fit's reach of its own bottom edge: the corners of the two
        // prints below, turned against it, reach into the box's bottom line,
        // and the side stayed there, paper between it and the print's edge.
        {cropcorpus::ShoeboxPage(890), 100},
        // A washed-out print packed above a wider one across a wedge of a
        // gap, the lamp's shadow along its pale bottom: the edge beside the
        // seam steps from the shadow's far flank, where the wedge is wide,
        // to the print's own edge, and a line through all of it turns off
        // the print's side by those steps.
        {cropcorpus::ShoeboxPage(815), 150},
        // An instant print packed among others, the fit on its own edge
        // along its narrow frame sides and on its picture's along the wide
        // bottom frame, which meets the print below across a gap too narrow
        // for the paper to show: no side steps to the paper, and the frame's
        // band out to the lamp's line in the gap tells where the print ends.
        {cropcorpus::ShoeboxPage(822), 100},
        {cropcorpus::ShoeboxPage(765), 300},
        // An instant print whose white frame stands a few levels off the
        // lid, a hair across one side and a neighbour closing in on it: the
        // paper's fit about it, drawn partly from the frame, lies a level or
        // two over the lid, and the lid past the frame's edge reads under
        // the fit by more than the fit may miss elsewhere.
        {cropcorpus::ShoeboxPage(766), 100},
        // The same in colour: a white frame on a yellowed lid stands off it
        // in blue alone, where the lamp's line along the narrow frame sides
        // blurs into the frame's offset; it shows in red and green, where
        // the frame is the lid's own tone.
        {cropcorpus::ShoeboxPage(765), 150},
        // A print washed out to the lid's tone but for its pale coins, which
        // the search reads as a part turned 35 degrees: that box reaches off
        // the scan and over the print beside it, and its fit finds an edge
        // along one side alone. The faint search kept off the box, and the
        // washed print was given up under it.
        {cropcorpus::ShoeboxPage(782), 300},
        // The same washed print at a coarser scan, laid against the glass's
        // edge: found on its coins, its pale ground out to the lamp's light
        // line along its left side reads a level or two off the paper,
        // below what tells a line of print, over a fifth of an inch.
        {cropcorpus::ShoeboxPage(782), 100},
        // At 150 dpi its top is found a few samples inside the ground too,
        // and the band beyond that side, walking out from the left one,
        // reads the lamp's light line along the top, several levels off
        // the paper the band beyond the bottom reads: taken together, they
        // put the paper's level at the ground's.
        {cropcorpus::ShoeboxPage(782), 150},
        // An upright print in a compressed colour scan, its dark picture
        // running to its top edge, the lamp's lines along its sides: its
        // edge rings in colour across the file's block out to the block's
        // seam a dozen samples above it, a faint line in colour alone along
        // the top, with paper between. It is no lamp's line (a shadow or a
        // light stands out in brightness too), and the top stays on its edge.
        {cropcorpus::ShoeboxPage(897), 100},
        // A picture over a band of snow as pale as the tinted lid, found to
        // the snow's wavy top: only the lamp's shadow along the print's
        // bottom shows where it ends, a few samples short of a dark print
        // laid below along part of that side, which has no line of its own.
        // A hair lies across the snow along a quarter of the side.
        {cropcorpus::ShoeboxPage(905), 100},
        // A burnt-out sky over a cat's face, a hair across the sky near the
        // print's right end: the lamp's line past the sky, not the hair,
        // ends the print.
        {cropcorpus::ShoeboxPage(565), 150},
        // A pale star field turned a degree and a quarter, found upright,
        // its sides blurred at the working resolution into a bundle with
        // the lamp's lines beside them: the fine stage's upright lines
        // gather each side's points along most of it, the lines past its
        // reach more. No margin shows the turn to the steps after the fit;
        // the wide stage takes it, the print no wider for it.
        {cropcorpus::ShoeboxPage(814), 300},
        // A deckled print in a white margin among six, fitted on every side
        // to the line its scallops' edge points crowd about, two thirds of
        // their depth inside their tips: found short of its paper all round.
        {cropcorpus::ShoeboxPage(836), 100},
        // Three deckled prints among six, found so; one of them with a pale
        // sky over a dark picture, its margin's edge along that side taken
        // for a compressed file's ring about the picture's edge, the side
        // set on the picture.
        {cropcorpus::ShoeboxPage(876), 100},
        // An instant print in a frame a few levels off an uneven lid, in
        // blue alone, its left side along a narrow gap at the paper's
        // level: its wide bottom frame, drawn into the paper's level about
        // it, steps to the lid in only five of its twelve stretches, all on
        // one line.
        {cropcorpus::ShoeboxPage(331), 100},
        // Four prints in two rows, laid by hand a few samples apart, each
        // turned its own way: the gaps are wedges that step where they
        // meet, and no straight seam holds paper along nearly all of its
        // length. The block is parted along most of it, and each row cut
        // at its own seam. The fourth's white margin, a corner folded over,
        // lies too close below the second row for its top to step to the
        // paper, and its left, too close beside the print there, is its
        // own edge already: the top's margin ends in the narrow gap.
        {cropcorpus::ShoeboxPage(791), 100},
        {cropcorpus::ShoeboxPage(791), 150},
        // Six prints, most in white frames or with white skies and snow,
        // laid a little off every edge of an uneven cream lid: in blue the
        // prints' white covers more of the band about the edges than the
        // lid does, and at one level where the lid's falls across tens, and
        // lies farther off the lid than the paper's fit reaches. Taken for
        // the paper there, it left the whole page standing off it.
        {cropcorpus::ShoeboxPage(2117), 100},
        {cropcorpus::ShoeboxPage(2117), 150},
        {cropcorpus::ShoeboxPage(2117), 300},
        // A square instant print in a grey frame a few levels off a
        // yellowish lid, found as its picture: the lamp's lines show three
        // sides of the frame, and the fourth, lit too faintly past a frame
        // as wide, ends where the frame stops standing off the lid.
        {cropcorpus::ShoeboxPage(981), 100},
        // A print laid a sixth of an inch beside one in a white margin, a
        // hair and a fingerprint across their gap: the search's box reaches
        // over the gap to the other's edge, past the fit's reach of the
        // print's own, and the gap under the fingerprint is paper all the
        // same.
        {cropcorpus::ShoeboxPage(2171), 300},
        // A faded print of pale gravel laid close beside another, a hair
        // across both: its specks a few levels off the paper lie along the
        // lines inside its side, scattered, no mark across a gap, and the
        // side stays on its edge.
        {cropcorpus::ShoeboxPage(2234), 150},
        // A print in a white margin, a corner folded over, laid a few samples
        // beside one of two prints the search takes in one box, its picture
        // with them: the box is cut at its seams into the two, the print's
        // part cut off as a strip. Of the print the search found apart only a
        // sliver along its far side, without a side of its own, nothing to
        // grow over the strip, and it was given up as a part no photo was
        // found on.
        {cropcorpus::ShoeboxPage(3117), 100},
        // An instant print whose white frame lies at the lid's very tone,
        // found as its picture with the frame's top and right: the lamp's
        // lines outline the frame's left side and its wide bottom. The
        // bottom, tried first, looked for the left side's line going on past
        // it where that side stood, inside the frame, and found none; the
        // left then moved out to its line, and the bottom stayed short.
        {cropcorpus::ShoeboxPage(3002), 100},
        // Two prints of a night launch, one above the other, each with its
        // top washed out to the paper's tone, between a print found whole
        // on its own sides above and to the left and another below and to
        // the left: the search's one box over the column reaches over the
        // whole print's edge, and the rectangle about the two, fitted, lay
        // over the print below as well, four prints in one. Kept apart, the
        // column's box is cut where its two prints meet.
        {cropcorpus::ShoeboxPage(3071), 100},
        // Three prints found as one rectangle, a print found whole merged
        // with the search's box about the two beside and below it, reaching
        // over the edge of a print found whole to the left, below another
        // found whole: the rectangle about the two lay over that one too.
        // Kept apart, the rectangle of three was cut along its seams and the
        // strip over the whole print's edge went with the print beside it.
        {cropcorpus::ShoeboxPage(4143), 150},
        // A faded print laid a few samples beside a brick wall under a pale
        // sky, above another faded print: the search takes its blobs in the
        // mask together at a turn 17 degrees off the print's, past what the
        // fit turns, and the fit finds no side of its own in that box. The
        // faint search kept off the search's boxes and passed the print over
        // under it, and it was given up.
        {cropcorpus::ShoeboxPage(2246), 150},
        // A faded print of grass under a pale sky, turned a degree among
        // five others: the search reads its blobs at a turn 17 degrees off,
        // and the fit finds its edge along one side alone. It was found so
        // turned, the faint search kept off that box.
        {cropcorpus::ShoeboxPage(2045), 150},
        // A faded brick wall beside a deckled print, the search's box about
        // its mortar turned 15 degrees: the fit finds the wall's own edge
        // along one side alone, and the faint search kept off that box.
        {cropcorpus::ShoeboxPage(948), 100},
        // A narrow print in a white margin at the lid's tone laid a few
        // samples beside a larger one, the two found as one: the piece cut
        // off at the gap is fitted to the narrow print's picture, smaller
        // than a print, its side at the cut in from the seam by the margin's
        // width as well as the gap's. Taken for a picture cut short, it left
        // the two prints one.
        {cropcorpus::ShoeboxPage(3065), 300},
        // A print in a white margin a few levels off a tinted lid, laid a
        // few samples beside another and found to its picture's edge on the
        // right: the top, the right and the bottom show the margin's step,
        // and the left, the margin inside it out to the neighbour, is the
        // print's own edge already. No edge shows in the gap there and the
        // margin across is too wide for it; the side, taken as lacking its
        // margin, left the print on its picture.
        {cropcorpus::ShoeboxPage(3089), 100},
        // A print whose sky, washed out to the lid's tone along its top,
        // shows where it ends only by the lamp's lit line, laid a few
        // samples below another print turned half a degree from it: their
        // gap narrows to less than a blur at one end, and along the whole
        // side it reads farther off the paper than the sky does; past it,
        // the other print's dark picture swings with its grain. The line
        // was taken for a mark on the paper past the print's side, and the
        // print was found below its sky.
        {cropcorpus::ShoeboxPage(4233), 100},
        // A print whose sky, washed out to the lid's tone over hills, lies
        // a few samples below a print turned more than half a degree from
        // it: at the narrow end of their gap the other print's dark edge
        // lies just past the lamp's lit line, which seemed to stand out of
        // the lines beside it along half of the side alone.
        {cropcorpus::ShoeboxPage(4208), 100},
        // An instant print at the scan's top edge, its white frame a few
        // levels off a lid that darkens towards the top, found with the
        // frame's top and right, where the lid stands farther off, and to
        // its picture's edge on the left and the bottom: those two show the
        // frame's step. The top, a few lines of lid between it and the
        // border, shows the step at the side itself along half its length,
        // too little to say the frame runs off the scan or ends past it, and
        // the print was left on its picture.
        {cropcorpus::ShoeboxPage(3240), 150},
        // A print whose lower third washes out to snow at the lid's tone,
        // a hair lying over the snow and curving along the print's bottom
        // for a third of its width: the lines the hair crosses read farther
        // off the paper than the snow does, and the search for the lamp's
        // shadow along the bottom ended at them, the print found above its
        // snow.
        {cropcorpus::ShoeboxPage(4463), 100},
        // An instant print in a grey frame on a lid tinted blue, laid a few
        // samples beside another: in green only its right side shows the
        // frame's step to the paper past the blurs, and its wide bottom the
        // lamp's shadow at its edge, past which the paper reads darker than
        // the frame by more than half as far as the shadow does. The paper
        // was taken for the shadow running on, no thin line, and the right
        // side was left at the picture's edge.
        {cropcorpus::ShoeboxPage(4385), 100},
        // A print whose snow, washed out along its bottom a few levels darker
        // than the lid, shows where it ends only by the lamp's shadow: the
        // deviation, a size, reads the shadow hardly farther off the paper
        // than the snow, and smoothed it stood out of the snow by less than
        // the level. Darker than the snow and the lid past it alike, it is
        // the print's shadow all the same; the print was found above its
        // snow.
        {cropcorpus::ShoeboxPage(4128), 300},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page.name << " at " << c.dpi << " dpi");
        cropcorpus::RenderedPage const rendered = cropcorpus::Render(c.page, c.dpi, Shelf());
        ExpectEveryPrintAndNothingElse(rendered, FoundOn(rendered, c.page.name, c.dpi));
    }
}

// Prints that must be found on pages whose other prints the analysis does
// not yet all place, or that a page's score leaves aside (a print with a
// faint margin): each print named is found, whatever becomes of the rest.
TEST(CropscanAtOtherResolutions, FindsThesePrintsOfAPage)
{
    struct Case {
        ScanPage page;
        double dpi;
        std::vector<std::size_t> prints;
        // The least IoU each print named is found at, where one found a few
        // samples off its edge is no better than one missed.
        double close = 0.0;
    } const cases[] = {
        // Two faded prints a few samples apart beside a plain one: the
        // passed-over step draws a box about their blobs in the mask that
        // reaches across the gap into the plain print, which the fit finds
        // no side of its own in. The faint search keeps off the search's
        // boxes, and passed the second faded print over under it.
        {cropcorpus::ShoeboxPage(667), 100, {4}},
        // A print as pale as the lid but for its right part, laid a few
        // samples beside a white one, the gap between them a wedge: that
        // part, shorter than a print, was taken with the white print, and
        // the rectangle about both grown over the pale print's rest, one
        // box over the two.
        {cropcorpus::ShoeboxPage(103), 300, {4}},
        // The print in a deckled white margin of the page at 150 dpi (above).
        {cropcorpus::ShoeboxPage(667), 100, {0}},
        {cropcorpus::ShoeboxPage(667), 300, {0}},
        // A print with a sharp side laid a few samples beside one at the
        // lid's own tone: the gap shows in that side's blur as one line
        // reading as the lid past the pale print does. The sharp print was
        // grown over the pale one up to that lid.
        {cropcorpus::ShoeboxPage(482), 150, {0}},
        // A print in a white margin at the paper's tone beside others, the
        // margin a few levels off the paper in one stretch along the top of
        // its left and right sides, as a fingerprint over a gap would be:
        // the margin's lines past the print's edge were taken for a gap and
        // both sides brought in over the margin.
        {cropcorpus::ShoeboxPage(614), 150, {1}},
        // A print laid beside another, square to it, the lid between them
        // as wide as a fifth of an inch and a hair across it along a
        // quarter of the side: the hair lifts the whole side's average of
        // that lid off its floor where it is clear, and a faint crest in the
        // lid just before the other print was taken for the lamp's line
        // beyond a pale part, the side moved out over the lid to it.
        {cropcorpus::ShoeboxPage(4483), 100, {3}, 0.99},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page.name << " at " << c.dpi << " dpi");
        cropcorpus::RenderedPage const rendered = cropcorpus::Render(c.page, c.dpi, Shelf());
        std::vector<cropcorpus::Candidate> const found = FoundOn(rendered, c.page.name, c.dpi);
        cropcorpus::PageScore const score = cropcorpus::Score(rendered.truth, found);
        for (std::size_t i : c.prints)
            EXPECT_TRUE(score.outcomes[i].found && score.outcomes[i].iou >= c.close)
                << "print " << i << ": best IoU " << score.outcomes[i].iou << ", turn off by "
                << score.outcomes[i].turnError << " degrees; found:" << Listed(found);
    }
}

// The paper's level as the analysis measures it on a page whose lid falls
// evenly across it by 15 to 25 levels, under six prints packed 5 to 40
// samples apart from the top-left corner (the paper left along the right
// and the bottom edges, a strip of each): measured where it is, under the
// prints and between them too, for there the prints are told from it. On
// a shoebox page too, eight prints packed a tenth of an inch off the top
// and left edges, the first a faded print over the top-left corner whose
// grey lies where the lid's does in the middle of the page, some levels
// above it in that corner, where the lid falls to: measured in red and in
// green, as the analysis measures each channel of a colour page. And on an
// even lid, a print whose white margin runs along the scan's border about a
// corner, some levels below the lid's there, the only paper the edges show
// so far into the corner: the margin is not the paper.
TEST(PaperLevelOnCorpusPages, FollowsAnUnevenLid)
{
    auto laid = [](double fall, double degrees) { // towards which it falls
        ScanPage page;
        page.width = cropcorpus::kA4Width;
        page.height = cropcorpus::kA4Height;
        page.colour = true;
        page.paper = cropcorpus::Tone(238, 240, 244);
        page.falloff = 0.02;
        page.paperFall = fall;
        page.paperFallDegrees = degrees;
        auto print = [](char const* photo, double x, double y, double width, double height, double degrees) {
            cropcorpus::LaidPrint p;
            p.photo = photo;
            p.centreX = x / 150;
            p.centreY = y / 150;
            p.width = width;
            p.height = height;
            p.degrees = degrees;
            return p;
        };
        page.prints = {print("gravel", 202.5, 277.5, 2.5, 3.5, 0.0), print("astronaut_colour", 641.4, 315.0, 3.0, 4.0, 1.48),
            print("hubble_deep_field", 202.5, 897.5, 2.5, 3.5, 1.63), print("camera", 605.0, 897.5, 2.5, 3.5, -0.33),
            print("astronaut_colour", 315.0, 1398.6, 4.0, 3.0, 0.0), print("brick", 893.7, 1361.1, 3.5, 2.5, -1.89)};
        page.prints[0].dark = 205;
        page.prints[0].light = 252;
        return page;
    };
    struct Case {
        char const* name;
        ScanPage page;
        int channel; // measured in: 0 red, 1 green, 2 blue; -1 the grey as read
    } const cases[] = {
        {"falling 16 levels down and a little right", laid(16.0, 69.4), -1},
        {"falling 25 levels down", laid(25.0, 90.0), -1},
        {"falling 20 levels to the right", laid(20.0, 0.0), -1},
        {"falling 15 levels to the top left", laid(15.0, 215.0), -1},
        {"a faded print over the corner it falls to, in red", cropcorpus::ShoeboxPage(599), 0},
        {"a faded print over the corner it falls to, in green", cropcorpus::ShoeboxPage(599), 1},
        {"a print's margin along the border about a corner, on an even lid", cropcorpus::EdgePage(322), -1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ScanPage const& page = c.page;
        cropcorpus::RenderedPage const rendered = cropcorpus::Render(page, 150, Shelf());
        std::vector<std::uint8_t> plane = rendered.grey;
        if (c.channel >= 0)
            for (std::size_t i = 0; i < plane.size(); ++i)
                plane[i] = rendered.rgb[3 * i + std::size_t(c.channel)];
        // As the analysis works: made twice smaller each way, smoothed, in
        // blocks of a third of an inch.
        int const width = rendered.width / 2, height = rendered.height / 2;
        std::vector<std::uint8_t> small(std::size_t(width) * std::size_t(height));
        cropscan::ShrinkingRows rows(rendered.width, rendered.height, 2, small.data());
        for (int y = 0; y < rendered.height; ++y)
            rows.Add(plane.data() + std::size_t(y) * std::size_t(rendered.width));
        std::vector<std::uint8_t> smooth(small.size());
        cropscan::Smooth(small.data(), width, height, smooth.data());
        cropscan::PaperLevel const paper = cropscan::PaperLevel::Measure(smooth.data(), width, height, 25);
        // The paper as drawn: the fall across the page, the light's fall-off
        // towards the corners.
        double const ux = std::cos(page.paperFallDegrees * 3.14159265358979323846 / 180);
        double const uy = std::sin(page.paperFallDegrees * 3.14159265358979323846 / 180);
        double low = 1e300, high = -1e300;
        for (double const x : {0.0, double(width)})
            for (double const y : {0.0, double(height)}) {
                low = std::min(low, x * ux + y * uy);
                high = std::max(high, x * ux + y * uy);
            }
        double const level = c.channel < 0 ? int(page.paper) : page.paper.Channel(c.channel);
        double worst = 0.0;
        for (int y = 0; y < height; y += 20)
            for (int x = 0; x < width; x += 20) {
                double const u = 2.0 * x / (width - 1) - 1.0, v = 2.0 * y / (height - 1) - 1.0;
                double const drawn = (level - page.paperFall * (x * ux + y * uy - low) / (high - low))
                    * (1.0 - page.falloff * (u * u + v * v) / 2.0);
                worst = std::max(worst, std::fabs(paper.At(x, y) - drawn));
            }
        EXPECT_LT(worst, 2.5);
    }
}

// A colour page as cropscan reads its PNG file: the samples it works on are
// the page's red, green and blue, as the tests hand them over, at the
// resolution it was drawn at.
TEST(CropscanOnColourPages, ReadsThePagesColours)
{
    for (ScanPage const& page : cropcorpus::Corpus()) {
        if (!page.colour)
            continue;
        SCOPED_TRACE(page.name);
        cropcorpus::RenderedPage const rendered = cropcorpus::Render(page, 100, Shelf());
        dravon_test::TempDir const dir;
        std::vector<std::uint8_t> const png = cropcorpus::EncodePng(rendered);
        dravon_test::WriteFile(dir.File("page.png"), std::string(png.begin(), png.end()));
        std::ostringstream warnings;
        // At the resolution the page's file gives.
        cropscan::Scan const read = cropscan::ReadScan(dir.File("page.png"), 0.0, warnings);
        EXPECT_NEAR(read.resolution, 100.0, 0.01);
        ASSERT_EQ(read.factor, 1);
        EXPECT_TRUE(read.grey.empty());
        EXPECT_TRUE(read.colour == cropcorpus::ScanOf(rendered).colour);
        EXPECT_EQ(warnings.str(), "");
        return;
    }
    FAIL() << "no colour page in the corpus";
}

// A print whose burnt-out sky is the lid's very tone, in every channel, with
// no edge along the print's side there: nothing on the scan shows where the
// print ends, and no finder can be asked for its whole rectangle. What shows
// is found, one rectangle on the print holding the rest of its picture, and
// nothing else; on a colour scan as on a grey one.
TEST(CropscanOnInvisibleParts, FindsWhatShowsAndNothingElse)
{
    for (bool const colour : {false, true}) {
        SCOPED_TRACE(colour ? "in colour" : "in grey");
        ScanPage page;
        page.name = "invisible-sky";
        page.colour = colour;
        page.width = 6.0;
        page.height = 8.0;
        page.paper = colour ? cropcorpus::Tone(240, 240, 236) : cropcorpus::Tone(240);
        cropcorpus::LaidPrint print;
        print.photo = colour ? "astronaut_colour" : "astronaut";
        print.centreX = 3.0;
        print.centreY = 4.0;
        print.width = 4.0;
        print.height = 6.0;
        print.degrees = 2.0;
        print.washedDepth = 0.3;
        print.washedTone = page.paper;
        page.prints = {print};
        cropcorpus::RenderedPage const rendered = cropcorpus::Render(page, 150, Shelf());
        std::vector<cropcorpus::Candidate> const found = FoundOn(rendered, page.name);
        ASSERT_EQ(found.size(), 1u) << Listed(found);
        CropPhotos::RotatedFRectangle const& whole = rendered.truth[0].corners;
        double const shared = cropcorpus::OverlapArea(found[0].rect, whole);
        EXPECT_GE(shared / cropcorpus::Area(found[0].rect), 0.97) << "on the print:" << Listed(found);
        // The sky reaches a third of the picture deep at the most.
        EXPECT_GE(shared / cropcorpus::Area(whole), 0.6) << "the rest of its picture:" << Listed(found);
    }
}

// The same page as a scanner may give it again: mirrored either way, turned
// over, or shifted a few samples, rows or columns taken off an edge or paper
// added there.
enum class Move { kMirrorLeftRight, kMirrorTopBottom, kTurn180, kCutLeft, kCutTop, kPadLeft, kPadTop };
constexpr int kMoves = 7;
constexpr int kShift = 3;

char const* MoveName(Move move)
{
    char const* const names[kMoves] = {"mirrored left to right", "mirrored top to bottom", "turned 180 degrees",
                                       "3 columns off the left", "3 rows off the top", "3 columns of paper on the left",
                                       "3 rows of paper on the top"};
    return names[int(move)];
}

// Where the point of a width x height page lies on the moved page.
CropPhotos::FPoint Moved(CropPhotos::FPoint p, Move move, int width, int height)
{
    switch (move) {
    case Move::kMirrorLeftRight:
        return {width - 1 - p.x, p.y};
    case Move::kMirrorTopBottom:
        return {p.x, height - 1 - p.y};
    case Move::kTurn180:
        return {width - 1 - p.x, height - 1 - p.y};
    case Move::kCutLeft:
        return {p.x - kShift, p.y};
    case Move::kCutTop:
        return {p.x, p.y - kShift};
    case Move::kPadLeft:
        return {p.x + kShift, p.y};
    case Move::kPadTop:
        return {p.x, p.y + kShift};
    }
    return p;
}

// The rectangle on the moved page, as much of it as lies there (the truth's
// rule: a print cut off by the page's border is what lies on the page).
CropPhotos::RotatedFRectangle Moved(CropPhotos::RotatedFRectangle r, Move move, cropcorpus::RenderedPage const& from,
                                   cropcorpus::RenderedPage const& to)
{
    for (CropPhotos::FPoint* p : {&r.p0, &r.p1, &r.p2, &r.p3})
        *p = Moved(*p, move, from.width, from.height);
    return cropcorpus::OnPage(r, to.width, to.height);
}

// The page moved, its samples (and a colour page's colours) and its truth;
// paper added takes the most common grey of the edge it is added to, and
// the colour of a sample of that grey there.
cropcorpus::RenderedPage Moved(cropcorpus::RenderedPage const& page, Move move)
{
    int const w = page.width;
    int const h = page.height;
    cropcorpus::RenderedPage moved;
    moved.width = w + (move == Move::kPadLeft ? kShift : move == Move::kCutLeft ? -kShift : 0);
    moved.height = h + (move == Move::kPadTop ? kShift : move == Move::kCutTop ? -kShift : 0);
    auto edge = [&](int i) { return move == Move::kPadLeft ? std::size_t(i) * std::size_t(w) : std::size_t(i); };
    std::size_t counts[256] = {};
    std::size_t at[256] = {};
    for (int i = 0; i < (move == Move::kPadLeft ? h : w); ++i) {
        ++counts[page.grey[edge(i)]];
        at[page.grey[edge(i)]] = edge(i);
    }
    auto const paper = std::uint8_t(std::max_element(std::begin(counts), std::end(counts)) - std::begin(counts));
    std::size_t const samples = std::size_t(moved.width) * std::size_t(moved.height);
    moved.grey.assign(samples, paper);
    bool const colour = !page.rgb.empty();
    if (colour) {
        moved.rgb.resize(3 * samples);
        for (std::size_t c = 0; c < 3; ++c)
            moved.rgb[c] = page.rgb[3 * at[paper] + c];
        // Each pixel copied from the one before it, doubling.
        for (std::size_t done = 3; done < moved.rgb.size(); done *= 2)
            std::copy_n(moved.rgb.begin(), std::min(done, moved.rgb.size() - done),
                        moved.rgb.begin() + std::ptrdiff_t(done));
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            CropPhotos::FPoint const to = Moved(CropPhotos::FPoint {double(x), double(y)}, move, w, h);
            if (!(to.x >= 0 && to.y >= 0 && to.x < moved.width && to.y < moved.height))
                continue;
            std::size_t const there = std::size_t(to.y) * std::size_t(moved.width) + std::size_t(to.x);
            std::size_t const here = std::size_t(y) * std::size_t(w) + std::size_t(x);
            moved.grey[there] = page.grey[here];
            for (std::size_t c = 0; colour && c < 3; ++c)
                moved.rgb[3 * there + c] = page.rgb[3 * here + c];
        }
    for (cropcorpus::TruthPrint truth : page.truth) {
        truth.corners = Moved(truth.corners, move, page, moved);
        moved.truth.push_back(truth);
    }
    return moved;
}

class CropscanOnMovedPages : public testing::TestWithParam<ScanPage> { };

// Every page under two of the moves, chosen from its name: each move costs
// another analysis of the page, and over the corpus every move is made on
// several pages. What is found on the moved page is what is found on the
// page, moved: as many photos, each within 0.05 inch and 0.35 degree (twice
// the error of the fit to the sides) of its own; and both find every print.
TEST_P(CropscanOnMovedPages, FindTheSamePrintsMoved)
{
    ScanPage const& page = GetParam();
    cropcorpus::RenderedPage const rendered = cropcorpus::Render(page, 150, Shelf());
    std::vector<cropcorpus::Candidate> const found = FoundOn(rendered, page.name);
    {
        SCOPED_TRACE(testing::Message() << page.name << " as drawn");
        ExpectEveryPrintAndNothingElse(rendered, found);
    }
    std::uint32_t hash = 2166136261u;
    for (char c : page.name)
        hash = (hash ^ std::uint8_t(c)) * 16777619u;
    int const first = int(hash % kMoves);
    int const second = (first + 1 + int(hash / kMoves % (kMoves - 1))) % kMoves;
    for (Move const move : {Move(first), Move(second)}) {
        SCOPED_TRACE(testing::Message() << page.name << " " << MoveName(move));
        cropcorpus::RenderedPage const moved = Moved(rendered, move);
        std::vector<cropcorpus::Candidate> const there = FoundOn(moved, page.name);
        ExpectEveryPrintAndNothingElse(moved, there);
        ASSERT_EQ(there.size(), found.size()) << "found as drawn:" << Listed(found) << "\nmoved:" << Listed(there);
        for (cropcorpus::Candidate const& candidate : found) {
            CropPhotos::RotatedFRectangle const expected = Moved(candidate.rect, move, rendered, moved);
            double closest = 1e300;
            double turn = 0.0;
            for (cropcorpus::Candidate const& other : there)
                if (double const d = cropcorpus::CornerDistance(expected, other.rect); d < closest) {
                    closest = d;
                    turn = cropcorpus::TurnBetween(expected, other.rect);
                }
            EXPECT_LE(closest, 0.05 * 150) << testing::PrintToString(expected) << " found moved:" << Listed(there);
            EXPECT_LE(turn, 0.35) << testing::PrintToString(expected) << " found moved:" << Listed(there);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, CropscanOnMovedPages, testing::ValuesIn(cropcorpus::Corpus()), TestName);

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
    // A rectangle [x0, x1) x [y0, y1) of a value, and each drawn in turn.
    struct Patch {
        int x0, y0, x1, y1;
        std::uint8_t value;
    };
    static void Fill(std::vector<std::uint8_t>& plane, std::vector<Patch> const& patches)
    {
        for (Patch const& patch : patches)
            Fill(plane, patch.x0, patch.y0, patch.x1, patch.y1, patch.value);
    }
    cropscan::SidePlanes Planes() const { return {edges.data(), deviation.data(), kSize, kSize}; }
};

// A print on drawn planes (no noise, deviation from the paper and edge
// points only): x 40 to 199 (or from `left`, as wide), y 30 to 199, found
// from y 90 down where it deviates by 6 levels, with edge points along its
// other three sides; above y 90 its picture comes within 3 levels of the
// paper.
struct FaintCase {
    char const* name;
    // What else the planes hold: rectangles of deviation drawn over the
    // print, and edge points along the found top.
    std::vector<DrawnPlanes::Patch> patches;
    bool edgeAlongTop;
    // Where the found top may end up.
    double highest;
    double lowest;
    int left = 40;
};

void PrintTo(FaintCase const& c, std::ostream* os) { *os << c.name; }

class FaintSidesOnDrawnPlanes : public testing::TestWithParam<FaintCase> { };

TEST_P(FaintSidesOnDrawnPlanes, MovesTheFoundSideOnlyOverThePrintsOwnFaintPart)
{
    FaintCase const& c = GetParam();
    int const left = c.left;
    int const right = left + 159;
    DrawnPlanes drawn;
    DrawnPlanes::Fill(drawn.deviation, left, 30, right + 1, 90, 3);
    DrawnPlanes::Fill(drawn.deviation, left, 90, right + 1, 200, 6);
    DrawnPlanes::Fill(drawn.deviation, c.patches);
    DrawnPlanes::Fill(drawn.edges, left, 90, left + 1, 200, 255);
    DrawnPlanes::Fill(drawn.edges, right, 90, right + 1, 200, 255);
    DrawnPlanes::Fill(drawn.edges, left, 199, right + 1, 200, 255);
    if (c.edgeAlongTop)
        DrawnPlanes::Fill(drawn.edges, left, 90, right + 1, 91, 255);
    cropscan::SidePlanes const planes = drawn.Planes();
    CropPhotos::RotatedFRectangle rect {{double(left), 90}, {double(right), 90}, {double(right), 199},
                                        {double(left), 199}};

    cropscan::ExtendFaintSides(planes, cropscan::FaintReach {1.5, 3.0, 6.0, 4.0}, rect);

    EXPECT_GE(rect.p0.y, c.highest - 1e-9);
    EXPECT_LE(rect.p0.y, c.lowest + 1e-9);
    EXPECT_NEAR(rect.p1.y, rect.p0.y, 1e-9);
    // The other sides stay on their edges.
    EXPECT_NEAR(rect.p0.x, left, 1e-9);
    EXPECT_NEAR(rect.p1.x, right, 1e-9);
    EXPECT_NEAR(rect.p2.x, right, 1e-9);
    EXPECT_NEAR(rect.p2.y, 199, 1e-9);
    EXPECT_NEAR(rect.p3.x, left, 1e-9);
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
        // An edge along the found side, a level horizon under a pale sky,
        // with the faint part beyond: the top goes on to its end.
        FaintCase {"edge_along", {}, true, 29.0, 31.0},
        // With paper beyond the edge the side is the print's own.
        FaintCase {"edge_along_paper_beyond", {{40, 30, 200, 90, 0}}, true, 90.0, 90.0},
        // Past the edge, a gap blurred to 2 levels off the paper, then
        // another print laid close: the side is the print's own.
        FaintCase {"edge_along_a_print_laid_close", {{40, 30, 200, 82, 60}, {40, 82, 200, 90, 2}}, true, 90.0, 90.0},
        // The same, the gap two lines wide, within the edge's blur.
        FaintCase {"edge_along_a_print_laid_closer", {{40, 30, 200, 88, 60}, {40, 88, 200, 90, 2}}, true, 90.0, 90.0},
        // The gap between them blurred farther off the paper than half a
        // pale part lies: past it, lines mostly farther off the paper than
        // a pale part of a picture are another print's.
        FaintCase {"edge_along_a_print_laid_close_gap_blurred", {{40, 30, 200, 88, 40}, {40, 88, 200, 90, 8}}, true,
                   90.0, 90.0},
        // A pale print laid close so, wider than this one: it reaches past
        // the left side, where paper lies beyond that side along this
        // print. No print goes on past a side of its own.
        FaintCase {"edge_along_a_wider_pale_print_laid_close", {{10, 20, 200, 88, 10}, {10, 88, 200, 90, 8}}, true,
                   90.0, 90.0},
        // Past the edge, a gap one line wide in the edge's blur, then a
        // pale print laid close, past which the lid reads as the gap does,
        // a level off the paper beside the found part's end: the side is
        // the print's own. The same line with the tone climbing back from
        // it slowly is a sky fading towards the paper's tone by its
        // horizon: the top goes on to the end.
        FaintCase {"edge_along_a_pale_print_laid_close_past_a_gap_at_the_lids_tone",
                   {{0, 0, 240, 30, 1}, {0, 30, 40, 60, 1}, {200, 30, 240, 60, 1}, {40, 88, 200, 89, 1}}, true, 90.0,
                   90.0},
        FaintCase {"edge_along_a_sky_fading_to_the_lids_tone",
                   {{0, 0, 240, 30, 1}, {0, 30, 40, 60, 1}, {200, 30, 240, 60, 1}, {40, 84, 200, 88, 2},
                    {40, 88, 200, 89, 1}},
                   true, 29.0, 31.0},
        // Past the edge, a hair along a third of it from a corner, then
        // paper: no part of the picture.
        FaintCase {"edge_along_a_hair_beside", {{40, 30, 200, 90, 0}, {40, 86, 90, 90, 40}}, true, 90.0, 90.0},
        // The lid from the top of the scan down onto the faint part.
        FaintCase {"lid_above", {{0, 0, 240, 60, 160}}, false, 60.0, 90.0},
        // Just past the edge, a dark picture rising to a sky lighter than
        // the paper crosses the paper's tone in one line: the top goes on
        // over the sky. Two lines of paper there are a gap.
        FaintCase {"edge_along_tone_crossing", {{40, 88, 200, 89, 0}}, true, 29.0, 31.0},
        FaintCase {"edge_along_two_lines_of_paper", {{40, 87, 200, 89, 0}}, true, 90.0, 90.0},
        // A lamp's dark line along the print's end brings the faint part
        // to the paper's tone a line short of it; the paper beside it stays
        // a little off the paper's tone a line past it: the top goes to the
        // end all the same.
        FaintCase {"lamp_line_at_the_end", {{40, 32, 200, 33, 1}}, true, 29.0, 31.0},
        FaintCase {"noise_past_the_end", {{40, 28, 200, 29, 1}}, true, 29.0, 31.0},
        // Another print past three lines of paper: the faint part ends
        // there.
        FaintCase {"print_past_gap", {{40, 30, 200, 57, 6}, {40, 57, 200, 60, 0}}, false, 59.0, 61.0},
        // Past a single line of paper, another print or paper tone across
        // the picture: the top never reaches into it.
        FaintCase {"print_past_a_line", {{40, 30, 200, 59, 6}, {40, 59, 200, 60, 0}}, false, 59.0, 90.0},
        // Past a line of paper, the lighter line the scanner's lamp draws
        // along the print's side, two lines wide, then paper: no print, the
        // faint part ends at the paper.
        FaintCase {"lamp_line_past_a_line", {{40, 27, 200, 29, 8}}, false, 29.0, 31.0},
        // The faint part running off the scan: no end to move to.
        FaintCase {"off_the_scan", {{40, 0, 200, 30, 3}}, false, 90.0, 90.0},
        // Past an edge along the side, a fringe a few levels off the paper
        // four lines deep, the edge's blur and the ringing a compressed
        // file leaves along it, then paper: no part of the picture.
        FaintCase {"edge_along_a_fringe", {{40, 30, 200, 86, 0}}, true, 90.0, 90.0},
        // Past the faint part's end, a line of paper, then up to the scan's
        // top the lid a level off the paper's fit there: the top goes to the
        // end all the same.
        FaintCase {"lid_off_the_fit_to_the_scans_edge", {{40, 0, 200, 29, 1}}, true, 29.0, 31.0},
        // Print on from the faint part to a single line of paper at the
        // scan's top: another print laid against the glass's edge, no end.
        FaintCase {"print_to_a_line_short_of_the_scans_edge", {{40, 1, 200, 30, 6}, {40, 0, 200, 1, 0}}, false, 90.0,
                   90.0},
        // Paper above the print past the blur of its top, and on it a
        // fingerprint's smudge over the top's middle, short of both ends:
        // no part of the print.
        FaintCase {"smudge_over_the_side", {{40, 30, 200, 87, 0}, {40, 87, 200, 90, 10}, {90, 60, 150, 87, 12}},
                   false, 90.0, 90.0},
        // The faint part fading out towards its left side, to the paper's
        // tone along it and a level off it just inside: still the picture
        // (a pale sky lighter along one side), no smudge short of it.
        FaintCase {"fading_towards_a_side", {{40, 30, 46, 90, 0}, {46, 30, 50, 90, 1}}, false, 29.0, 31.0},
        // The faint part fading to the paper's very tone along its right
        // side, all the way in past that side's band (snow's drifts
        // lightening to the lid's tone): it lies along the whole of the top
        // all the same, no smudge, and the top goes out over it.
        FaintCase {"faded_to_the_paper_by_a_side", {{186, 30, 200, 90, 0}}, false, 29.0, 31.0},
        // The same past an edge along the top, the print's own side: what
        // lies along it, at the paper's level by the right side, is the
        // paper shaded in the gap to a print laid close, and the top stays.
        FaintCase {"faded_to_the_paper_by_a_side_past_an_edge", {{186, 30, 200, 90, 0}}, true, 90.0, 90.0},
        // A smudge over the top's left end, to the left side and short of
        // the right, paper past the rest of the top: it darkens less than
        // half of it, and is no part of the print.
        FaintCase {"smudge_over_a_corner", {{40, 30, 200, 87, 0}, {40, 87, 200, 90, 10}, {40, 60, 110, 87, 12}},
                   false, 90.0, 90.0},
        // Laid against the glass's left edge: the band beyond its left side
        // runs off the scan, and the paper beyond its right one shows where
        // the faint part ends.
        FaintCase {"against_the_scans_edge", {}, false, 29.0, 31.0, 4}),
    [](testing::TestParamInfo<FaintCase> const& info) { return std::string(info.param.name); });

// A print (x 40 to 139, y 30 to 199) and, 60 samples right of it, the lid's
// band running off the scan, on drawn planes: deviation from the paper and
// edge points, the band's along its inner side alone; drawn over them,
// lines of deviation and of edge points beside the print's right side.
struct FitCase {
    char const* name;
    // The search's rectangle: centre, size and turn.
    double x, y, width, height, degrees;
    bool print;
    std::vector<DrawnPlanes::Patch> deviation = {};
    std::vector<DrawnPlanes::Patch> edges = {};
    // Where the fit's right side lies.
    double right = 139.0;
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
    DrawnPlanes::Fill(drawn.deviation, c.deviation);
    DrawnPlanes::Fill(drawn.edges, c.edges);
    cropscan::SidePlanes const planes = drawn.Planes();
    // A compressed file's ring reaches 16 samples, as on a scan at 100 dpi.
    cropscan::SideSearch const wide {16.0, 4.0, 0.1, 2.0, 4.0, 16.0};
    cropscan::SideSearch const fine {3.0, 0.15, 0.025, 2.0, 4.0, 16.0};
    CropPhotos::RotatedFRectangle const found = cropcorpus::TurnedRectangle(c.x, c.y, c.width, c.height, c.degrees);
    CropPhotos::RotatedFRectangle rect = found;

    ASSERT_EQ(cropscan::FitPrint(planes, wide, fine, rect), c.print);

    if (!c.print) {
        EXPECT_EQ(rect, found) << "left as it was";
        return;
    }
    EXPECT_NEAR(CropPhotos::RotatedFRectangleAngleInDegrees(rect), 0.0, 0.05);
    CropPhotos::FPoint const corners[4] = {rect.p0, rect.p1, rect.p2, rect.p3};
    CropPhotos::FPoint const sides[4] = {{40, 30}, {c.right, 30}, {c.right, 199}, {40, 199}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(corners[k].x, sides[k].x, 0.75) << "corner " << k;
        EXPECT_NEAR(corners[k].y, sides[k].y, 0.75) << "corner " << k;
    }
}

TEST(FitPrint, LeavesASideAlongTheScansBorderThere)
{
    // A print running off the left of the scan (x 0 to 139, y 30 to 199)
    // with its own edges along the other three sides; 8 samples in from the
    // border its picture turns from a lighter part to a darker one, an edge
    // as straight as a side. The search's rectangle has its left side on
    // the border: no side of the print's can show there, and it stays.
    DrawnPlanes drawn;
    DrawnPlanes::Fill(drawn.deviation, 0, 30, 8, 200, 30);
    DrawnPlanes::Fill(drawn.deviation, 8, 30, 140, 200, 60);
    DrawnPlanes::Fill(drawn.edges, 8, 30, 9, 200, 255);
    DrawnPlanes::Fill(drawn.edges, 139, 30, 140, 200, 255);
    DrawnPlanes::Fill(drawn.edges, 0, 30, 140, 31, 255);
    DrawnPlanes::Fill(drawn.edges, 0, 199, 140, 200, 255);
    CropPhotos::RotatedFRectangle rect {{0, 31}, {140, 31}, {140, 198}, {0, 198}};

    ASSERT_TRUE(cropscan::FitPrint(drawn.Planes(), {16.0, 4.0, 0.1, 2.0}, {3.0, 0.15, 0.025, 2.0}, rect));

    EXPECT_NEAR(CropPhotos::RotatedFRectangleAngleInDegrees(rect), 0.0, 0.05);
    EXPECT_NEAR(rect.p0.x, 0.0, 0.5) << "left on the border, not on the picture's edge";
    EXPECT_NEAR(rect.p3.x, 0.0, 0.5);
    EXPECT_NEAR(rect.p1.x, 139.0, 0.75);
    EXPECT_NEAR(rect.p0.y, 30.0, 0.75);
    EXPECT_NEAR(rect.p3.y, 199.0, 0.75);
}

// A print (x 40 to 139, y 30 to 199) on drawn planes whose right side is
// a white margin 14 levels off the paper, deckled: scallops `depth` samples
// deep, their tips 15 samples apart on x 150, the last margin sample of each
// row half the margin's tone (its blur), an edge point. The picture stands
// 200 levels off the paper below y 90, a sky as pale as the margin above.
DrawnPlanes DeckledRightMargin(double depth)
{
    DrawnPlanes drawn;
    constexpr double kPi = 3.14159265358979323846;
    DrawnPlanes::Fill(drawn.deviation, 40, 30, 140, 90, 14);
    DrawnPlanes::Fill(drawn.deviation, 40, 90, 140, 200, 200);
    DrawnPlanes::Fill(drawn.edges, 139, 90, 140, 200, 255);
    DrawnPlanes::Fill(drawn.edges, 40, 30, 41, 200, 255);
    for (int y = 30; y < 200; ++y) {
        int const tip = int(std::lround(150.0 - depth * std::fabs(std::sin(kPi * (y - 30) / 15.0))));
        DrawnPlanes::Fill(drawn.deviation, 140, y, tip, y + 1, 14);
        DrawnPlanes::Fill(drawn.deviation, tip, y, tip + 1, y + 1, 7);
        DrawnPlanes::Fill(drawn.edges, tip, y, tip + 1, y + 1, 255);
    }
    DrawnPlanes::Fill(drawn.edges, 40, 30, 151, 31, 255);
    DrawnPlanes::Fill(drawn.edges, 40, 199, 151, 200, 255);
    return drawn;
}

// As at 100 dpi: a compressed file's ring reaches 16 samples; scallops 1.5
// to 6 samples deep, 8 to 50 apart.
cropscan::DeckleShape const kDeckle {1.5, 6.0, 8.0, 50.0};

TEST(FitPrint, TakesADeckledMarginBesideADarkPictureForTheSide)
{
    // The margin's points lie on the scallops' flanks, a few lines of
    // them, stepping down by 14 levels, a tenth of the picture's edge a
    // dozen samples inside, as a compressed file's ring would; the picture's
    // edge gathers as many points along two thirds of the side. The margin
    // is the print's, its side on the scallops.
    DrawnPlanes const drawn = DeckledRightMargin(4.0);
    cropscan::SideSearch const wide {16.0, 4.0, 0.1, 2.0, 4.0, 16.0, kDeckle};
    cropscan::SideSearch const fine {3.0, 0.15, 0.025, 2.0, 4.0, 16.0, kDeckle};
    CropPhotos::RotatedFRectangle rect = cropcorpus::TurnedRectangle(92.0, 112.0, 104.0, 164.0, 2.5);

    ASSERT_TRUE(cropscan::FitPrint(drawn.Planes(), wide, fine, rect));

    EXPECT_NEAR(CropPhotos::RotatedFRectangleAngleInDegrees(rect), 0.0, 0.05);
    for (CropPhotos::FPoint const& corner : {rect.p1, rect.p2}) {
        EXPECT_GE(corner.x, 145.5) << "on the scallops, not on the picture's edge";
        EXPECT_LE(corner.x, 150.5);
    }
    EXPECT_NEAR(rect.p0.x, 40.0, 0.75);
}

TEST(ReachDeckleTips, MovesADeckledSideOutToItsTipsAlone)
{
    // The print's rectangle with its right side on the scallops' crowded
    // line, 3 samples inside their tips, the others on the print's edges.
    // A deckled side goes out to its tips; a straight one, and one whose
    // edge swings by less than the shape's depth, stay.
    struct Case {
        char const* name;
        double depth;
        double right;
    } const cases[] = {
        {"scallops 4 deep", 4.0, 150.0},
        {"scallops 3 deep", 3.0, 150.0},
        {"cut straight", 0.0, 147.0},
        {"swinging by a sample", 1.0, 147.0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnPlanes const drawn = DeckledRightMargin(c.depth);
        CropPhotos::RotatedFRectangle rect {{40, 30}, {147, 30}, {147, 199}, {40, 199}};

        EXPECT_EQ(cropscan::ReachDeckleTips(drawn.Planes(), kDeckle, 2.0, 6.0, rect), c.right != 147.0);

        for (CropPhotos::FPoint const& corner : {rect.p1, rect.p2})
            EXPECT_NEAR(corner.x, c.right, 0.75);
        for (CropPhotos::FPoint const& corner : {rect.p0, rect.p3})
            EXPECT_EQ(corner.x, 40.0);
        EXPECT_EQ(rect.p0.y, 30.0);
        EXPECT_EQ(rect.p3.y, 199.0);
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
        FitCase {"across_the_band", 175.0, 115.0, 60, 120, 4.0, false},
        // Found off and turned (the wide stage), where a compressed file
        // rings beside the print's sharp right side: a line of edge points
        // all along it 5 samples out, 3 levels off the paper inside, none
        // outside. The side stays on the print's edge.
        FitCase {"ringing_beside_a_sharp_side", 92.0, 112.0, 104, 164, 2.5, true, {{140, 30, 145, 200, 3}},
                 {{144, 30, 145, 200, 255}}},
        // The ring 5 levels off the paper, beyond the stand but stepping
        // down by less than a tenth of the print's edge; and the same with
        // its blur two samples wide, gathering more points than the print's
        // edge. The side stays on the print's edge.
        FitCase {"ringing_past_the_stand", 92.0, 112.0, 104, 164, 2.5, true, {{140, 30, 146, 200, 5}},
                 {{144, 30, 145, 200, 255}}},
        FitCase {"ringing_wider_than_the_side", 92.0, 112.0, 104, 164, 2.5, true, {{140, 30, 146, 200, 5}},
                 {{144, 30, 146, 200, 255}}},
        // A margin 6 levels off the paper, 10 samples wide, about the
        // picture along that side: its paper edge is the print's side.
        FitCase {"margin_beside_the_picture", 92.0, 112.0, 104, 164, 2.5, true, {{140, 30, 150, 200, 6}},
                 {{149, 30, 150, 200, 255}}, 149.0},
        // Found with its bottom 23 samples out over the paper, past the
        // wide stage's reach (two prints searched as one, the other's
        // bottom lower): the bottom comes in onto the print's edge.
        FitCase {"bottom_out_over_the_paper", 89.5, 126.0, 99, 192, 0.0, true},
        // Found with its top along the scan's border, the print's own top
        // 29 samples in past paper, beyond the wide stage's reach (a turn
        // misread carries a side past a print laid near the border): the
        // top comes in onto the print's edge.
        FitCase {"top_out_along_the_scans_border", 89.5, 100.0, 99, 198, 0.0, true},
        // Found upright with its right side on the lamp's lit line along a
        // frame 3 levels off the paper, 11 samples of paper past the
        // print's own edge (the frame's print searched with this one): the
        // fine stage alone takes that line, past its reach of the print's
        // edge. The side comes in onto the print's edge.
        FitCase {"right_on_a_lamp_line_past_paper", 96.5, 114.5, 113, 169, 0.0, true,
                 {{150, 30, 153, 200, 20}, {153, 30, 190, 200, 3}}, {{152, 30, 153, 200, 255}}},
        // Found with its right side on the edge of a print laid 22 samples
        // of paper beside it, past the wide stage's reach (a hair across
        // the gap joined the two), a fingerprint over the gap darkening it
        // by 8 levels along a quarter of the side: the gap is paper all the
        // same, and the side comes in onto the print's edge.
        FitCase {"right_on_a_neighbour_past_a_fingerprint", 101.0, 114.5, 122, 169, 0.0, true,
                 {{162, 0, 200, 220, 60}, {140, 100, 162, 140, 8}}, {{162, 0, 163, 220, 255}}}),
    [](testing::TestParamInfo<FitCase> const& info) { return std::string(info.param.name); });

// A print turned by a few degrees (centre (120, 110), 160 x 100) on drawn
// planes, edge points all along its sides, found upright by the search. The
// wide stage tries whole degrees only, so its turn lies up to half a degree
// off the print's, beyond the fine stage's reach about it: the fine stage
// goes on the same way while the sides' own edges take it to the end of its
// reach.
// A print turned by `degrees` about (120, 110), 160 x 100, drawn on the
// planes: the deviation inside it, its sides (within half a sample of them)
// left to the edge points, and along side k (from its first corner, p0 to
// p1 the top) edge points from stretches[k].first to stretches[k].second.
void DrawTurnedPrint(DrawnPlanes& drawn, double degrees, std::pair<double, double> const (&stretches)[4])
{
    CropPhotos::RotatedFRectangle const print = cropcorpus::TurnedRectangle(120.0, 110.0, 160.0, 100.0, degrees);
    CropPhotos::FPoint const corners[4] = {print.p0, print.p1, print.p2, print.p3};
    int const size = DrawnPlanes::kSize;
    for (int k = 0; k < 4; ++k) {
        CropPhotos::FPoint const& a = corners[k];
        CropPhotos::FPoint const& b = corners[(k + 1) % 4];
        double const length = std::hypot(b.x - a.x, b.y - a.y);
        for (double u = stretches[k].first; u <= std::min(stretches[k].second, length); u += 0.5) {
            long const x = std::lround(a.x + (b.x - a.x) * u / length);
            long const y = std::lround(a.y + (b.y - a.y) * u / length);
            drawn.edges[std::size_t(y * size + x)] = 255;
        }
    }
    double const theta = degrees * 3.14159265358979323846 / 180.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double const dx = x - 120.0;
            double const dy = y - 110.0;
            double const along = dx * std::cos(theta) + dy * std::sin(theta);
            double const across = -dx * std::sin(theta) + dy * std::cos(theta);
            if (std::fabs(along) < 79.5 && std::fabs(across) < 49.5)
                drawn.deviation[std::size_t(y * size + x)] = 10;
        }
}

struct TurnCase {
    char const* name;
    double degrees;
};

void PrintTo(TurnCase const& c, std::ostream* os) { *os << c.name; }

class FitPrintTurnOnDrawnPlanes : public testing::TestWithParam<TurnCase> { };

TEST_P(FitPrintTurnOnDrawnPlanes, TakesTheTurnItsSidesAgreeOnBeyondTheFineStagesReach)
{
    TurnCase const& c = GetParam();
    CropPhotos::RotatedFRectangle const print = cropcorpus::TurnedRectangle(120.0, 110.0, 160.0, 100.0, c.degrees);
    CropPhotos::FPoint const corners[4] = {print.p0, print.p1, print.p2, print.p3};
    DrawnPlanes drawn;
    DrawTurnedPrint(drawn, c.degrees, {{0.0, 160.0}, {0.0, 100.0}, {0.0, 160.0}, {0.0, 100.0}});
    CropPhotos::RotatedFRectangle rect = cropcorpus::TurnedRectangle(120.0, 110.0, 162.0, 100.0, 0.0);

    ASSERT_TRUE(cropscan::FitPrint(drawn.Planes(), {16.0, 4.0, 1.0, 2.0}, {3.0, 0.15, 0.025, 2.0}, rect));

    EXPECT_NEAR(CropPhotos::RotatedFRectangleAngleInDegrees(rect), c.degrees, 0.1);
    CropPhotos::FPoint const fitted[4] = {rect.p0, rect.p1, rect.p2, rect.p3};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(fitted[k].x, corners[k].x, 1.0) << "corner " << k;
        EXPECT_NEAR(fitted[k].y, corners[k].y, 1.0) << "corner " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FitPrintTurnOnDrawnPlanes,
    testing::Values(
        // Half a degree from the wide stage's turns either side.
        TurnCase {"turned_one_and_a_half", 1.5}, TurnCase {"turned_back_one_and_a_half", -1.5},
        TurnCase {"turned_two_and_a_half", 2.5},
        // A tenth of a degree off a wide stage's turn: within the fine
        // stage's reach.
        TurnCase {"turned_one_and_a_tenth", 1.1}),
    [](testing::TestParamInfo<TurnCase> const& info) { return std::string(info.param.name); });

// A washed print turned 3 degrees (centre (120, 110), 160 x 100) on drawn
// planes, found upright: edge points along its left and right sides, its
// own; along its top only a stretch of 30 samples, a piece of its picture
// lying there, and nothing along its bottom. The top gathers more points
// on the print's turn than upright, but along less than a third of its
// length: it has no line of its own, and does not count among the sides
// that agree on the turn (the fit walks on only while two do).
TEST(FitToSides, CountsOnlySidesOnALineOfTheirOwnAsAgreeing)
{
    double const degrees = 3.0;
    DrawnPlanes drawn;
    DrawTurnedPrint(drawn, degrees, {{65.0, 95.0}, {0.0, 100.0}, {1.0, 0.0}, {0.0, 100.0}});
    CropPhotos::RotatedFRectangle rect = cropcorpus::TurnedRectangle(120.0, 110.0, 160.0, 100.0, 0.0);
    int agreeing = 0;

    ASSERT_TRUE(cropscan::FitToSides(drawn.Planes(), {8.0, 4.0, 0.1, 2.0}, rect, nullptr, &agreeing));

    EXPECT_NEAR(CropPhotos::RotatedFRectangleAngleInDegrees(rect), degrees, 0.1);
    EXPECT_EQ(agreeing, 2);
}

// Two prints packed 4 samples apart on drawn planes: the first (x 40 to
// 119, y 30 to 199) a pale frame 8 levels off the paper with edge points
// along its sides (or not along its right side); the second (x 124 to 219)
// with a dark border 6 samples wide inside its left side and a lighter
// picture past it, whose edge (x 130) faces the first print as its own
// right side would. The first print's rectangle from the search reaches
// into the second.
struct BesideCase {
    char const* name;
    // The second print's rectangle given as the neighbour: x from, to.
    double neighbourFrom, neighbourTo;
    bool ownRightSide;
    // Where the first print's right side comes to.
    double right;
};

void PrintTo(BesideCase const& c, std::ostream* os) { *os << c.name; }

class FitPrintBesideOnDrawnPlanes : public testing::TestWithParam<BesideCase> { };

TEST_P(FitPrintBesideOnDrawnPlanes, FitsAPrintToItsOwnSidesWithoutItsNeighbours)
{
    BesideCase const& c = GetParam();
    DrawnPlanes drawn;
    DrawnPlanes::Fill(drawn.deviation, {{40, 30, 120, 200, 8}, {124, 30, 130, 200, 60}, {130, 30, 220, 200, 20}});
    DrawnPlanes::Fill(drawn.edges, {{40, 30, 41, 200, 255}, {40, 30, 120, 31, 255}, {40, 199, 120, 200, 255},
                                    {124, 30, 125, 200, 255}, {130, 30, 131, 200, 255}, {219, 30, 220, 200, 255},
                                    {124, 30, 220, 31, 255}, {124, 199, 220, 200, 255}});
    if (c.ownRightSide)
        DrawnPlanes::Fill(drawn.edges, 119, 30, 120, 200, 255);
    cropscan::SideSearch const wide {16.0, 4.0, 0.1, 2.0};
    cropscan::SideSearch const fine {3.0, 0.15, 0.025, 2.0};
    CropPhotos::RotatedFRectangle const found {{40, 30}, {133, 30}, {133, 199}, {40, 199}};
    CropPhotos::RotatedFRectangle const neighbour {
        {c.neighbourFrom, 30}, {c.neighbourTo, 30}, {c.neighbourTo, 199}, {c.neighbourFrom, 199}};

    // With every edge point, the first print takes the line inside its
    // neighbour as its right side.
    CropPhotos::RotatedFRectangle whole = found;
    ASSERT_TRUE(cropscan::FitPrint(drawn.Planes(), wide, fine, whole));
    EXPECT_NEAR(whole.p1.x, 130.0, 0.75);

    CropPhotos::RotatedFRectangle rect = found;
    ASSERT_TRUE(cropscan::FitPrintBeside(drawn.Planes(), wide, fine, {neighbour}, 1.0, rect));

    EXPECT_NEAR(CropPhotos::RotatedFRectangleAngleInDegrees(rect), 0.0, 0.05);
    EXPECT_NEAR(rect.p0.x, 40.0, 0.75);
    EXPECT_NEAR(rect.p1.x, c.right, 0.75);
    EXPECT_NEAR(rect.p2.x, c.right, 0.75);
    EXPECT_NEAR(rect.p0.y, 30.0, 0.75);
    EXPECT_NEAR(rect.p3.y, 199.0, 0.75);
}

INSTANTIATE_TEST_SUITE_P(Cases, FitPrintBesideOnDrawnPlanes,
    testing::Values(
        // The neighbour's edges left out: its own right side.
        BesideCase {"own_side_beside_the_neighbour", 124.0, 219.0, true, 119.0},
        // The neighbour's rectangle a sample short of its left side: the
        // side's blur goes with it.
        BesideCase {"neighbours_side_a_sample_off", 125.0, 219.0, true, 119.0},
        // No edge of its own along the right side: nothing to come back
        // to, the side stays where the search had it.
        BesideCase {"no_side_of_its_own", 124.0, 219.0, false, 133.0},
        // A neighbour that leaves out only its picture's far side: the
        // line inside it still stands.
        BesideCase {"neighbour_elsewhere", 180.0, 219.0, true, 130.0}),
    [](testing::TestParamInfo<BesideCase> const& info) { return std::string(info.param.name); });

TEST(FitPrintBeside, LeavesOutEveryNeighbourGiven)
{
    // A pale print (x 40 to 119, y 30 to 199) packed between two: one to its
    // right (x 124 to 219) and one below it (y 204 to 239), each with a dark
    // border 6 samples wide inside the side that faces it, whose inner edge
    // lies as its own side would. The search's rectangle reaches into both.
    // Left out beside one neighbour only, its side facing the other stays
    // on that one's inner line.
    DrawnPlanes drawn;
    DrawnPlanes::Fill(drawn.deviation, {{40, 30, 120, 200, 8}, {124, 30, 130, 200, 60}, {130, 30, 220, 200, 20},
                                        {40, 204, 120, 210, 60}, {40, 210, 120, 240, 20}});
    DrawnPlanes::Fill(drawn.edges, {{40, 30, 41, 200, 255}, {119, 30, 120, 200, 255}, {40, 30, 120, 31, 255},
                                    {40, 199, 120, 200, 255}, {124, 30, 125, 200, 255}, {130, 30, 131, 200, 255},
                                    {219, 30, 220, 200, 255}, {124, 30, 220, 31, 255}, {124, 199, 220, 200, 255},
                                    {40, 204, 120, 205, 255}, {40, 210, 120, 211, 255}});
    CropPhotos::RotatedFRectangle const found {{40, 30}, {133, 30}, {133, 213}, {40, 213}};
    CropPhotos::RotatedFRectangle const right {{124, 30}, {219, 30}, {219, 199}, {124, 199}};
    CropPhotos::RotatedFRectangle const below {{40, 204}, {119, 204}, {119, 239}, {40, 239}};
    struct {
        char const* name;
        std::vector<CropPhotos::RotatedFRectangle> neighbours;
        double right, bottom;
    } const cases[] = {
        {"the right one", {right}, 119.0, 210.0},
        {"the one below", {below}, 130.0, 199.0},
        {"both", {right, below}, 119.0, 199.0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CropPhotos::RotatedFRectangle rect = found;
        ASSERT_TRUE(cropscan::FitPrintBeside(drawn.Planes(), {16.0, 4.0, 0.1, 2.0}, {3.0, 0.15, 0.025, 2.0},
                                             c.neighbours, 1.0, rect));
        EXPECT_NEAR(CropPhotos::RotatedFRectangleAngleInDegrees(rect), 0.0, 0.05);
        EXPECT_NEAR(rect.p0.x, 40.0, 0.75);
        EXPECT_NEAR(rect.p0.y, 30.0, 0.75);
        EXPECT_NEAR(rect.p2.x, c.right, 0.75);
        EXPECT_NEAR(rect.p2.y, c.bottom, 0.75);
    }
}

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
    std::vector<DrawnPlanes::Patch> patches;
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
    DrawnPlanes::Fill(drawn.deviation, c.patches);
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

// A print with a plain margin of its own paper, 14 samples wide or an
// instant print's frame wider at the bottom, drawn on a scan with noise and
// blur, found by its picture: out to the margin's paper edge when that is 4
// levels or more off the paper, lighter or darker, and turned as the edge
// runs; out to the scan's border where the margin runs off it.
struct MarginCase {
    char const* name;
    // The margin's tone against the paper's, and the print's turn.
    int offset;
    double degrees;
    // How far the rectangle found is turned off the print's.
    double turnedOff;
    // The margin's tone falling evenly to the paper's across it instead,
    // with no step at its edge (an upright print).
    bool ramp;
    bool moves;
    // An instant print's frame: this wide along the bottom (0: as wide as
    // at the other sides).
    double bottom = 0.0;
    // How far the print runs off the scan's left border.
    double off = 0.0;
    // How many levels the lid grows lighter a sample to the right, about
    // its tone in the middle (an upright print).
    double lighter = 0.0;
};

void PrintTo(MarginCase const& c, std::ostream* os) { *os << c.name; }

class MarginOnADrawnScan : public testing::TestWithParam<MarginCase> { };

TEST_P(MarginOnADrawnScan, MovesAPrintFoundByItsPictureOutToItsPaperEdge)
{
    MarginCase const& c = GetParam();
    // A print running off the scan lies on a larger one, as on a page,
    // where the paper about the scan's edges is mostly paper.
    int const size = c.off > 0.0 ? 600 : 300;
    dravon_test::DrawnScan page(size, size, 7);
    page.SetPaper(238, 2);
    page.SetBlur(1);
    // In the middle, or its left side c.off samples past the scan's left
    // border.
    dravon_test::DrawnPhoto print {.centreX = c.off > 0.0 ? 90.0 - c.off : size / 2.0, .centreY = size / 2.0,
                                   .width = 180, .height = 220, .degrees = c.degrees, .tone = 110, .content = true, .border = 14.0,
                                   .borderTone = std::uint8_t(238 + c.offset), .texture = true,
                                   .borderBottom = c.bottom};
    page.Add(print);
    std::vector<std::uint8_t> grey = page.Grey();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (c.lighter != 0.0 && (std::fabs(x - print.centreX) > print.width / 2 + 1
                                     || std::fabs(y - print.centreY) > print.height / 2 + 1)) {
                std::uint8_t& sample = grey[std::size_t(y * size + x)];
                sample = std::uint8_t(std::lround(sample + c.lighter * (x - size / 2.0)));
            }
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
    // The picture, off the print's middle by half the difference between
    // the frame's widths at the top and the bottom, towards the top.
    dravon_test::DrawnPhoto picture = print;
    double const bottom = std::max(print.border, print.borderBottom);
    double const theta = print.degrees * 3.14159265358979323846 / 180.0;
    picture.width -= 2 * print.border;
    picture.height -= print.border + bottom;
    picture.centreX += std::sin(theta) * (bottom - print.border) / 2;
    picture.centreY -= std::cos(theta) * (bottom - print.border) / 2;
    picture.degrees += c.turnedOff;
    CropPhotos::RotatedFRectangle const found = picture.Corners();
    CropPhotos::RotatedFRectangle rect = found;

    EXPECT_EQ(cropscan::ExtendToMargin({grey.data(), size, size, paper}, {75.0, 2.0, 3.0, 22.5, 3.0}, rect),
              c.moves);

    CropPhotos::RotatedFRectangle const expected = c.moves ? cropcorpus::OnPage(print.Corners(), size, size) : found;
    EXPECT_LT(cropcorpus::CornerDistance(rect, expected), c.moves ? 1.0 : 1e-9);
    EXPECT_LT(cropcorpus::TurnBetween(rect, expected), 0.2);
}

INSTANTIATE_TEST_SUITE_P(Cases, MarginOnADrawnScan,
    testing::Values(
        MarginCase {"lighter_by_7", 7, 2.0, 0.0, false, true},
        // 4 and 5 levels: found, lighter or darker.
        MarginCase {"lighter_by_5", 5, -1.0, 0.0, false, true},
        MarginCase {"darker_by_5", -5, 0.0, 0.0, false, true},
        MarginCase {"lighter_by_4", 4, 1.0, 0.0, false, true},
        // An instant print's frame, 60 samples wide at the bottom (0.8 inch
        // at the 75 dpi the analysis works at), the print turned either way
        // up.
        MarginCase {"instant_frame", 5, 2.5, 0.0, false, true, 60.0},
        MarginCase {"instant_frame_upside_down", -6, 183.0, 0.0, false, true, 60.0},
        // Running off the scan's left border, upright or turned: the side
        // there goes to the border.
        MarginCase {"running_off", 6, 0.0, 0.0, false, true, 0.0, 4.0},
        MarginCase {"running_off_turned", -5, -1.2, 0.0, false, true, 0.0, 4.0},
        MarginCase {"darker_by_9", -9, 6.0, 0.0, false, true},
        // The picture's rectangle turned 0.7 degree off the print's.
        MarginCase {"picture_turned_off", 8, 1.5, 0.7, false, true},
        // A margin of one tone on a lid growing lighter across the page, by
        // 3.6 levels across the print: it stands 8 levels off the lid at
        // its left side, 4 at its right.
        MarginCase {"lid_growing_lighter", 6, 0.0, 0.0, false, true, 0.0, 0.0, 0.02},
        // No margin but the paper: the picture is the print.
        MarginCase {"paper_around", 0, 2.0, 0.0, false, false},
        // Light falling off evenly by 8 levels about the picture: no edge.
        MarginCase {"even_fall", 8, 0.0, 0.0, true, false}),
    [](testing::TestParamInfo<MarginCase> const& info) { return std::string(info.param.name); });

// Whether a sample of the drawn planes within `radius` of (x, y) (a square)
// is `marked`.
template <typename Marked>
bool NearDrawn(Marked const& marked, int x, int y, int radius)
{
    int const last = DrawnPlanes::kSize - 1;
    for (int v = std::max(0, y - radius); v <= std::min(last, y + radius); ++v)
        for (int u = std::max(0, x - radius); u <= std::min(last, x + radius); ++u)
            if (marked(u, v))
                return true;
    return false;
}

// Two prints on drawn planes, x 20 to 99 and x 140 to 219, y 40 to 199,
// paper between them, and a line drawn over them: what the step takes out
// of the mask, the edge points and the deviation, and what it leaves.
struct ThinCase {
    char const* name;
    // The line: from (x0, y0) to (x1, y1), `width` samples across.
    double x0, y0, x1, y1, width;
    // Whether its part on the paper becomes paper.
    bool cleared;
    // How far it stands off the paper: below 8 levels, a strand of a faint
    // expanse rather than a hair, it stays in the faint deviation; below
    // 24, no darker than a pale picture, it stays where it reaches out of
    // one print.
    std::uint8_t level = 90;
};

void PrintTo(ThinCase const& c, std::ostream* os) { *os << c.name; }

class ThinLinesOnDrawnPlanes : public testing::TestWithParam<ThinCase> { };

TEST_P(ThinLinesOnDrawnPlanes, TakesOutOnlyLinesAcrossTheGapOrOnThePaper)
{
    ThinCase const& c = GetParam();
    int const size = DrawnPlanes::kSize;
    DrawnPlanes drawn;
    std::vector<std::uint8_t> mask(std::size_t(size * size), 0);
    auto inPrint = [](int x, int y) { return y >= 40 && y < 200 && ((x >= 20 && x < 100) || (x >= 140 && x < 220)); };
    double const dx = c.x1 - c.x0, dy = c.y1 - c.y0, length = std::hypot(dx, dy);
    auto onLine = [&](int x, int y) {
        double const along = ((x - c.x0) * dx + (y - c.y0) * dy) / length;
        double const across = std::fabs((x - c.x0) * dy - (y - c.y0) * dx) / length;
        return along >= 0.0 && along <= length && across < c.width / 2;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::size_t const i = std::size_t(y * size + x);
            bool const print = inPrint(x, y);
            // The prints' edges along their sides; the line's own.
            bool const edge = (print && (x == 20 || x == 99 || x == 140 || x == 219 || y == 40 || y == 199))
                || (!print && onLine(x, y) && !onLine(x + 1, y));
            if (print || onLine(x, y)) {
                drawn.deviation[i] = print ? 60 : c.level;
                drawn.edges[i] = edge ? 255 : 0;
                mask[i] = edge ? 255 : 1;
            }
        }
    std::vector<std::uint8_t> const before = mask, edgesBefore = drawn.edges, deviationBefore = drawn.deviation;

    std::vector<std::uint8_t> faint = drawn.deviation;

    cropscan::ClearThinLines(mask.data(), drawn.edges.data(), drawn.deviation.data(), size, size, 3, 900, 8.0,
                             faint.data());

    // The prints stay whole; a line cleared is paper in every plane (a
    // faint one stays in the faint deviation) but where squares of 7
    // samples lie partly on a print and partly on it, within 6 samples of
    // the print; a line that stays stays whole.
    auto nearPrint = [&](int x, int y) { return NearDrawn(inPrint, x, y, 6); };
    int wrong = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::size_t const i = std::size_t(y * size + x);
            bool const kept = mask[i] == before[i] && drawn.edges[i] == edgesBefore[i]
                && drawn.deviation[i] == deviationBefore[i] && faint[i] == deviationBefore[i];
            bool const paper = mask[i] == 0 && drawn.edges[i] == 0 && drawn.deviation[i] == 0
                && faint[i] == (c.level < 8 ? deviationBefore[i] : 0);
            bool const right = inPrint(x, y) || !c.cleared ? kept : nearPrint(x, y) ? kept || paper : paper;
            if (!right && ++wrong <= 5)
                ADD_FAILURE() << "at (" << x << ", " << y << "): mask " << int(mask[i]) << " was " << int(before[i]);
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThinLinesOnDrawnPlanes,
    testing::Values(
        // A hair across the gap, 3 samples wide: paper again.
        ThinCase {"hair_across", 60, 120, 180, 121, 3, true},
        // The widest hair, 6 samples, slanted across the gap from one
        // print's side to the other's.
        ThinCase {"wide_hair_slanted", 90, 60, 150, 150, 6, true},
        // A hair on the paper alone, and a speck.
        ThinCase {"hair_on_the_paper", 30, 20, 210, 25, 2, true},
        ThinCase {"speck", 120, 20, 121, 20, 3, true},
        // A hair from over one print out onto the paper, 25 samples past
        // its side: paper again, or it would draw the side out to it.
        // One that ends 8 samples past the side stays, as a print's
        // fringe does, and so does a strand reaching as far that stands
        // off the paper no farther than a pale picture does.
        ThinCase {"hair_from_one_print", 60, 120, 125, 110, 3, true},
        ThinCase {"stub_from_one_print", 60, 120, 107, 118, 3, false},
        ThinCase {"pale_strand_from_one_print", 60, 120, 125, 110, 3, false, 20},
        // A band 8 samples wide joining them is no hair: it stays.
        ThinCase {"band_across", 60, 120, 180, 120, 8, false},
        // A strand of a faint expanse, a few levels off the paper, across
        // the gap and alone on the paper: paper but in the faint deviation.
        ThinCase {"faint_strand_across", 60, 120, 180, 121, 3, true, 5},
        ThinCase {"faint_strand_on_the_paper", 30, 20, 210, 25, 2, true, 7}),
    [](testing::TestParamInfo<ThinCase> const& info) { return std::string(info.param.name); });

// A print on drawn planes, x 20 to 99, y 40 to 199, its white margin near
// the mask's level reaching the mask as a strand 2 samples wide, 4 samples
// off its right side, and a hair as dark as on a shoebox page (30 levels)
// from over the print out onto the paper, 26 samples past its side, across
// the strand: the strand and hair are one thin part, the strand's 5 levels
// hiding the hair's darkness on the whole. The hair's end past a fringe's
// reach is paper, or it would widen the print's box; the strand stays (but
// where the hair crosses it). A
// strand as pale as the margin running as far stays: it is no hair.
TEST(ThinLines, TakesOutAHairsEndJoinedToAPrintsPaleFringe)
{
    int const size = DrawnPlanes::kSize;
    for (std::uint8_t const level : {std::uint8_t(30), std::uint8_t(5)}) {
        SCOPED_TRACE(int(level));
        DrawnPlanes drawn;
        std::vector<std::uint8_t> mask(std::size_t(size * size), 0);
        auto set = [&](int x, int y, std::uint8_t value) {
            std::size_t const i = std::size_t(y * size + x);
            drawn.deviation[i] = value;
            mask[i] = 1;
        };
        for (int y = 40; y < 200; ++y)
            for (int x = 20; x < 100; ++x)
                set(x, y, 60);
        for (int y = 40; y < 200; ++y)
            for (int x = 104; x < 106; ++x)
                set(x, y, 5);
        for (int y = 119; y < 122; ++y)
            for (int x = 100; x < 126; ++x)
                if (x < 104 || x >= 106)
                    set(x, y, level);
        std::vector<std::uint8_t> faint = drawn.deviation;

        cropscan::ClearThinLines(mask.data(), drawn.edges.data(), drawn.deviation.data(), size, size, 3, 900, 8.0,
                                 faint.data());

        int right = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (mask[std::size_t(y * size + x)] != 0)
                    right = std::max(right, x);
        // Within twice a square of 7 samples of the print: a fringe's reach.
        if (level == 30)
            EXPECT_LE(right, 99 + 14);
        else
            EXPECT_EQ(right, 125);
        for (int y = 40; y < 200; ++y)
            if (y < 119 || y >= 122)
                EXPECT_NE(mask[std::size_t(y * size + 104)], 0) << "strand at y " << y;
    }
}

// A print on drawn planes, x 20 to 99, y 40 to 199, and its deckled
// margin along its right side: a strip 5 samples wide, x 101 to 105, parted
// from the picture by a line at the paper's tone (x 100) but along its top
// 8 rows, and teeth 8 samples across, x 101 to 108, every 24 rows from y 60
// on. The opening keeps the teeth, each a small part of its own, and they
// part the strip into pieces that touch no large part, but the first. A
// margin lighter than the paper is the print's: it stays whole. A hair as
// dark as on a shoebox page lying so is paper past the first tooth, and so
// is a strip lighter than the paper by less than the faint level.
TEST(ThinLines, KeepsADeckledMarginPartedFromItsPicture)
{
    struct Case {
        char const* name;
        std::uint8_t level;
        bool lighter;
        bool stays;
    } const cases[] = {
        {"a white margin on a grey lid", 30, true, true},
        {"a hair", 90, false, false},
        // Pieces of a pale picture a few levels lighter than the lid, which
        // stand off it no farther than the mask's level: no white margin.
        {"a pale picture at the lid's tone", 5, true, false},
    };
    int const size = DrawnPlanes::kSize;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnPlanes drawn;
        std::vector<std::uint8_t> mask(std::size_t(size * size), 0);
        std::vector<std::uint8_t> notLighter(std::size_t(size * size), 1);
        auto set = [&](int x, int y, std::uint8_t value, bool lighter) {
            std::size_t const i = std::size_t(y * size + x);
            drawn.deviation[i] = value;
            notLighter[i] = lighter ? 0 : 1;
            mask[i] = 1;
        };
        auto inMargin = [](int x, int y) {
            bool const tooth = y >= 60 && (y - 60) % 24 < 8 && x <= 108;
            return y >= 40 && y < 200 && x >= 100 && (x <= 105 || tooth) && (x > 100 || y < 48);
        };
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (x >= 20 && x < 100 && y >= 40 && y < 200)
                    set(x, y, 60, false);
                else if (inMargin(x, y))
                    set(x, y, c.level, c.lighter);
        std::vector<std::uint8_t> const deviationBefore = drawn.deviation;
        std::vector<std::uint8_t> faint = drawn.deviation;

        cropscan::ClearThinLines(mask.data(), drawn.edges.data(), drawn.deviation.data(), size, size, 3, 900, 8.0,
                                 faint.data(), notLighter.data());

        int wrong = 0;
        for (int y = 40; y < 200; ++y)
            for (int x = 101; x <= 105; ++x) {
                std::size_t const i = std::size_t(y * size + x);
                // Past the first tooth, between the teeth.
                bool const apart = y >= 68 && (y - 60) % 24 >= 8;
                bool const kept = mask[i] != 0 && drawn.deviation[i] == deviationBefore[i];
                bool const paper = mask[i] == 0 && drawn.deviation[i] == 0;
                if (!(c.stays || !apart ? kept : paper) && ++wrong <= 5)
                    ADD_FAILURE() << "at (" << x << ", " << y << "): mask " << int(mask[i]);
            }
        EXPECT_EQ(wrong, 0);
    }
}

// A print whose picture is a fine texture near the paper's tone, x 20 to
// 99, y 40 to 199, on drawn planes: a web of the mask parted by seams of
// paper a sample wide running both ways on the slant `spacing` samples
// apart, no square of 7 samples lying on it; or, where `net` is set, only
// those seams on the mask, a net of hairs. A solid print from x `solid`
// to 219, and a hair 3 samples wide from (90, 120) to (150, 121) where
// `hair` is set.
struct WebCase {
    char const* name;
    int spacing;
    bool net;
    int solid;
    bool hair;
    // Whether the web (or net) stays in the mask, all in one part.
    bool stays;
    // A solid part of the web's own print, x 2 to 19, against its left
    // side (its dark part beside its pale one).
    bool ownSolid = false;
    // Where set, the picture is paler left of x `paler`: there the web
    // thins out into squares of 6 samples, two samples of paper between
    // them and the rest, fewer samples than a picture's in all; they stay
    // in the mask, each a part of its own.
    int paler = 0;
    // Where set, the seams are a brick wall's mortar instead, 2 samples
    // wide, its courses 8 rows apart, the joints 16 columns apart,
    // staggered by half a brick from course to course; the noise parts the
    // courses every 8 columns by a sample at the paper's tone.
    bool bricks = false;
    // Where set, the planes are coarse samples, on which the noise parts
    // the courses by 2 samples instead.
    bool coarse = false;
};

void PrintTo(WebCase const& c, std::ostream* os) { *os << c.name; }

class TexturedPictureOnDrawnPlanes : public testing::TestWithParam<WebCase> { };

TEST_P(TexturedPictureOnDrawnPlanes, StaysWholeWhereHairWouldGo)
{
    WebCase const& c = GetParam();
    int const size = DrawnPlanes::kSize;
    DrawnPlanes drawn;
    std::vector<std::uint8_t> mask(std::size_t(size * size), 0);
    auto inWeb = [](int x, int y) { return x >= 20 && x < 100 && y >= 40 && y < 200; };
    auto onSeam = [&](int x, int y) {
        if (x < c.paler)
            return x % 8 >= 6 || y % 8 >= 6;
        if (c.bricks)
            return (y % 8 < 2 && x % 8 != 5 && (!c.coarse || x % 8 != 6))
                || (y % 8 >= 2 && (x + (y / 8) % 2 * 8) % 16 < 2);
        return (x + y) % c.spacing == 0 || (x - y + size) % c.spacing == 0;
    };
    auto inSolid = [&](int x, int y) {
        return ((x >= c.solid && x < 220) || (c.ownSolid && x >= 2 && x < 20)) && y >= 40 && y < 200;
    };
    auto onHair = [&](int x, int y) { return c.hair && x >= 90 && x <= 150 && std::abs(y - 120) <= 1; };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool const web = inWeb(x, y) && onSeam(x, y) == c.net;
            if (web || inSolid(x, y) || onHair(x, y)) {
                std::size_t const i = std::size_t(y * size + x);
                drawn.deviation[i] = inSolid(x, y) ? 60 : web ? 12 : 90;
                mask[i] = 1;
            }
        }
    std::vector<std::uint8_t> const before = mask;

    cropscan::ClearThinLines(mask.data(), drawn.edges.data(), drawn.deviation.data(), size, size, 3, 900, 0.0,
                             nullptr, nullptr, c.coarse);

    // The web stays where it was drawn, and its seams close: it is one part
    // of the mask, 4-connected as the search's are. A net of hairs is paper.
    std::vector<bool> reached(std::size_t(size * size), false);
    std::vector<std::pair<int, int>> open;
    for (int y = 40; y < 200 && open.empty(); ++y)
        for (int x = std::max(20, c.paler); x < 100 && open.empty(); ++x)
            if (mask[std::size_t(y * size + x)] != 0) {
                open.emplace_back(x, y);
                reached[std::size_t(y * size + x)] = true;
            }
    while (!open.empty()) {
        auto const [x, y] = open.back();
        open.pop_back();
        for (auto const& [u, v] : {std::pair {x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}})
            if (inWeb(u, v) && mask[std::size_t(v * size + u)] != 0 && !reached[std::size_t(v * size + u)]) {
                reached[std::size_t(v * size + u)] = true;
                open.emplace_back(u, v);
            }
    }
    int wrong = 0;
    for (int y = 40; y < 200; ++y)
        for (int x = 20; x < 100; ++x) {
            std::size_t const i = std::size_t(y * size + x);
            // Where the hair runs over the web, the strands it joins go
            // with it.
            bool const byHair = c.hair && x >= 80 && std::abs(y - 120) <= 10;
            bool const right = c.stays
                ? (before[i] == 0 || mask[i] != 0 || byHair) && (mask[i] == 0 || reached[i] || x < c.paler)
                : mask[i] == 0;
            if (!right && ++wrong <= 5)
                ADD_FAILURE() << "at (" << x << ", " << y << "): mask " << int(mask[i]) << " was " << int(before[i])
                              << (mask[i] != 0 && !reached[i] ? ", apart from the rest" : "");
        }
    EXPECT_EQ(wrong, 0);
    // The seams closed: a sample on one, amid the web.
    if (c.stays)
        EXPECT_NE(mask[std::size_t(120 * size + (c.spacing * ((180 + c.spacing - 1) / c.spacing) - 120))], 0);
    // A hair from the web to the print beside it, past the blur of either,
    // is paper: it no longer joins them.
    if (c.hair)
        for (int x = 108; x < 132; ++x)
            EXPECT_EQ(mask[std::size_t(120 * size + x)], 0) << "the hair at x " << x;
}

INSTANTIATE_TEST_SUITE_P(Cases, TexturedPictureOnDrawnPlanes,
    testing::Values(
        // Pebbles 8 samples across, alone, then with a hair to the print
        // beside them.
        WebCase {"pebbles", 8, false, 140, false, true},
        WebCase {"pebbles_with_a_hair_to_a_print", 8, false, 140, true, true},
        // Finer, 6 samples across, and lying against a solid print along a
        // side (a print's pale part beside its dark one): one with it.
        WebCase {"fine_texture_against_a_print", 6, false, 100, false, true},
        // Against its own print's dark part along a side, and joined by a
        // hair to the print beside it: the hair goes all the same.
        WebCase {"beside_its_own_dark_part_with_a_hair_to_a_print", 6, false, 140, true, true, true},
        // Pebbles paler on the left, x 20 to 47, where the web thins out
        // into pieces two samples apart.
        WebCase {"pebbles_thinning_out_where_paler", 8, false, 140, false, true, false, 48},
        // A net of hair 1 sample wide, 16 apart: paper.
        WebCase {"net_of_hairs", 16, true, 140, false, false},
        // A faded brick wall, only its mortar on the mask, near a third of
        // the wall, with a hair from it to the print beside it, which
        // stretches its box out over the paper: the mortar stays, the hair
        // goes.
        WebCase {"faded_mortar_with_a_hair_to_a_print", 8, true, 140, true, true, false, 0, true},
        // The same on coarse samples, its courses parted by 2 samples: the
        // mortar stays, closed across them into one part.
        WebCase {"faded_mortar_on_coarse_samples", 8, true, 140, true, true, false, 0, true, true}),
    [](testing::TestParamInfo<WebCase> const& info) { return std::string(info.param.name); });

// Two prints on drawn planes, x 20 to 99 and x 140 to 219, y 40 to 199,
// paper about them, and over them a faint oval (a fingerprint's smudge,
// or not): what of it on the paper leaves the mask.
struct SmudgeCase {
    char const* name;
    // The oval: centre, half-widths, how far it stands off the paper and
    // whether it is lighter than the paper in some channel.
    double x, y, rx, ry;
    std::uint8_t deviation;
    bool lighter;
    // Whether its part on the paper, past the prints' blur, leaves the mask.
    bool cleared;
};

void PrintTo(SmudgeCase const& c, std::ostream* os) { *os << c.name; }

class SmudgesOnDrawnPlanes : public testing::TestWithParam<SmudgeCase> { };

TEST_P(SmudgesOnDrawnPlanes, TakesOutOnlyAFingerprintsSmudgeOnThePaper)
{
    SmudgeCase const& c = GetParam();
    int const size = DrawnPlanes::kSize;
    std::vector<std::uint8_t> deviation(std::size_t(size * size), 0), mask(deviation.size(), 0),
        notLighter(deviation.size(), 1);
    auto inPrint = [](int x, int y) { return y >= 40 && y < 200 && ((x >= 20 && x < 100) || (x >= 140 && x < 220)); };
    auto inOval = [&](int x, int y) {
        double const u = (x - c.x) / c.rx, v = (y - c.y) / c.ry;
        return u * u + v * v < 1.0;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::size_t const i = std::size_t(y * size + x);
            if (inPrint(x, y)) {
                deviation[i] = 60;
                mask[i] = 1;
            } else if (inOval(x, y)) {
                deviation[i] = c.deviation;
                mask[i] = 1;
                notLighter[i] = c.lighter ? 0 : 1;
            }
        }
    std::vector<std::uint8_t> const before = mask;

    cropscan::ClearSmudges(mask.data(), deviation.data(), notLighter.data(), size, size, 36, 3, 90, 56);

    // Within 3 samples of a print, its edge's blur, the mask stays.
    auto nearPrint = [&](int x, int y) { return NearDrawn(inPrint, x, y, 3); };
    int wrong = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::size_t const i = std::size_t(y * size + x);
            bool const gone = c.cleared && inOval(x, y) && !nearPrint(x, y);
            if (mask[i] != (gone ? 0 : before[i]) && ++wrong <= 5)
                ADD_FAILURE() << "at (" << x << ", " << y << "): mask " << int(mask[i]) << " was " << int(before[i]);
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SmudgesOnDrawnPlanes,
    testing::Values(
        // Over the gap, joining the prints, and over a print's side.
        SmudgeCase {"over_the_gap", 120, 120, 30, 36, 15, false, true},
        SmudgeCase {"over_a_side", 222, 90, 24, 32, 20, false, true},
        // Lighter than the paper: a pale sky or a frame, no fingerprint.
        SmudgeCase {"lighter", 120, 120, 30, 36, 15, true, false},
        // Farther off the paper than a fingerprint darkens it.
        SmudgeCase {"dark", 120, 120, 30, 36, 50, false, false},
        // A faint band along a print's whole side is the print's.
        SmudgeCase {"band_along_a_side", 228, 120, 12, 100, 15, false, false},
        // A speck is left to the thin lines.
        SmudgeCase {"speck", 120, 20, 3, 3, 15, false, false}),
    [](testing::TestParamInfo<SmudgeCase> const& info) { return std::string(info.param.name); });

// Two prints on drawn planes, y 40 to 199, the first from x 20, the second
// to x 219, with paper between them from `gapFirst` to `gapLast`, darkened
// where an oval (a fingerprint's smudge) lies over it; or, without a gap, a
// picture's pale stripe between its darker parts, about a spot of the lid's
// own tone. What the smudges' step marks as a gap's floor for the gap
// steps to open.
struct FloorCase {
    char const* name;
    int gapFirst, gapLast;
    double x, y, rx, ry;
    bool paleStripe;
    // Whether the gap's ten rows at both ends are closed, the prints'
    // edges blurred over them.
    bool closedEnds;
    // Whether the gap's paper under the oval is marked (and nothing else
    // but the closed ends).
    bool marked;
};

void PrintTo(FloorCase const& c, std::ostream* os) { *os << c.name; }

class SmudgeFloorsOnDrawnPlanes : public testing::TestWithParam<FloorCase> { };

TEST_P(SmudgeFloorsOnDrawnPlanes, MarksOnlyTheFloorOfAGapBetweenPrints)
{
    FloorCase const& c = GetParam();
    int const size = DrawnPlanes::kSize;
    std::vector<std::uint8_t> deviation(std::size_t(size * size), 0), mask(deviation.size(), 0),
        notLighter(deviation.size(), 1), gap(deviation.size(), 0);
    auto inGap = [&](int x, int y) { return y >= 40 && y < 200 && x >= c.gapFirst && x <= c.gapLast; };
    auto inPrint = [&](int x, int y) { return y >= 40 && y < 200 && x >= 20 && x < 220 && !inGap(x, y); };
    auto inOval = [&](int x, int y) {
        double const u = (x - c.x) / c.rx, v = (y - c.y) / c.ry;
        return u * u + v * v < 1.0;
    };
    auto inStripe = [&](int x, int y) { return c.paleStripe && x >= 60 && x < 64 && y >= 80 && y < 160; };
    auto inSpot = [&](int x, int y) { return inStripe(x, y) && y >= 110 && y < 114; };
    auto inEnd = [&](int x, int y) { return c.closedEnds && inGap(x, y) && (y < 50 || y >= 190); };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::size_t const i = std::size_t(y * size + x);
            if (inSpot(x, y))
                continue;
            if (inStripe(x, y) || inEnd(x, y) || (inGap(x, y) && inOval(x, y))) {
                deviation[i] = 15;
                mask[i] = 1;
            } else if (inPrint(x, y)) {
                deviation[i] = 60;
                mask[i] = 1;
            }
        }
    std::vector<std::uint8_t> const before = mask;

    cropscan::ClearSmudges(mask.data(), deviation.data(), notLighter.data(), size, size, 36, 3, 90, 56, gap.data());

    int wrong = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::size_t const i = std::size_t(y * size + x);
            bool const floor = (c.marked && inGap(x, y) && inOval(x, y)) || inEnd(x, y);
            if (gap[i] != (floor ? 1 : 0) && ++wrong <= 5)
                ADD_FAILURE() << "at (" << x << ", " << y << "): gap " << int(gap[i]);
        }
    EXPECT_EQ(wrong, 0);
    // The floor is left to the gap steps: the mask stays as it was.
    EXPECT_EQ(mask, before);
}

INSTANTIATE_TEST_SUITE_P(Cases, SmudgeFloorsOnDrawnPlanes,
    testing::Values(
        // A gap of 4 samples, a fingerprint over its middle: the gap's
        // paper above and below it is the lid's.
        FloorCase {"narrow_gap", 118, 121, 120, 120, 24, 30, false, false, true},
        // The gap 6 samples wide, the fingerprint over its end where it
        // meets the paper below the prints.
        FloorCase {"gap_end", 117, 122, 120, 200, 24, 30, false, false, true},
        // The gap's paper beside the fingerprint reaches the lid only
        // through the floors where the blur closes its ends.
        FloorCase {"closed_ends", 118, 121, 120, 120, 24, 30, false, true, true},
        // Faint along the gap's whole length, longer than a fingerprint
        // spans: no smudge's floor.
        FloorCase {"whole_side", 118, 121, 120, 120, 24, 100, false, false, false},
        // A picture's pale stripe between darker parts reaches no paper
        // but a spot of the lid's tone within the picture.
        FloorCase {"pale_stripe", 300, 300, 0, 0, 1, 1, true, false, false}),
    [](testing::TestParamInfo<FloorCase> const& info) { return std::string(info.param.name); });

// Two prints on drawn planes, x 20 to 109 and from x 111 on, y 40 to 199:
// the gap between them, one sample wide (x 110), is paper in the samples as
// read but print in the smoothed deviation, which spreads the prints' edges
// over it; what lies in it and across it, and whether the mask opens there.
struct GapCase {
    char const* name;
    // The gap's deviation as read, and beside it on both sides (a lamp's
    // lines along the prints' sides, their blurred edges).
    std::uint8_t floor;
    std::uint8_t beside;
    // The smoothed deviation over the gap: the prints' blurred edges, a
    // third of each print beside it, or more where they lie farther off
    // the paper.
    std::uint8_t blur;
    // The right print's right side: a strip narrower than a print where a
    // picture's pale line of the lid's tone runs down it.
    int right;
    // A hair across the gap, 2 samples wide, at y 120.
    bool hair;
    // A hair 3 samples wide slanting along the gap from x 107 at y 110 to
    // x 112 at y 130, over the gap's floor for 12 samples.
    bool slant;
    // A fragment narrower than a print (a pale print's dark part) below the
    // left print, x 20 to 59, y 201 on, behind a gap of its own at y 200.
    bool fragment;
    bool opens;
};

void PrintTo(GapCase const& c, std::ostream* os) { *os << c.name; }

class GapPaperOnDrawnPlanes : public testing::TestWithParam<GapCase> { };

TEST_P(GapPaperOnDrawnPlanes, OpensTheGapOnlyWhereItPartsPrints)
{
    GapCase const& c = GetParam();
    int const size = DrawnPlanes::kSize;
    DrawnPlanes drawn;
    std::vector<std::uint8_t> read(std::size_t(size * size), 0);
    DrawnPlanes::Fill(drawn.deviation, 20, 40, 110, 200, 60);
    DrawnPlanes::Fill(drawn.deviation, 111, 40, c.right, 200, 60);
    DrawnPlanes::Fill(read, 20, 40, 110, 200, 60);
    DrawnPlanes::Fill(read, 111, 40, c.right, 200, 60);
    DrawnPlanes::Fill(read, 109, 40, 110, 200, c.beside);
    DrawnPlanes::Fill(read, 111, 40, 112, 200, c.beside);
    DrawnPlanes::Fill(drawn.deviation, 110, 40, 111, 200, c.blur);
    DrawnPlanes::Fill(read, 110, 40, 111, 200, c.floor);
    if (c.hair) {
        DrawnPlanes::Fill(drawn.deviation, 104, 120, 117, 122, 80);
        DrawnPlanes::Fill(read, 104, 120, 117, 122, 80);
    }
    if (c.slant)
        for (int y = 110; y < 130; ++y) {
            int const x = 107 + (y - 110) / 4;
            DrawnPlanes::Fill(drawn.deviation, x, y, x + 3, y + 1, 80);
            DrawnPlanes::Fill(read, x, y, x + 3, y + 1, 80);
        }
    if (c.fragment) {
        DrawnPlanes::Fill(drawn.deviation, 20, 201, 60, size, 60);
        DrawnPlanes::Fill(read, 20, 201, 60, size, 60);
        DrawnPlanes::Fill(drawn.deviation, 20, 200, 60, 201, 12);
        DrawnPlanes::Fill(read, 20, 200, 60, 201, c.floor);
    }
    int const level = 5;
    std::vector<std::uint8_t> gap(std::size_t(size * size));
    cropscan::MarkGapPaper(read.data(), drawn.deviation.data(), size, size,
                           cropscan::GapLevels {level, 3 * level, 2 * level, 4 * level}, gap.data());
    std::vector<std::uint8_t> mask(std::size_t(size * size));
    cropscan::Mask(drawn.deviation.data(), drawn.edges.data(), size, size, std::uint8_t(level), mask.data());
    std::vector<std::uint8_t> const before = mask;

    cropscan::OpenGapsBetweenPrints(
        mask.data(), gap.data(), size, size,
        [&](std::uint8_t* open) { cropscan::ClearThinLines(open, nullptr, nullptr, size, size, 3, 900); }, 60.0,
        900, cropscan::GapBreaks {3, 7, 20});

    // Only the gap's own samples change, all of them or none; the hair
    // across stays for the later clearing of thin lines, the gap runs on
    // under the slanting one, and the fragment's gap parts no two prints.
    int opened = 0, changed = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::size_t const i = std::size_t(y * size + x);
            bool const inGap = x == 110 && y >= 40 && y < 200 && !(c.hair && y >= 120 && y < 122);
            if (mask[i] != before[i])
                (inGap && mask[i] == 0 ? opened : changed) += 1;
        }
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(opened, c.opens ? 160 - (c.hair ? 2 : 0) : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, GapPaperOnDrawnPlanes,
    testing::Values(
        // The lid's tone in the gap, or the floor of a valley between the
        // lamp's lines: two prints, apart.
        GapCase {"paper", 2, 60, 12, 220, false, false, false, true},
        GapCase {"between_lamp_lines", 12, 40, 12, 220, false, false, false, true},
        // Between prints far off the paper the smoothing fills the gap
        // farther than an edge's blur reaches; the valley shows still.
        GapCase {"between_dark_prints", 12, 40, 40, 220, false, false, false, true},
        // A hair across the gap joins them no more than the gap does.
        GapCase {"hair_across", 2, 60, 12, 220, true, false, false, true},
        // A hair slanting along the gap hides its floor over a stretch too
        // long for the clearing of thin lines: the gap runs on under it.
        GapCase {"hair_along", 2, 60, 12, 220, false, true, false, true},
        // What else touches the prints elsewhere has no say in their gap.
        GapCase {"fragment_beside", 2, 60, 12, 220, false, false, true, true},
        // Farther off the lid than a valley's floor may lie: no gap.
        GapCase {"too_far_off", 16, 60, 12, 220, false, false, false, false},
        // A pale line down a picture, leaving a strip 40 samples wide: no
        // two prints.
        GapCase {"pale_line_in_a_picture", 2, 60, 12, 151, false, false, false, false}),
    [](testing::TestParamInfo<GapCase> const& info) { return std::string(info.param.name); });

// The gap plane is the search's fill plane, which holds whatever the last
// page left in it: marking it sets every sample, 1 or 0, the border's and
// those past the last whole word of a row too, whatever it held before.
TEST(GapPaper, MarksEverySampleWhateverThePlaneHeld)
{
    struct Size {
        int width, height;
    } const sizes[] = {{0, 0}, {1, 1}, {8, 30}, {30, 8}, {9, 9}, {13, 17}, {16, 16}, {21, 40}, {67, 35}};
    std::mt19937 random(7);
    for (Size const size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        std::size_t const n = std::size_t(size.width) * std::size_t(size.height);
        // Deviations about the blur's levels and samples as read about the
        // paper's, so that many samples are looked at and some are gaps.
        std::vector<std::uint8_t> deviation(n), read(n);
        for (std::size_t i = 0; i < n; ++i) {
            deviation[i] = std::uint8_t(random() % 13);
            read[i] = std::uint8_t(random() % 9);
        }
        cropscan::GapLevels const levels {5, 15, 10, 20};
        std::vector<std::uint8_t> cleared(n, 0), held(n, 0xA5);
        cropscan::MarkGapPaper(read.data(), deviation.data(), size.width, size.height, levels, cleared.data());
        cropscan::MarkGapPaper(read.data(), deviation.data(), size.width, size.height, levels, held.data());
        EXPECT_EQ(held, cleared);
        EXPECT_EQ(std::count(cleared.begin(), cleared.end(), 0) + std::count(cleared.begin(), cleared.end(), 1),
                  std::ptrdiff_t(n));
        if (size.width > 16 && size.height > 16)
            EXPECT_GT(std::count(cleared.begin(), cleared.end(), 1), 0);
    }
}

// One sample of a gap between two prints as read, on a lid of (240, 240,
// 236), and whether it is the paper's within 8 levels: a compressed file
// bleeds the prints' colour over a narrow gap's paper but keeps its
// brightness.
struct AsReadCase {
    char const* name;
    // The sample's red, green and blue; a grey page's sample is its red.
    std::uint8_t red, green, blue;
    bool grey;
    bool paper;
};

void PrintTo(AsReadCase const& c, std::ostream* os) { *os << c.name; }

class PaperAsReadOnDrawnPlanes : public testing::TestWithParam<AsReadCase> { };

TEST_P(PaperAsReadOnDrawnPlanes, TakesColourBledOverAGapForPaperButNoPicture)
{
    AsReadCase const& c = GetParam();
    int const size = 32;
    std::uint8_t const lid[3] = {240, 240, 236};
    std::uint8_t const sample[3] = {c.red, c.green, c.blue};
    std::vector<std::vector<std::uint8_t>> planes;
    std::vector<std::uint8_t const*> channels;
    std::vector<cropscan::PaperLevel> papers;
    for (int k = 0; k < (c.grey ? 1 : 3); ++k) {
        planes.emplace_back(std::size_t(size * size), lid[k]);
        papers.push_back(cropscan::PaperLevel::Measure(planes.back().data(), size, size, 8));
        planes.back()[std::size_t(16 * size + 16)] = sample[k];
    }
    for (std::vector<std::uint8_t> const& plane : planes)
        channels.push_back(plane.data());
    cropscan::ReadDeviation const asRead(channels, papers, size, size);

    EXPECT_EQ(asRead.Paper(16, 16, 8.0), c.paper);
    EXPECT_TRUE(asRead.Paper(15, 16, 8.0)) << "the lid beside it";
}

INSTANTIATE_TEST_SUITE_P(Cases, PaperAsReadOnDrawnPlanes,
    testing::Values(
        // The lid, a few levels of noise on it.
        AsReadCase {"lid", 244, 237, 239, false, true},
        // A red print's colour bled over the gap, green lifted, red and blue
        // lowered, the brightness the lid's.
        AsReadCase {"colour_bled_over_a_gap", 231, 248, 230, false, true},
        // A pale blue sky stands off the lid in brightness too.
        AsReadCase {"pale_blue_sky", 240, 250, 250, false, false},
        // A faint part of a picture, a little darker in every channel.
        AsReadCase {"faint_and_darker", 231, 231, 227, false, false},
        // The lid's brightness, but a colour farther off than bleeding
        // takes it.
        AsReadCase {"strong_colour", 222, 252, 236, false, false},
        // A grey page's sample is its brightness alone.
        AsReadCase {"grey_off_the_lid", 249, 0, 0, true, false},
        AsReadCase {"grey_lid", 247, 0, 0, true, true}),
    [](testing::TestParamInfo<AsReadCase> const& info) { return std::string(info.param.name); });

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
        // Turned by 4 degrees, two samples off at the narrow end and twelve
        // at the wide one, the left one's side blurred two samples into
        // the paper: the wedge's middle lies on paper, off the blur.
        ApartCase {"wide_wedge_beside_a_blur", 118, 90, 4.0, 110, 20, 112, 210, 3, true},
        // Turned by 4 degrees, the right one's corner half a sample over
        // the left one's side at the narrow end (as two fits on blurred
        // sides cross there) and twelve off at the wide one: paper lies
        // between them along the rest of the wedge.
        ApartCase {"wedge_crossing_at_its_narrow_end", 115.3, 90, 4.0, 0, 0, 0, 0, 0, true},
        // The same a sample and a half over, as two fits lying two
        // samples out on blurred sides cross there, ten off at the wide
        // end: still paper along the rest of the wedge.
        ApartCase {"wedge_crossing_by_more_than_a_sample", 114.45, 90, 4.0, 0, 0, 0, 0, 0, true},
        // Four samples over, along a third of the stretch: the reading
        // finds too little paper.
        ApartCase {"wedge_crossing_along_a_third", 111.9, 90, 4.0, 0, 0, 0, 0, 0, false},
        // One sample of paper between them, the right one's side blurred
        // into the other, the middle of the gap on the line between the
        // two: still apart.
        ApartCase {"one_sample_beside_a_blur", 112, 90, 0.0, 111, 20, 112, 210, 3, true},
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

// Two prints side by side read sample by sample, 170 samples high, the left
// one's side at x 109.5 and the right one fitted from x 110.5: the columns
// [x0, x1) between and beside them are paper as read, and the page off both
// prints.
struct AsReadApartCase {
    char const* name;
    int x0, x1;
    bool apart;
};

void PrintTo(AsReadApartCase const& c, std::ostream* os) { *os << c.name; }

class PrintsApartAsRead : public testing::TestWithParam<AsReadApartCase> { };

TEST_P(PrintsApartAsRead, FindsTheGapsPaperBesideAFitDrawnOver)
{
    AsReadApartCase const& c = GetParam();
    CropPhotos::RotatedFRectangle const a = cropcorpus::TurnedRectangle(64.5, 114.5, 90, 170, 0.0);
    CropPhotos::RotatedFRectangle const b = cropcorpus::TurnedRectangle(155.5, 114.5, 90, 170, 0.0);
    auto paperAt = [&](long x, long y) {
        return (x >= c.x0 && x < c.x1) || x < 20 || x > 200 || y < 30 || y > 199;
    };

    EXPECT_EQ(cropscan::PrintsApart(240, 240, paperAt, a, b, 80.0, 2.5), c.apart);
    EXPECT_EQ(cropscan::PrintsApart(240, 240, paperAt, b, a, 80.0, 2.5), c.apart) << "either way round";
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintsApartAsRead,
    testing::Values(
        // A sample of paper about the middle, the other the left one's
        // blurred side.
        AsReadApartCase {"paper_about_the_middle", 111, 112, true},
        // The right one's pale frame is its own side at x 113.5; its fit
        // was drawn over onto the left one's, whose blur reaches a sample
        // past it: the paper lies a sample off the middle's two.
        AsReadApartCase {"paper_beside_a_fit_drawn_over", 112, 114, true},
        // A pale part of the right one's picture further in is no gap.
        AsReadApartCase {"pale_picture_further_in", 113, 115, false},
        // Print or blur all across: pieces of one print.
        AsReadApartCase {"no_paper", 0, 0, false}),
    [](testing::TestParamInfo<AsReadApartCase> const& info) { return std::string(info.param.name); });
// A print on drawn planes (x 40 to 199, or from `left` as wide, y 100 to
// 199, deviating by 60) found short of its washed-out top, the lid's very
// tone, which only a thin line the lamp drew shows: 6 levels off the paper
// along y 40 (or `line`) and, up to it, along both its sides just outside
// them (x 39 and 200).
struct LampCase {
    char const* name;
    std::vector<DrawnPlanes::Patch> patches;
    bool sideLines;
    double top;
    int left = 40;
    int line = 40;
};

void PrintTo(LampCase const& c, std::ostream* os) { *os << c.name; }

class LampLinesOnDrawnPlanes : public testing::TestWithParam<LampCase> { };

TEST_P(LampLinesOnDrawnPlanes, MovesASideOutToTheLampsOutlineOnly)
{
    LampCase const& c = GetParam();
    int const right = c.left + 159;
    DrawnPlanes drawn;
    DrawnPlanes::Fill(drawn.deviation, c.left, 100, right + 1, 200, 60);
    DrawnPlanes::Fill(drawn.deviation, c.left - 1, c.line, right + 2, c.line + 1, 6);
    if (c.sideLines) {
        DrawnPlanes::Fill(drawn.deviation, c.left - 1, c.line, c.left, 100, 6);
        DrawnPlanes::Fill(drawn.deviation, right + 1, c.line, right + 2, 100, 6);
    }
    DrawnPlanes::Fill(drawn.deviation, c.patches);
    CropPhotos::RotatedFRectangle rect {{double(c.left), 100}, {double(right), 100}, {double(right), 199},
                                        {double(c.left), 199}};

    cropscan::ExtendToLampLines(drawn.Planes(), cropscan::LampReach {0.75, 12.0, 2.0, 3.0}, rect);

    EXPECT_NEAR(rect.p0.y, c.top, 1.0);
    EXPECT_NEAR(rect.p1.y, c.top, 1.0);
    EXPECT_NEAR(rect.p0.x, c.left, 1e-9);
    EXPECT_NEAR(rect.p1.x, right, 1e-9);
    EXPECT_NEAR(rect.p2.y, 199, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, LampLinesOnDrawnPlanes,
    testing::Values(
        // The outline all round: the top goes out to it.
        LampCase {"outline", {}, true, 40.0},
        // The top line 16 levels off the paper, farther than a pale part
        // lies (the lamp's light along a white cut edge on a tinted lid):
        // the outline still.
        LampCase {"line_farther_off_than_a_pale_part", {{39, 40, 201, 41, 16}}, true, 40.0},
        // A band five lines deep that far off: another print's edge, no
        // line of this print's.
        LampCase {"band_farther_off_than_a_pale_part", {{39, 36, 201, 41, 16}}, true, 100.0},
        // The print laid by the scan's left edge, its left side's line at
        // x 2: the paper outside that line is read on the one sample of it
        // left on the scan, and the outline still goes out.
        LampCase {"left_side_by_the_scan_edge", {}, true, 40.0, 3},
        // The print laid by the scan's top edge, its top line at y 5: the
        // paper past it, five lines on the scan, is read on those, and the
        // top goes out to it.
        LampCase {"top_line_by_the_scan_edge", {}, true, 5.0, 40, 5},
        // A line across the paper, no side going on to it: no outline.
        LampCase {"a_line_alone", {}, false, 100.0},
        // Print beyond the line, not paper: another print's edge.
        LampCase {"print_beyond", {{30, 20, 210, 40, 60}}, true, 100.0},
        // Another print between: no washed-out part of this one.
        LampCase {"print_between", {{40, 60, 200, 80, 60}}, true, 100.0},
        // The line along half the side only.
        LampCase {"half_a_line", {{120, 40, 201, 41, 0}}, true, 100.0},
        // A hair 20 levels off the paper across the washed-out part along a
        // quarter of the side, paper past it: passed over, the outline
        // still. Along half of it, the search ends there.
        LampCase {"hair_across_a_quarter", {{44, 70, 79, 71, 20}}, true, 40.0},
        LampCase {"hair_across_half", {{44, 70, 110, 71, 20}}, true, 100.0},
        // A dark hair 120 levels off the paper slanting across the
        // washed-out part over half the side, two lines across, rising a
        // line every ten samples: each line it crosses reads farther off
        // the paper than a pale part, and so do the lines past it, but a few
        // lines out the samples it lies on are pale again, and it is passed
        // over: the outline still. Nine lines deep over the same stretch, it
        // is a dark part of the picture, and the search ends there.
        LampCase {"hair_slanting_along_half",
                  {{60, 77, 70, 79, 120}, {70, 76, 80, 78, 120}, {80, 75, 90, 77, 120}, {90, 74, 100, 76, 120},
                   {100, 73, 110, 75, 120}, {110, 72, 120, 74, 120}, {120, 71, 130, 73, 120},
                   {130, 70, 140, 72, 120}},
                  true, 40.0},
        LampCase {"dark_part_along_half", {{60, 70, 140, 79, 120}}, true, 100.0},
        // The sides fitted two samples past their own lines (a faint
        // frame's sides fitted on the paper beyond them): the outline
        // still.
        LampCase {"sides_past_their_lines", {{42, 40, 43, 100, 6}, {197, 40, 198, 100, 6}}, false, 40.0},
        // Lines seven samples inside the sides: the picture's, no outline.
        LampCase {"lines_inside_the_sides", {{47, 40, 48, 100, 6}, {192, 40, 193, 100, 6}}, false, 100.0},
        // Another print laid beside the left side's line, three samples of
        // paper between (x 36 to 38): the outline still.
        LampCase {"neighbour_past_a_narrow_gap", {{10, 20, 36, 210, 60}}, true, 40.0},
        // Another print's edge running on where the left side's line would,
        // no paper between: no line of this print's, no outline.
        LampCase {"neighbour_with_no_gap", {{10, 20, 40, 210, 60}}, true, 100.0},
        // Another print laid above the top line, three samples of paper
        // between (y 37 to 39), its edge rising at once with no line of its
        // own, the washed-out part 3 levels off the paper: the outline
        // still. Where that part reads as the paper, the print ended at its
        // side, and the line is none of its.
        LampCase {"neighbour_without_a_line_past_a_narrow_gap", {{30, 10, 210, 37, 60}, {40, 43, 200, 100, 3}}, true,
                  40.0},
        LampCase {"neighbour_without_a_line_past_paper", {{30, 10, 210, 37, 60}}, true, 100.0},
        // The washed-out part reading 9 off the paper the other way from
        // the lines (a sky a little darker than the lid beside lit lines),
        // the deviation falling to the paper's between them: the outline
        // still, each line standing out of its own trough.
        LampCase {"sky_off_the_other_way", {{41, 42, 199, 100, 9}}, true, 40.0},
        // The same part reaching the top line with no trough between: a
        // step down to the paper, no line.
        LampCase {"sky_stepping_down_to_paper", {{40, 41, 200, 100, 9}}, true, 100.0}),
    [](testing::TestParamInfo<LampCase> const& info) { return std::string(info.param.name); });

// The same print turned by 3 degrees and laid near the top of the scan, its
// top line about 5 samples below the scan's edge at the left end and 14 at
// the right: the lines past it run off the scan at the left end, and are
// read where they lie on it.
TEST(LampLinesOnADrawnTurnedPrint, ReadsTheLinesPastItWhereTheyLieOnTheScan)
{
    DrawnPlanes drawn;
    double const turn = 3.0 * std::acos(-1.0) / 180.0;
    double const c = std::cos(turn), s = std::sin(turn);
    double const cx = 120.0, cy = 70.1;
    // Across the print from its middle (u) and down from the found top (v).
    for (int y = 0; y < DrawnPlanes::kSize; ++y)
        for (int x = 0; x < DrawnPlanes::kSize; ++x) {
            double const u = (x - cx) * c + (y - cy) * s;
            double const v = -(x - cx) * s + (y - cy) * c;
            std::uint8_t value = 0;
            if (u >= -80.0 && u < 80.0 && v >= 0.0 && v < 100.0)
                value = 60;
            else if (u >= -81.0 && u < 81.0 && v >= -61.0 && v < -60.0)
                value = 6;
            else if ((u >= -81.0 && u < -80.0) || (u >= 80.0 && u < 81.0))
                value = v >= -61.0 && v < 0.0 ? 6 : 0;
            drawn.deviation[std::size_t(y * DrawnPlanes::kSize + x)] = value;
        }
    auto at = [&](double u, double v) { return CropPhotos::FPoint {cx + u * c - v * s, cy + u * s + v * c}; };
    CropPhotos::RotatedFRectangle rect {at(-80, 0), at(79, 0), at(79, 99), at(-80, 99)};
    ASSERT_LT(at(-80, -68).y, 0.0) << "the paper past the line runs off the scan";

    ASSERT_TRUE(cropscan::ExtendToLampLines(drawn.Planes(), cropscan::LampReach {0.75, 12.0, 2.0, 3.0}, rect));

    EXPECT_LT(cropcorpus::CornerDistance(rect, {at(-80, -60), at(79, -60), at(79, 99), at(-80, 99)}), 1.5);
}

// A piece a cut would leave, on drawn planes (x 40 to 199, y 30 to 119):
// pale when nine in ten of its samples lie within the level of the paper.
TEST(PaleOnDrawnPlanes, TellsAPaleExpanseFromAPicture)
{
    struct Case {
        char const* name;
        std::vector<DrawnPlanes::Patch> patches;
        bool pale;
    } const cases[] = {
        // A burnt-out sky, 6 levels off the paper.
        {"sky", {{40, 30, 200, 120, 6}}, true},
        // The same with a few dark specks over it.
        {"sky_with_specks", {{40, 30, 200, 120, 6}, {60, 50, 70, 58, 80}, {150, 90, 158, 100, 80}}, true},
        // A picture's tones.
        {"picture", {{40, 30, 200, 120, 60}}, false},
        // A sky over a fifth of it, a picture below.
        {"sky_over_a_picture", {{40, 30, 200, 120, 60}, {40, 30, 200, 48, 6}}, false},
    };
    CropPhotos::RotatedFRectangle const piece {{40, 30}, {199, 30}, {199, 119}, {40, 119}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnPlanes drawn;
        DrawnPlanes::Fill(drawn.deviation, c.patches);
        EXPECT_EQ(cropscan::Pale(drawn.Planes(), piece, 12.0, 0.9), c.pale);
    }
}

// A faded print on a drawn deviation plane (x 20 to 139, y 30 to 209) with
// the paper's noise all about it (1 and 2 levels, alternating): its
// picture a mottle of 6-sample blocks, 7 levels off the paper and 1, so
// that only blobs of it pass a mask's level of 5, and none a print's size.
// The step looks for parts a print's size (100 samples across or more)
// whose mean over 13 x 13 samples stands more than the level off (3, or
// a noiseless scan's 0.6).
struct FadedCase {
    char const* name;
    // The faded print's mottle: the levels of its blocks.
    std::uint8_t dark;
    std::uint8_t light;
    // Patches of deviation drawn over the plane, and the rectangles the
    // search found.
    std::vector<DrawnPlanes::Patch> patches;
    std::vector<CropPhotos::RotatedFRectangle> searched;
    // Whether the faded print is found, as a box within the window's
    // radius of its own.
    bool found;
    // The level the mean must exceed: twice the paper's spread.
    double level = 3.0;
    // Edge points drawn (255), a print's size (`leastAcross` across or
    // more), and the rows at which the box is cut into pieces, each within
    // 3 samples: none where it stays one.
    std::vector<DrawnPlanes::Patch> edges = {};
    double leastAcross = 100.0;
    std::vector<double> cuts = {};
};

void PrintTo(FadedCase const& c, std::ostream* os) { *os << c.name; }

class FaintPassedOverOnDrawnPlanes : public testing::TestWithParam<FadedCase> { };

TEST_P(FaintPassedOverOnDrawnPlanes, FindsAFadedPrintByItsSteadyOffsetAlone)
{
    FadedCase const& c = GetParam();
    int const size = DrawnPlanes::kSize;
    DrawnPlanes drawn;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool const print = x >= 20 && x < 140 && y >= 30 && y < 210;
            bool const dark = (x / 6 + y / 6) % 2 == 0;
            drawn.deviation[std::size_t(y * size + x)]
                = print ? (dark ? c.dark : c.light) : std::uint8_t((x + y) % 2 == 0 ? 1 : 2);
        }
    DrawnPlanes::Fill(drawn.deviation, c.patches);
    DrawnPlanes::Fill(drawn.edges, c.edges);
    std::list<CropPhotos::RotatedFRectangle> const searched(c.searched.begin(), c.searched.end());
    cropscan::SeamReach const seams {c.leastAcross, 40.0, 3.0, 0.25, 0.9, 3.0, 0.5, 22.0, 1.0};

    std::vector<std::size_t> partOf;
    std::vector<CropPhotos::RotatedFRectangle> const parts = cropscan::FaintPassedOver(
        drawn.deviation.data(), size, size, c.level, 6, 3, searched, c.leastAcross, 2.5, drawn.Planes(), seams, &partOf);

    if (!c.found) {
        EXPECT_TRUE(parts.empty()) << testing::PrintToString(parts);
        return;
    }
    // Top down, each piece of the one part.
    ASSERT_EQ(parts.size(), c.cuts.size() + 1) << testing::PrintToString(parts);
    EXPECT_EQ(partOf, std::vector<std::size_t>(parts.size(), 0));
    for (std::size_t k = 0; k < parts.size(); ++k) {
        SCOPED_TRACE(k);
        CropPhotos::RotatedFRectangle const& box = parts[k];
        EXPECT_NEAR(std::min(box.p0.x, box.p2.x), 20, 6);
        EXPECT_NEAR(std::max(box.p0.x, box.p2.x), 139, 6);
        EXPECT_NEAR(std::min(box.p0.y, box.p2.y), k == 0 ? 30 : c.cuts[k - 1], k == 0 ? 6 : 3);
        EXPECT_NEAR(std::max(box.p0.y, box.p2.y), k == c.cuts.size() ? 209 : c.cuts[k], k == c.cuts.size() ? 6 : 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FaintPassedOverOnDrawnPlanes,
    testing::Values(
        // Alone on the paper: found.
        FadedCase {"faded_print", 7, 1, {}, {}, true},
        // A print found 10 samples to its right, the blur of its edge and
        // its lamp's line beside it 5 samples wide, 30 levels off the
        // paper: the faded print is found as itself, not joined to that
        // print's blur.
        FadedCase {"beside_a_found_print", 7, 1, {{150, 20, 238, 222, 80}, {145, 18, 150, 224, 30}},
                   {{{150, 20}, {237, 20}, {237, 221}, {150, 221}}}, true},
        // The search found it: nothing more.
        FadedCase {"found_already", 7, 1, {}, {{{20, 30}, {139, 30}, {139, 209}, {20, 209}}}, false},
        // A mottle whose mean stands 1 level off the paper's: the paper's
        // own unevenness, no print.
        FadedCase {"paper_tone", 4, 1, {}, {}, false},
        // The paper alone, with a speck and a hair on it.
        FadedCase {"paper", 1, 2, {{180, 40, 186, 46, 90}, {60, 220, 200, 222, 60}}, {}, false},
        // A noiseless scan (twice its spread 0.6) whose lid steps a level
        // off the paper's fitted surface over a print's size: no print.
        FadedCase {"quiet_lid_a_level_off", 7, 1, {{0, 0, 240, 240, 0}, {20, 30, 140, 210, 1}}, {}, false, 0.6},
        // The faded print on that noiseless paper: found.
        FadedCase {"faded_print_on_quiet_paper", 7, 1,
                   {{0, 0, 240, 30, 0}, {0, 210, 240, 240, 0}, {0, 30, 20, 210, 0}, {140, 30, 240, 210, 0}}, {}, true,
                   0.6},
        // Two faded prints (of 50 samples across or more) laid 4 samples
        // apart, one above the other, the paper between them and their
        // edges along it: the window about the gap takes in both, and the
        // one part is cut along it.
        FadedCase {"two_prints_a_few_samples_apart", 7, 1, {{20, 118, 140, 122, 1}}, {}, true, 3.0,
                   {{20, 117, 140, 118, 255}, {20, 122, 140, 123, 255}}, 50.0, {120.0}},
        // A band of the paper's tone across the print without an edge
        // beside it (a pale stretch of its picture): one print.
        FadedCase {"pale_band_without_edges", 7, 1, {{20, 118, 140, 122, 1}}, {}, true, 3.0, {}, 50.0},
        // A pale band with edges beside it half way across: one print.
        FadedCase {"edged_pale_band_half_way_across", 7, 1, {{20, 118, 80, 122, 1}}, {}, true, 3.0,
                   {{20, 117, 80, 118, 255}, {20, 122, 80, 123, 255}}, 50.0}),
    [](testing::TestParamInfo<FadedCase> const& info) { return std::string(info.param.name); });

// A print on drawn planes reaching the right border of the scan (x 40 to
// the last sample, 239; y 30 to 199; deviation 60), with edge points along
// its top, bottom and left sides, found with its right side on its
// picture's edge at x 199.
struct BorderCase {
    char const* name;
    // What else the planes hold: rectangles of deviation and of edge
    // points (255, or 0 for none), drawn over the print.
    std::vector<DrawnPlanes::Patch> deviation;
    std::vector<DrawnPlanes::Patch> edges;
    // Where the found right side lies, and where it may end up.
    double found;
    double lowest;
    double highest;
};

void PrintTo(BorderCase const& c, std::ostream* os) { *os << c.name; }

class ReachScanBorderOnDrawnPlanes : public testing::TestWithParam<BorderCase> { };

TEST_P(ReachScanBorderOnDrawnPlanes, MovesASideOutOnlyWhereThePrintRunsOffTheScan)
{
    BorderCase const& c = GetParam();
    DrawnPlanes drawn;
    int const last = DrawnPlanes::kSize - 1;
    DrawnPlanes::Fill(drawn.deviation, 40, 30, last + 1, 200, 60);
    DrawnPlanes::Fill(drawn.edges, 40, 30, last + 1, 31, 255);
    DrawnPlanes::Fill(drawn.edges, 40, 199, last + 1, 200, 255);
    DrawnPlanes::Fill(drawn.edges, 40, 30, 41, 200, 255);
    DrawnPlanes::Fill(drawn.edges, 199, 30, 200, 200, 255);
    DrawnPlanes::Fill(drawn.deviation, c.deviation);
    DrawnPlanes::Fill(drawn.edges, c.edges);
    CropPhotos::RotatedFRectangle rect {{40, 30}, {c.found, 30}, {c.found, 199}, {40, 199}};

    cropscan::ReachScanBorder(drawn.Planes(), cropscan::BorderReach {4.0, 2.0}, rect);

    EXPECT_GE(rect.p1.x, c.lowest - 1e-9);
    EXPECT_LE(rect.p1.x, c.highest + 1e-9);
    EXPECT_NEAR(rect.p2.x, rect.p1.x, 1e-9);
    // The other sides stay where they were.
    EXPECT_NEAR(rect.p0.x, 40, 1e-9);
    EXPECT_NEAR(rect.p0.y, 30, 1e-9);
    EXPECT_NEAR(rect.p1.y, 30, 1e-9);
    EXPECT_NEAR(rect.p3.x, 40, 1e-9);
    EXPECT_NEAR(rect.p3.y, 199, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReachScanBorderOnDrawnPlanes,
    testing::Values(
        // Print all the way, the top and bottom going on as edges: out to
        // the border.
        BorderCase {"runs_off", {}, {}, 199.0, 239.0, 239.0},
        // Print with a part near the paper's tone towards the border: a
        // quarter of each line is enough.
        BorderCase {"pale_part", {{200, 30, 240, 150, 2}}, {}, 199.0, 239.0, 239.0},
        // The print ends at x 210, paper beyond: it stays.
        BorderCase {"ends_short", {{211, 30, 240, 200, 0}}, {{211, 30, 240, 31, 0}, {211, 199, 240, 200, 0}},
            199.0, 199.0, 199.0},
        // Something other than the print beyond it (a band across the
        // whole scan), its top and bottom ending there: it stays.
        BorderCase {"band_across", {{200, 0, 240, 240, 60}}, {{200, 30, 240, 31, 0}, {200, 199, 240, 200, 0}}, 199.0,
            199.0, 199.0},
        // Two samples from the border: on it, as far as the planes can
        // tell.
        BorderCase {"within_the_blur", {}, {}, 237.0, 237.0, 237.0},
        // Wholly off the scan: in to the print's last sample on it.
        BorderCase {"off_the_scan", {}, {}, 251.0, 239.0, 239.0},
        // Wholly off the scan over the lid's dark band along the border (x
        // 225 on, on past the print's top and bottom), a strip of paper
        // between it and the print's own edge at x 210: in to the strip.
        BorderCase {"off_the_scan_over_the_lid",
            {{211, 30, 225, 200, 0}, {225, 0, 240, 240, 60}}, {{210, 30, 211, 200, 255}}, 251.0, 210.0, 211.0},
        // The same strip within a print that runs off the scan, nothing
        // beyond its top and bottom: in to the print's last sample.
        BorderCase {"off_the_scan_pale_strip", {{211, 30, 225, 200, 0}}, {{210, 30, 211, 200, 255}}, 251.0, 239.0,
            239.0}),
    [](testing::TestParamInfo<BorderCase> const& info) { return std::string(info.param.name); });

// A print laid in the scan's top right corner, turned so that its right
// side runs from the top border's blur (at x 231, eight samples short of
// the right border) down into the right border's blur: neither neighbour
// has a way beyond the side to show whether the print goes on, and the
// wedge between the side and the border deviates as print does (the lid in
// a corner packed with prints, its level guessed from farther off). With
// its bottom side's edge going on to the border the print runs off; with
// nothing to say so, the side stays.
TEST(ReachScanBorderOnDrawnPlanes, MovesASideInTheScansCornerOnlyWhereANeighbourGoesOn)
{
    int const last = DrawnPlanes::kSize - 1;
    // The right side from (231, 1) to (238, 150); the top and bottom sides
    // 180 samples long, at right angles to it.
    CropPhotos::PtVec2 const topRight {231.0, 1.0};
    CropPhotos::PtVec2 const bottomRight {238.0, 150.0};
    double const dx = bottomRight.x - topRight.x;
    double const dy = bottomRight.y - topRight.y;
    double const length = std::hypot(dx, dy);
    CropPhotos::PtVec2 const across {-180.0 * dy / length, 180.0 * dx / length};
    for (bool bottomGoesOn : {false, true}) {
        SCOPED_TRACE(bottomGoesOn ? "bottom edge going on" : "nothing beyond the side");
        DrawnPlanes drawn;
        DrawnPlanes::Fill(drawn.deviation, 0, 0, last + 1, 170, 60);
        // The bottom corner a few samples further in: its edge, along the
        // bottom side, on past the right side to the border.
        CropPhotos::PtVec2 const corner {bottomGoesOn ? 228.0 : bottomRight.x, bottomRight.y};
        if (bottomGoesOn)
            for (double u = -180.0; corner.x + u * dy / length <= last; u += 0.5) {
                int const x = int(std::lround(corner.x + u * dy / length));
                int const y = int(std::lround(corner.y - u * dx / length));
                DrawnPlanes::Fill(drawn.edges, x, y, x + 1, y + 1, 255);
            }
        CropPhotos::PtVec2 const top {bottomGoesOn ? 221.0 : topRight.x, topRight.y};
        CropPhotos::RotatedFRectangle rect {{top.x + across.x, top.y + across.y},
                                            {top.x, top.y},
                                            {corner.x, corner.y},
                                            {corner.x + across.x, corner.y + across.y}};
        CropPhotos::RotatedFRectangle const before = rect;

        bool const moved = cropscan::ReachScanBorder(drawn.Planes(), cropscan::BorderReach {4.0, 2.0}, rect);

        EXPECT_EQ(moved, bottomGoesOn);
        if (!bottomGoesOn) {
            EXPECT_NEAR(rect.p1.x, before.p1.x, 1e-9);
            EXPECT_NEAR(rect.p2.x, before.p2.x, 1e-9);
        } else {
            EXPECT_GT(std::max(rect.p1.x, rect.p2.x), last - 1.0);
        }
    }
}

// A print's picture on drawn planes (x 70 to 169, y 90 to 159, deviating
// by 60) found alone, its frame the lid's very tone all round, which only
// the thin lines the lamp drew show: 6 levels off the paper along x 20 and
// 219 and y 40 and 209, each as far as the others.
struct OutlineCase {
    char const* name;
    // What else the planes hold, drawn over the outline.
    std::vector<DrawnPlanes::Patch> patches;
    bool whole;
};

void PrintTo(OutlineCase const& c, std::ostream* os) { *os << c.name; }

class LampOutlineOnDrawnPlanes : public testing::TestWithParam<OutlineCase> { };

TEST_P(LampOutlineOnDrawnPlanes, MovesEverySideOutToAWholeOutlineOnly)
{
    OutlineCase const& c = GetParam();
    DrawnPlanes drawn;
    DrawnPlanes::Fill(drawn.deviation, 70, 90, 170, 160, 60);
    DrawnPlanes::Fill(drawn.deviation, {{20, 40, 220, 41, 6}, {20, 209, 220, 210, 6}, {20, 40, 21, 210, 6},
                                        {219, 40, 220, 210, 6}});
    DrawnPlanes::Fill(drawn.deviation, c.patches);
    CropPhotos::RotatedFRectangle const picture {{70, 90}, {169, 90}, {169, 159}, {70, 159}};
    CropPhotos::RotatedFRectangle rect = picture;

    bool const moved = cropscan::ExtendToLampLines(drawn.Planes(), cropscan::LampReach {0.75, 12.0, 2.0, 3.0}, rect);

    EXPECT_EQ(moved, c.whole);
    CropPhotos::RotatedFRectangle const outline {{20, 40}, {219, 40}, {219, 209}, {20, 209}};
    EXPECT_LT(cropcorpus::CornerDistance(rect, c.whole ? outline : picture), c.whole ? 1.0 : 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, LampOutlineOnDrawnPlanes,
    testing::Values(
        // The outline all round: every side goes out to it.
        OutlineCase {"whole", {}, true},
        // No line along the right: the picture's right side has none
        // beside it either, and the others' lines are no outline.
        OutlineCase {"a_side_without_its_line", {{219, 40, 220, 210, 0}}, false},
        // Another print past the bottom line: that line is its edge's.
        OutlineCase {"print_past_a_line", {{20, 213, 220, 240, 60}}, false},
        // The same print with its own edge drawn by the lamp: one line to
        // an edge, so the bottom line is this print's.
        OutlineCase {"print_with_its_line_past_a_line", {{20, 213, 220, 240, 60}, {20, 213, 220, 214, 66}}, true},
        // A frame 4 levels off the lid, the lines 2 off the frame but for
        // the right one, lit too faintly to show along its upper half: the
        // right side goes out as far as the left across from it, the frame
        // standing off the lid out to there.
        OutlineCase {"frame_off_the_lid_with_a_faint_side",
                     {{21, 41, 219, 209, 4}, {70, 90, 170, 160, 60}, {219, 40, 220, 125, 4}, {219, 125, 220, 210, 5}},
                     true}),
    [](testing::TestParamInfo<OutlineCase> const& info) { return std::string(info.param.name); });

// Prints laid a few samples apart on a drawn page (grey, the paper at 240,
// and the prints' edges on the edge plane), found as one rectangle: cut
// along the seam of paper between them with their edges on both sides, but
// not along a pale band across one print, which has no edge beside it, nor
// along one with edges beside it that runs turned off the print's sides
// (the mortar between bricks of the paper's tone).
struct SeamCase {
    char const* name;
    // The prints: [x0, x1) x [y0, y1) of a tone; a band of the paper's tone
    // across the first from y band to band + 3 (none when 0).
    struct Box {
        int x0, y0, x1, y1;
        std::uint8_t tone;
        // Turned by this many degrees about its middle (upright when 0).
        double degrees = 0.0;

        // Corner k (clockwise from the top left) as turned.
        CropPhotos::FPoint Corner(int k) const
        {
            double const cx = (x0 + x1 - 1) / 2.0, cy = (y0 + y1 - 1) / 2.0;
            double const x = (k == 1 || k == 2 ? x1 - 1 : x0) - cx, y = (k >= 2 ? y1 - 1 : y0) - cy;
            double const a = degrees * 3.14159265358979323846 / 180.0;
            return {cx + x * std::cos(a) - y * std::sin(a), cy + x * std::sin(a) + y * std::cos(a)};
        }

        // Whether the sample (x, y) lies on the print as turned.
        bool Holds(int x, int y) const
        {
            double const cx = (x0 + x1 - 1) / 2.0, cy = (y0 + y1 - 1) / 2.0;
            double const a = degrees * 3.14159265358979323846 / 180.0;
            double const u = cx + (x - cx) * std::cos(a) + (y - cy) * std::sin(a);
            double const v = cy - (x - cx) * std::sin(a) + (y - cy) * std::cos(a);
            return u > x0 - 0.5 && u < x1 - 0.5 && v > y0 - 0.5 && v < y1 - 0.5;
        }
    };
    std::vector<Box> prints;
    int band;
    std::size_t pieces;
    // A band of the paper's tone down the first print, 3 samples wide, from
    // x `downFrom` at its top to `downTo` at its bottom, its sides on the
    // edge plane (none when 0).
    int downFrom = 0;
    int downTo = 0;
    // The first print's right side's edge points drawn this many samples
    // out, on the paper of the gap: the maximum across the dark line a
    // scanner's lamp draws along a side falls there.
    int edgeOut = 0;
    // Specks of dust on the gap from x `specksFrom` to `specksTo` (none when
    // equal), a sample each, one every 13 rows of each column.
    int specksFrom = 0;
    int specksTo = 0;
    // Where set, the two samples of the gap past the first print's right
    // side lie between the blurred edges: only one of them is paper, the
    // first from its top down to this row and the second below it, as a
    // slanted gap a sample wide steps a column over.
    int stepsAt = 0;
    // Where set, the gap from x `blurFrom` up to the second print is off
    // the paper from row 230 to 284, as the blur about a turned print's
    // corner reaches over the last columns of the gap; and a hair 3
    // samples wide lies across the rest of the gap below it, at row 285.
    int blurFrom = 0;
    // Where set, the rectangle's right side: at x `boxTo`, through the last
    // print, as the search's box about a print that reached into its
    // neighbour (about all the prints when 0).
    int boxTo = 0;
    // Where set, the gap of two samples past the first print's right side,
    // a print lighter than the paper past it, narrows from this row down
    // past its blur: no sample is paper, the first darker than the paper
    // and the second lighter, as the narrow end of a wedge between them.
    int closesFrom = 0;
    // Where set, the rectangle's left side at x `boxFrom` and its top at row
    // `boxTop` (above the page where below 0), as the rectangle about
    // prints drew them along another print's side and past the page.
    int boxFrom = 0;
    int boxTop = 0;
    // Where set, a patch of the paper's tone on the last print, 20 rows
    // (`paleRows` where set) from this row down, over the 20 columns past
    // the rectangle's side at `boxTo`: a pale part of its picture (a white
    // cup's rim).
    int paleFrom = 0;
    // Where set, a hair 2 samples wide down the paper from column `hairAt`,
    // from row 200 to 250.
    int hairAt = 0;
    // Where set, the page's size (460 x 340 when 0).
    int pageWidth = 0;
    int pageHeight = 0;
    // Where set, no edge points on the column `bareColumn` or the row
    // `bareRow`: the side there of a print lighter than the paper, a gap
    // of a sample or two from a darker one. The blur across so narrow a
    // gap is one ramp from the darker print's tone to the lighter's, whose
    // one maximum lies on the darker print's side.
    int bareColumn = 0;
    int bareRow = 0;
    int paleRows = 0;
    // Where set, the tones of the two samples of the gap that closes from
    // `closesFrom` down (228 and 251 when 0).
    int closesDarker = 0;
    int closesLighter = 0;
};

void PrintTo(SeamCase const& c, std::ostream* os) { *os << c.name; }

class PaperSeamsOnDrawnPages : public testing::TestWithParam<SeamCase> { };

TEST_P(PaperSeamsOnDrawnPages, CutPrintsApartOnlyAlongPaperBetweenTheirEdges)
{
    SeamCase const& c = GetParam();
    int const width = c.pageWidth > 0 ? c.pageWidth : 460, height = c.pageHeight > 0 ? c.pageHeight : 340;
    std::vector<std::uint8_t> grey(std::size_t(width * height), 240);
    std::vector<std::uint8_t> edges(grey.size(), 0);
    for (SeamCase::Box const& box : c.prints)
        for (int y = std::max(1, box.y0 - 8); y < std::min(height - 1, box.y1 + 8); ++y)
            for (int x = std::max(1, box.x0 - 8); x < std::min(width - 1, box.x1 + 8); ++x) {
                if (!box.Holds(x, y))
                    continue;
                std::size_t const at = std::size_t(y * width + x);
                grey[at] = box.tone;
                bool const side
                    = !box.Holds(x - 1, y) || !box.Holds(x + 1, y) || !box.Holds(x, y - 1) || !box.Holds(x, y + 1);
                edges[at] = side ? 255 : 0;
            }
    if (c.band > 0)
        for (int y = c.band; y < c.band + 3; ++y)
            for (int x = c.prints[0].x0 + 1; x < c.prints[0].x1 - 1; ++x)
                grey[std::size_t(y * width + x)] = 240;
    if (c.edgeOut > 0) {
        SeamCase::Box const& first = c.prints[0];
        for (int y = first.y0 + 1; y < first.y1 - 1; ++y) {
            edges[std::size_t(y * width + first.x1 - 1)] = 0;
            edges[std::size_t(y * width + first.x1 - 1 + c.edgeOut)] = 255;
        }
    }
    if (c.stepsAt > 0) {
        SeamCase::Box const& first = c.prints[0];
        for (int y = first.y0; y < first.y1; ++y)
            grey[std::size_t(y * width + first.x1 + (y < c.stepsAt ? 1 : 0))] = 200;
    }
    if (c.downFrom > 0) {
        SeamCase::Box const& first = c.prints[0];
        for (int y = first.y0; y < first.y1; ++y) {
            int const x = c.downFrom + (c.downTo - c.downFrom) * (y - first.y0) / (first.y1 - 1 - first.y0);
            for (int k = 0; k < 3; ++k)
                grey[std::size_t(y * width + x + k)] = 240;
            edges[std::size_t(y * width + x - 1)] = 255;
            edges[std::size_t(y * width + x + 3)] = 255;
        }
    }
    for (int x = c.specksFrom; x < c.specksTo; ++x)
        for (int y = 40 + x % 13; y < 300; y += 13)
            grey[std::size_t(y * width + x)] = 200;
    if (c.blurFrom > 0) {
        for (int y = 230; y < 285; ++y)
            for (int x = c.blurFrom; x < c.prints[1].x0; ++x)
                grey[std::size_t(y * width + x)] = 200;
        for (int y = 285; y < 288; ++y)
            for (int x = c.prints[0].x1; x < c.blurFrom; ++x)
                grey[std::size_t(y * width + x)] = 60;
    }
    if (c.closesFrom > 0) {
        SeamCase::Box const& first = c.prints[0];
        for (int y = c.closesFrom; y < first.y1; ++y) {
            grey[std::size_t(y * width + first.x1)] = std::uint8_t(c.closesDarker > 0 ? c.closesDarker : 228);
            grey[std::size_t(y * width + first.x1 + 1)] = std::uint8_t(c.closesLighter > 0 ? c.closesLighter : 251);
        }
    }
    if (c.paleFrom > 0)
        for (int y = c.paleFrom; y < c.paleFrom + (c.paleRows > 0 ? c.paleRows : 20); ++y)
            for (int x = c.boxTo + 1; x <= c.boxTo + 20; ++x)
                grey[std::size_t(y * width + x)] = 240;
    if (c.hairAt > 0)
        for (int y = 200; y < 250; ++y)
            for (int x = c.hairAt; x < c.hairAt + 2; ++x)
                grey[std::size_t(y * width + x)] = 60;
    if (c.bareColumn > 0)
        for (int y = 0; y < height; ++y)
            edges[std::size_t(y * width + c.bareColumn)] = 0;
    if (c.bareRow > 0)
        std::fill_n(edges.begin() + std::ptrdiff_t(c.bareRow) * width, width, std::uint8_t(0));
    std::vector<std::uint8_t> deviation(grey.size());
    for (std::size_t i = 0; i < grey.size(); ++i)
        deviation[i] = std::uint8_t(std::abs(int(grey[i]) - 240));
    cropscan::PaperLevel const paper = cropscan::PaperLevel::Measure(grey.data(), width, height, 25);
    ASSERT_NEAR(paper.At(230, 170), 240.0, 0.5);
    cropscan::SidePlanes const planes {edges.data(), deviation.data(), width, height};
    cropscan::MarginPlanes const page {grey.data(), width, height, paper};
    cropscan::SeamReach const reach {150.0, 125.0, 3.0, 0.25, 0.9, 3.0, 0.5, 22.0, 1.0};
    std::vector<std::uint8_t> paperPlane(grey.size()), between(grey.size());
    cropscan::PaperMarks marks({page}, 8.0, paperPlane.data(), between.data());
    cropscan::SideSearch const wide {8.0, 4.0, 0.1, 2.0};
    cropscan::SideSearch const polish {3.0, 0.15, 0.025, 2.0};
    // The rectangle about all the prints.
    int x0 = width, y0 = height, x1 = 0, y1 = 0;
    for (SeamCase::Box const& box : c.prints)
        for (int k = 0; k < 4; ++k) {
            CropPhotos::FPoint const corner = box.Corner(k);
            x0 = std::min(x0, int(std::lround(corner.x)));
            y0 = std::min(y0, int(std::lround(corner.y)));
            x1 = std::max(x1, int(std::lround(corner.x)));
            y1 = std::max(y1, int(std::lround(corner.y)));
        }
    if (c.boxTo > 0)
        x1 = c.boxTo;
    if (c.boxFrom > 0)
        x0 = c.boxFrom;
    if (c.boxTop != 0)
        y0 = c.boxTop;
    CropPhotos::RotatedFRectangle const all {{double(x0), double(y0)}, {double(x1), double(y0)},
                                             {double(x1), double(y1)}, {double(x0), double(y1)}};

    std::vector<CropPhotos::RotatedFRectangle> strips;
    std::vector<CropPhotos::RotatedFRectangle> const pieces = cropscan::CutAtPaperSeams(
        marks, planes, reach, all,
        [&](cropscan::SidePlanes const& apart, CropPhotos::RotatedFRectangle& r) {
            return cropscan::FitPrint(apart, wide, polish, r);
        },
        [](CropPhotos::RotatedFRectangle const& r, double least) {
            double w = 0.0, h = 0.0;
            CropPhotos::RotatedFRectangleDims(r, w, h);
            w = std::fabs(w);
            h = std::fabs(h);
            return std::min(w, h) >= least && std::max(w, h) <= 2.5 * std::min(w, h);
        },
        3, &strips);

    ASSERT_EQ(pieces.size(), c.pieces);
    // The first print's sides grown out over the rest to the rectangle about
    // them all: where the cut parts the prints, the quick look past the
    // grown sides sees the seam too.
    if (c.pieces >= 2) {
        SeamCase::Box const& first = c.prints[0];
        CropPhotos::RotatedFRectangle const own {first.Corner(0), first.Corner(1), first.Corner(2), first.Corner(3)};
        EXPECT_TRUE(cropscan::SeamMayPartGrowth(marks, planes, reach, own, all));
    }
    // A box that reached into its neighbour gives the strip it cut off, the
    // neighbour's part within the box, for that print to grow back over;
    // no other cut gives one.
    if (c.boxTo > 0) {
        SeamCase::Box const& last = c.prints.back();
        CropPhotos::RotatedFRectangle const held {{double(last.x0), double(y0)}, {double(x1), double(y0)},
                                                  {double(x1), double(y1)}, {double(last.x0), double(y1)}};
        ASSERT_EQ(strips.size(), 1u);
        EXPECT_LT(cropcorpus::CornerDistance(strips[0], held), 1.5);
    } else
        EXPECT_TRUE(strips.empty());
    // Each print a piece, whatever their order.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SeamCase::Box const& box = c.prints[i];
        CropPhotos::RotatedFRectangle const truth {box.Corner(0), box.Corner(1), box.Corner(2), box.Corner(3)};
        double nearest = 1e300;
        for (CropPhotos::RotatedFRectangle const& piece : pieces)
            nearest = std::min(nearest, cropcorpus::CornerDistance(piece, truth));
        EXPECT_LT(nearest, 1.5) << "print " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PaperSeamsOnDrawnPages,
    testing::Values(
        // Side by side, 3 samples of paper between them.
        SeamCase {"side_by_side", {{40, 40, 200, 300, 100}, {203, 40, 420, 300, 130}}, 0, 2},
        // One above the other, 4 samples apart.
        SeamCase {"one_above_the_other", {{60, 12, 400, 170, 90}, {60, 174, 400, 334, 150}}, 0, 2},
        // Two rows of two: cut, and each piece cut again.
        SeamCase {"two_by_two",
            {{40, 15, 200, 168, 100}, {203, 15, 420, 168, 60}, {40, 171, 200, 325, 120}, {203, 171, 420, 325, 80}}, 0,
            4},
        // Side by side, a single sample of paper between them, the first
        // print's edge on it.
        SeamCase {"edge_on_a_one_sample_gap", {{40, 40, 200, 300, 100}, {201, 40, 420, 300, 130}}, 0, 2, 0, 0, 1},
        // Side by side, 14 samples of paper between them, specks of dust
        // on all but the last three columns: the line of the most paper
        // lies beside the second print, farther from the first's edge than
        // the fit reaches.
        SeamCase {"wide_gap_with_dust", {{40, 40, 200, 300, 100}, {214, 40, 420, 300, 130}}, 0, 2, 0, 0, 0, 200, 211},
        // The same gap, a hair across it short of its last three columns,
        // over which the second print's corner is blurred above the hair:
        // the line of the most paper runs through that blur, beside the
        // hair, and the lines just in from it meet the blur, past which the
        // gap's paper goes on to the first print's edge.
        SeamCase {"corner_blurred_over_the_seam", {{40, 40, 200, 300, 100}, {214, 40, 420, 300, 130}}, 0, 2, 0, 0, 0,
            0, 0, 0, 211},
        // Side by side, the first 80 samples shorter: its piece reaches
        // down beside the second over paper, past the fit's reach.
        SeamCase {"unlike_lengths", {{40, 40, 200, 220, 100}, {203, 40, 420, 300, 130}}, 0, 2},
        // Side by side, 20 samples of paper between them: wider than the
        // fit reaches, so each piece's side at the cut goes to its own
        // print's edge, whichever line of the gap the seam takes.
        SeamCase {"gap_wider_than_the_fit_reaches", {{40, 40, 200, 300, 100}, {220, 40, 420, 300, 130}}, 0, 2},
        // Side by side, a gap of paper a sample wide that steps a column
        // over a quarter of the way down: no straight line keeps to it.
        SeamCase {"gap_stepping_a_column_over", {{40, 40, 200, 300, 100}, {202, 40, 420, 300, 130}}, 0, 2, 0, 0, 0, 0, 0, 105},
        // Side by side, 2 samples of paper between them, the second print
        // lighter than the paper: the gap closes past its blur over the
        // last 60 rows, where the paper's tone lies between its samples.
        SeamCase {"gap_closing_between_darker_and_lighter", {{40, 40, 200, 300, 100}, {202, 40, 420, 300, 255}}, 0, 2,
            0, 0, 0, 0, 0, 0, 0, 0, 240},
        // The same, the tone stepping so steeply across the gap that it
        // passes the paper's between the two samples, neither of them nor
        // their mean within the level of it: a dark print's blurred side
        // against a white border.
        SeamCase {"gap_closing_steeply_between_darker_and_lighter",
            {{40, 40, 200, 300, 100}, {202, 40, 420, 300, 255}}, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 240, 0, 0, 0, 0, 0, 0,
            0, 0, 0, 205, 252},
        // Side by side, a sample of paper between a print darker than the
        // paper and one lighter, whose side along the gap shows no edge.
        SeamCase {"lighter_beside_darker_one_sample_apart", {{40, 40, 200, 300, 100}, {201, 40, 420, 300, 255}}, 0,
            2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 201},
        // One above the other, the lighter print above, two samples of
        // paper between them and no edge along the lighter one's bottom.
        SeamCase {"lighter_above_darker_two_samples_apart", {{60, 12, 400, 170, 255}, {60, 172, 400, 334, 90}}, 0, 2,
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 169},
        // Two rows of two whose gaps down do not line up: cut across
        // first, into two rows each too long for one print, and each row
        // cut again.
        SeamCase {"rows_too_long_for_a_print",
            {{30, 15, 224, 171, 100}, {227, 15, 430, 171, 60}, {30, 174, 260, 330, 120}, {263, 174, 430, 330, 80}}, 0,
            4},
        // Two rows of two, the first print of the top row turned one way
        // and the second the other: the top row, fitted to one print's
        // turn, has sides that run past the other's over more than the
        // fit reaches, and each print is cut from the row as first cut.
        SeamCase {"row_of_prints_turned_apart",
            {{20, 15, 285, 168, 100, -2.5}, {295, 15, 455, 172, 60, 1.5}, {20, 178, 240, 332, 120},
                {246, 178, 450, 332, 80}},
            0, 4},
        // A pale band across one print, no edge beside it: one print.
        SeamCase {"pale_band_across", {{60, 20, 400, 330, 100}}, 170, 0},
        // A band with edges beside it down one print, 2 degrees off its
        // sides: one print.
        SeamCase {"edged_band_turned", {{60, 20, 400, 330, 100}}, 0, 0, 220, 231},
        // One print alone.
        SeamCase {"alone", {{60, 20, 400, 330, 100}}, 0, 0},
        // A box about one print that reaches over a 12-sample gap into its
        // neighbour, holding a strip of it too narrow for a print: the
        // strip is cut off, the print stands alone.
        SeamCase {"strip_of_a_neighbour", {{40, 40, 200, 300, 100}, {212, 40, 420, 300, 130}}, 0, 1, 0, 0, 0, 0, 0,
                  0, 0, 280},
        // The same, the neighbour's picture pale as the paper over a patch
        // just past the box's side: the side still cuts through a print.
        SeamCase {"strip_of_a_neighbour_pale_past_the_box", {{40, 40, 200, 300, 100}, {212, 40, 420, 300, 130}}, 0, 1,
                  0, 0, 0, 0, 0, 0, 0, 280, 0, 0, 0, 150},
        // The same, the pale patch 40 rows long, past a sixth of the strip's
        // length: still a print's picture past the side, no print's own
        // side, which has paper past it along nearly all of it.
        SeamCase {"strip_of_a_neighbour_long_pale_past_the_box", {{40, 40, 200, 300, 100}, {212, 40, 420, 300, 130}},
                  0, 1, 0, 0, 0, 0, 0, 0, 0, 280, 0, 0, 0, 150, 0, 0, 0, 0, 0, 40},
        // Side by side, the second a print's picture narrower than a print,
        // its margin the lid's tone (paper past its sides): both are cut
        // apart, the picture a piece of its own.
        SeamCase {"picture_narrower_than_a_print", {{40, 40, 200, 300, 100}, {204, 40, 340, 300, 130}}, 0, 2},
        // A band with edges beside it down one print, as far in from its
        // side as such a strip is wide: the paper past the side says the
        // print ends there, and it is one print.
        SeamCase {"edged_band_near_a_side", {{60, 20, 400, 330, 100}}, 0, 0, 350, 350},
        // One above the other, the second 22 samples in from the first's
        // left side, a third print beside it 20 samples off: the rectangle's
        // left side, along the first print's, lies 2 samples over the
        // third's edge, and the second's piece is walked in past that
        // edge and the paper beyond it to its own side.
        SeamCase {"side_over_a_neighbours_edge",
            {{60, 12, 400, 170, 100}, {82, 174, 400, 334, 130}, {1, 174, 62, 334, 90}}, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0,
            0, 60},
        // Side by side, the rectangle's top 12 rows above the page: the
        // lines off the page are no print's, and each piece is walked in
        // past them and the paper below to its own top.
        SeamCase {"side_past_the_page", {{40, 12, 200, 300, 100}, {203, 12, 420, 300, 130}}, 0, 2, 0, 0, 0, 0, 0, 0,
            0, 0, 0, 0, -12},
        // One above the other, the second 22 samples in from the first's
        // left side, and a hair on the paper beside it, 4 samples in from
        // the rectangle's left side and along it: the second's piece is
        // walked in past the hair and the paper beyond it to its own side.
        SeamCase {"hair_along_a_side", {{60, 12, 400, 170, 100}, {82, 174, 400, 334, 130}}, 0, 2, 0, 0, 0, 0, 0, 0,
            0, 0, 0, 0, 0, 0, 64},
        // Two rows of two, the first of the lower row turned: the seam
        // across runs turned against the rectangle, through the narrow gap
        // below the first print at the left and the wide one below the
        // second at the right, and crosses the rectangle's middle above the
        // first print's bottom. The lower row's piece, cut again, gives the
        // turned print's piece a top past the seam, on the first print's
        // bottom edge, which the fit must not take for its own.
        SeamCase {"seam_turned_against_the_rectangle",
            {{8, 8, 195, 270, 100}, {215, 8, 515, 233, 60, 1.23}, {8, 280, 270, 467, 120, -1.85},
                {276, 279, 576, 504, 80}},
            0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 600, 520}),
    [](testing::TestParamInfo<SeamCase> const& info) { return std::string(info.param.name); });

} // namespace
