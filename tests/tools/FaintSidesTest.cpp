// A print found by its picture, its pale part (a burnt-out sky above a level
// horizon) left out, moves out over that part to the paper beyond it: also
// where the paper's own noise keeps its deviation well off zero, where
// the print's edge blurs over a few lines before the paper shows, and where
// the pale part comes as near the paper as a gap's floor does in a single
// line by the print's edge, where it fades to the paper's very tone
// beside the picture, climbs slowly from near it or dips towards it by the
// horizon and climbs back slowly, where the print lies
// against the glass's edge, and over a dip in its picture whose mean comes
// near the paper's, up to a gap a line wide to a darker print laid close,
// and through a pale sky lying a little off the paper's tone, its lines of
// print coming among fainter ones and one of those reading as paper by its
// noise, and through a washed-out ground fainter than that, also where the
// band beyond one neighbouring side reads the lamp's line; never where
// what lies beyond the print's other sides is no paper, nor
// over the gap to another print, nor into a turned neighbour slanting across
// the rows beyond it, nor over the ring a compressed file leaves beyond a
// dark picture's sharp edge within the file's block, while a frame as faint
// ending off the file's blocks is the print's; where no neighbouring side
// shows paper beyond it, over a part carrying its picture on at its tone and
// grain, never over a plain haze as far off the paper. Fitted to its edges, it
// takes the turn of one side's edge alone only where that edge is straight,
// and its edge
// beside the lamp's thin line at that line, not past it, nor past the ring
// a compressed file leaves beyond a dark part's sharp edge within the
// file's block, while an instant print's level frame about it stays.

#include "FaintSides.h"
#include "SideFit.h"
#include "crop/CropPrint.h"
#include "crop/RotatedFRectangle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using CropPhotos::FPoint;
using CropPhotos::RotatedFRectangle;

RotatedFRectangle Box(double left, double top, double right, double bottom)
{
    return RotatedFRectangle {FPoint {left, top}, FPoint {right, top}, FPoint {right, bottom}, FPoint {left, bottom}};
}

// Five deviations repeated along and across the plane, as a noise whose
// mean and spread they set.
using Mottle = std::uint8_t[5];

// The planes drawn are 300 samples square.
constexpr int kWidth = 300;
constexpr int kHeight = 300;

// A deviation plane, each sample drawn by `value(x, y)`.
template <typename Value>
std::vector<std::uint8_t> DrawnPlane(Value const& value)
{
    std::vector<std::uint8_t> plane(std::size_t(kWidth * kHeight));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            plane[std::size_t(y * kWidth + x)] = value(x, y);
    return plane;
}

TEST(FaintSides, APalePartGrowsToThePaperBeyondIt)
{
    // A deviation plane at a working resolution of 100 dpi: a print from
    // (`left`, 50) to (250, 250), its picture (`picture` levels off the paper) below
    // an edge at row 110 (marked where `edge`), its pale part (`pale` to
    // `pale` + 4 levels off) above it, the edge's blur of `blurred` rows over
    // the print's top, a gap of `parted` rows across the pale part from row
    // `partedAt` (another pale print above it, or the pale part coming near
    // the paper), `faded` rows of the paper's tone just above the edge and
    // `rising` rows above them between the paper's tone and the pale part's,
    // `strong` rows of darker picture (14 to 18 levels off) above the gap,
    // beside the print's left and right sides from the top of the plane to the
    // bottom a band 12 samples wide (the gap to a neighbour), and, where
    // `hair`, a hair 2 samples thick (60 levels) slanting across the gap from
    // (96, 74) to (132, 86). The bands beside read `near` instead from row
    // `nearFrom` to `nearTo` (the lid's tone drifting along the way), and the
    // left one 30 levels (a neighbour's corner) over `besideRows` rows from
    // row `besideAt`. Where `climbing`, that many rows just above the edge
    // climb off the paper's tone row by row, one sample more in 25 standing
    // a step above it in each. Where `strongEdged`, the darker rows' lower
    // end is marked an edge too (another print's own side). Where
    // `slanting`, another print (30 levels off) lies above the print, its
    // lower side slanting across the rows above the print's top: from the
    // left side to column 90 in row 49, two columns farther each row up, to
    // column 150. Where `sky`, that many rows from the print's top are a pale
    // sky lying a little off the paper's tone: every fourth row one of print
    // (2 levels off, most samples reaching the level), the rows between
    // fainter (1.4 levels, no sample reaching it), but row `dipAt`, which
    // reads `dip`. A compressed file keeps its colour in blocks of `block`
    // samples. Where `lit`, the band beside the right side reads 5 levels
    // above row 110 instead. The side grows to row `top`.
    struct Case {
        char const* name;
        Mottle paper;
        Mottle blur;
        int blurred;
        Mottle gap;
        int partedAt;
        int parted;
        Mottle beside;
        int top;
        bool hair = false;
        int faded = 0;
        int rising = 0;
        int left = 50;
        int pale = 5;
        bool edge = true;
        int strong = 0;
        Mottle near = {};
        int nearFrom = 0;
        int nearTo = 0;
        int besideAt = 0;
        int besideRows = 0;
        int climbing = 0;
        bool strongEdged = false;
        bool slanting = false;
        int sky = 0;
        int dipAt = 0;
        Mottle dip = {};
        std::uint8_t picture = 30;
        double block = 0.0;
        bool lit = false;
    } const cases[] = {
        {"on quiet paper", {0, 1, 0, 1, 0}, {}, 0, {}, 0, 0, {0, 1, 0, 1, 0}, 50},
        // The paper reads 2 levels on average, more than half the level a
        // line of print reaches: paper beyond the sides all the same.
        {"on paper whose noise reads 2 levels", {0, 1, 2, 3, 4}, {}, 0, {}, 0, 0, {0, 1, 2, 3, 4}, 50},
        // The edge's blur and a lamp's dark line past it: three lines
        // neither print (most samples under the level) nor paper.
        {"past three lines of blur", {0, 1, 0, 1, 0}, {2, 2, 2, 4, 5}, 3, {}, 0, 0, {0, 1, 0, 1, 0}, 50},
        // Beyond the sides reads 2 levels more than the paper the print
        // ends in: the blur of neighbours laid close, no paper.
        {"between neighbours' blur", {0, 1, 2, 3, 4}, {}, 0, {}, 0, 0, {3, 3, 3, 5, 6}, 110},
        // Beyond the sides the paper reads 1.6 levels, more than half the
        // level; the gap reads as near the paper the print ends in (2
        // levels) as a line of paper strays, though more than the bands
        // beside: paper between two prints, not a faint line across one.
        {"over the gap to another pale print", {0, 1, 2, 3, 4}, {}, 0, {2, 2, 3, 2, 3}, 78, 4, {1, 2, 1, 2, 2}, 110},
        // The same line four rows short of the print's top, fewer than the
        // lines of print a print ends in: a pale sky coming as near the
        // paper by the print's edge, no other print past it.
        {"over a line near the paper by its edge", {0, 1, 2, 3, 4}, {}, 0, {2, 2, 3, 2, 3}, 54, 1, {1, 2, 1, 2, 2},
         50},
        // The gap is paper: the pale part ends at it, the print beyond it
        // another one. A hair across the gap darkens six samples of each
        // of the gap's lines, by 1.8 levels on average: paper all the same,
        // not a faint line of print joining the two pale parts.
        {"to the gap to another pale print", {0, 1, 0, 1, 0}, {}, 0, {0, 1, 0, 1, 0}, 78, 4, {0, 1, 0, 1, 0}, 82},
        {"to the gap a hair crosses", {0, 1, 0, 1, 0}, {}, 0, {0, 1, 0, 1, 0}, 78, 4, {0, 1, 0, 1, 0}, 82, true},
        // A burnt-out sky at the paper's tone beside the picture, lighter
        // towards the print's edge: it rises off the paper over six lines
        // (mostly under the level), more than a side's blur.
        {"past a sky fading to the paper's tone beside the picture", {0, 1, 0, 1, 0}, {}, 0, {}, 0, 0, {0, 1, 0, 1, 0},
         50, false, 3, 6},
        // A sky fading more slowly: its lines lie as near the paper as a
        // line of paper strays for 19 rows, far more than a side's blur,
        // but climb all the way, and on over 11 rows more to the pale part.
        {"past a sky climbing slowly from the paper's tone beside the picture", {0, 1, 0, 1, 0}, {}, 0, {}, 0, 0,
         {0, 1, 0, 1, 0}, 50, false, 0, 0, 50, 5, true, 0, {}, 0, 0, 0, 0, 30},
        // A sky dipping towards the paper's tone by the horizon: 16 rows
        // between the paper's tone and the pale part's, more than two
        // sides' blurs, then a pale part less than the level off them (2 to
        // 6 levels), climbing back slowly to the print's dark top edge (13
        // to 14 levels): the picture's own tone, no gap's floor to another
        // print laid close, whose edge rises off that floor within its blur.
        {"past a sky dipping towards the paper's tone and climbing back slowly", {0, 1, 0, 1, 0}, {13, 13, 14, 14, 14},
         1, {}, 0, 0, {0, 1, 0, 1, 0}, 49, false, 0, 16, 50, 2},
        // Paper beside the picture, then at once a pale part: the edge of
        // another pale print laid close, no sky.
        {"over a gap beside the picture to another pale print", {0, 1, 0, 1, 0}, {}, 0, {}, 0, 0, {0, 1, 0, 1, 0},
         110, false, 3, 0},
        // The print laid against the glass's left edge, its side there
        // two samples in: the lines beyond its top run off the scan at
        // their left end, where nothing is known, and paper lies beyond
        // its right side.
        {"against the glass's edge", {0, 1, 0, 1, 0}, {}, 0, {}, 0, 0, {0, 1, 0, 1, 0}, 50, false, 0, 0, 2},
        // Above it, against the same edge, no edge between, a neighbour
        // 30-34 levels off the paper: another print, no pale part.
        {"to a neighbour against the glass's edge", {0, 1, 0, 1, 0}, {}, 0, {}, 0, 0, {0, 1, 0, 1, 0}, 110, false, 0, 0,
         2, 30, false},
        // A darker dip across the pale part, its mean near the paper's
        // (3.8 levels) but every sample off it by the level, then `strong`
        // rows farther off the paper than a pale part lies: the picture's
        // own tone, no gap to another print.
        {"over a dip in the picture to darker print", {0, 1, 0, 1, 0}, {}, 0, {3, 4, 5, 4, 3}, 86, 4, {0, 1, 0, 1, 0},
         50, false, 0, 0, 50, 5, true, 6},
        // A faint part whose edge shows none, then a single row of paper
        // and at once rows farther off the paper than a pale part lies:
        // another print laid close, its gap a line wide; the faint part
        // ends at it.
        {"to a gap a line wide to a darker print", {0, 1, 0, 1, 0}, {}, 0, {0, 1, 0, 1, 0}, 80, 1, {0, 1, 0, 1, 0}, 81,
         false, 0, 0, 50, 5, false, 30, {}, 0, 0, 0, 0, 0, true},
        // A faint part whose edge shows none, ending in a gap 4 rows wide
        // to another print: the lid between them reads 1.6 levels, as the
        // bands beside the gap do (1.4), more than a quarter level above
        // the bands along the rest of the way (0.4): paper all the same, the
        // faint part's end, not a faint line joining it to the print past.
        {"to a gap whose lid reads higher than along the way", {0, 1, 0, 1, 0}, {}, 0, {1, 2, 2, 2, 1}, 46, 4,
         {0, 1, 0, 1, 0}, 50, false, 0, 0, 50, 5, false, 8, {1, 2, 1, 2, 1}, 36, 60},
        // Across the pale part a faint band (1.4 levels) a little more
        // than a quarter level above the bands along the way, where the
        // bands beside it read higher (0.8) by a few samples off among many
        // at zero, which so few lines show only as noise: the picture's own
        // faint band, as a pale sky's, no paper.
        {"over a faint band where the bands beside read higher by their noise", {0, 1, 0, 1, 0}, {}, 0,
         {1, 1, 2, 2, 1}, 79, 6, {0, 1, 0, 1, 0}, 50, false, 0, 0, 50, 5, true, 0, {0, 4, 0, 0, 0}, 76, 92},
        // The same band where the band beyond the right side reads higher
        // (1.4), a neighbour's blur, while beyond the left side lies that
        // neighbour's corner: the lid is read beside one side only, and
        // what it reads there is no lid's drift.
        {"over a faint band where the band beside one side reads a neighbour's blur", {0, 1, 0, 1, 0}, {}, 0,
         {1, 1, 2, 2, 1}, 79, 6, {0, 1, 0, 1, 0}, 50, false, 0, 0, 50, 5, true, 0, {1, 2, 1, 2, 1}, 79, 89, 80, 8},
        // A faint part whose edge shows none, above it a turned neighbour
        // slanting across the rows beyond its top, no row of paper between:
        // the faint part ends where that neighbour begins, paper beside it
        // along most of each row, not a faint row running on into it.
        {"to a neighbour slanting across the rows beyond it", {0, 1, 0, 1, 0}, {}, 0, {}, 0, 0, {0, 1, 0, 1, 0}, 50,
         false, 0, 0, 50, 5, false, 0, {}, 0, 0, 0, 0, 0, false, true},
        // No edge below the sky, its rows of print four apart, the band of
        // print going on through the fainter rows between to the print's top.
        {"through a pale sky whose print lines come among fainter ones", {0, 1, 0, 1, 0}, {}, 0, {}, 0, 0,
         {0, 1, 0, 1, 0}, 50, false, 0, 0, 50, 5, false, 0, {}, 0, 0, 0, 0, 0, false, false, 24},
        // One of the fainter rows reads 1 level, as near the paper as a line
        // of paper strays, but nearer the rows beside it: the sky's noise.
        {"through a pale sky one of whose lines reads as paper by its noise", {0, 1, 0, 1, 0}, {}, 0, {}, 0, 0,
         {0, 1, 0, 1, 0}, 50, false, 0, 0, 50, 5, false, 0, {}, 0, 0, 0, 0, 0, false, false, 24, 60, {0, 1, 0, 1, 3}},
        // That row at the paper's very tone: the floor of a gap to another
        // pale print laid close, the faint rows beside it their blurs.
        {"over a row of paper in a pale sky", {0, 1, 0, 1, 0}, {}, 0, {}, 0, 0, {0, 1, 0, 1, 0}, 110, false, 0, 0, 50,
         5, false, 0, {}, 0, 0, 0, 0, 0, false, false, 24, 60, {0, 1, 0, 1, 0}},
        // No edge below a washed-out ground 30 rows deep (3 levels, two
        // samples in five reaching the level) above 30 rows of print, on
        // paper reading 2 levels, the lamp's light line along the print's
        // top cleared to nothing: each row of the ground lies off the paper
        // by less than half the level but more than a line of paper strays,
        // and the print goes on through them to its top.
        {"through a washed-out ground to the lamp's cleared line", {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, 2,
         {2, 2, 2, 4, 5}, 50, 30, {0, 1, 2, 3, 4}, 50, false, 0, 0, 50, 5, false},
        // The same ground on quiet paper, the band beyond the right side
        // reading 5 levels along the way out (the lamp's light line beyond
        // a neighbouring side found a few samples inside the ground): that
        // band is no paper, and the ground's rows stand off the paper beyond
        // the left side by nearly the level.
        {"through a washed-out ground past a band beside reading the lamp's light line", {0, 1, 0, 1, 0},
         {0, 0, 0, 0, 0}, 2, {2, 2, 2, 4, 5}, 50, 30, {0, 1, 0, 1, 0}, 50, false, 0, 0, 50, 5, false, 0, {}, 0, 0, 0,
         0, 0, false, false, 0, 0, {}, 30, 0.0, true},
        // Past a dark picture's sharp edge (120 levels off the paper), 14
        // rows 3 to 7 levels off it, then paper from the end of its block of
        // 16 samples on: a compressed file's ring, less than a tenth of the
        // step it rings about, no faint part of the print.
        {"past a compressed file's ring beyond a dark picture's edge", {0, 1, 0, 1, 0}, {}, 0, {0, 1, 0, 1, 0}, 50, 46,
         {0, 1, 0, 1, 0}, 110, false, 0, 0, 50, 3, true, 0, {}, 0, 0, 0, 0, 0, false, false, 0, 0, {}, 120, 16.0},
        // As faint rows beyond as dark a picture, but 12, ending two rows
        // short of the block's end: an instant print's frame, ending where
        // the print does, whole.
        {"past a frame as faint beyond a dark picture's edge, off the file's blocks", {0, 1, 0, 1, 0}, {}, 0,
         {0, 1, 0, 1, 0}, 50, 48, {0, 1, 0, 1, 0}, 98, false, 0, 0, 50, 3, true, 0, {}, 0, 0, 0, 0, 0, false, false, 0,
         0, {}, 120, 16.0},
        // The same rows beyond the edge of a picture 30 levels off the
        // paper, more than a tenth of it: a narrow faint part of the print
        // (a frame about its picture), whole.
        {"past as narrow a faint part beyond a paler picture's edge", {0, 1, 0, 1, 0}, {}, 0, {0, 1, 0, 1, 0}, 50, 48,
         {0, 1, 0, 1, 0}, 98, false, 0, 0, 50, 3, true, 0, {}, 0, 0, 0, 0, 0, false, false, 0, 0, {}, 30, 16.0},
    };
    Mottle const skyPrint {0, 1, 3, 3, 3};
    Mottle const skyFaint {0, 1, 2, 2, 2};
    Mottle const between {1, 2, 2, 3, 2};
    Mottle const lamp {4, 5, 6, 5, 5};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> const deviation = DrawnPlane([&](int x, int y) {
            int const k = (7 * x + 3 * y) % 5;
            std::uint8_t value = c.paper[k];
            if (x >= c.left && x < 250 && y >= 50 - c.blurred && y < 50)
                value = c.blur[k];
            else if (x >= c.left && x < 250 && y >= c.partedAt && y < c.partedAt + c.parted)
                value = c.gap[k];
            else if (x >= c.left && x < 250 && y >= c.partedAt - c.strong && y < c.partedAt)
                value = std::uint8_t(14 + k);
            else if (x >= c.left && x < 250 && y >= 110 - c.faded && y < 110)
                value = c.paper[k];
            else if (x >= c.left && x < 250 && y >= 110 - c.faded - c.rising && y < 110 - c.faded)
                value = between[k];
            else if (x >= c.left && x < 250 && y >= 110 - c.climbing && y < 110)
                value = std::uint8_t(c.paper[k] + (x % 25 < 109 - y ? 1 : 0));
            else if (x >= c.left && x < 250 && y >= 50 && y < 50 + c.sky)
                value = y == c.dipAt ? c.dip[k] : (y - 50) % 4 == 0 ? skyPrint[k] : skyFaint[k];
            else if (x >= c.left && x < 250 && y >= 50 && y < 110)
                value = std::uint8_t(c.pale + k);
            else if (x >= c.left && x < 250 && y >= 110 && y < 250)
                value = c.picture;
            else if (c.slanting && x >= c.left && x < 150 && y < 50 && x < 90 + 2 * (49 - y))
                value = 30;
            else if (c.lit && x >= 250 && x < 262 && y < 110)
                value = lamp[k];
            else if ((x >= c.left - 12 && x < c.left) || (x >= 250 && x < 262))
                value = x < c.left && y >= c.besideAt && y < c.besideAt + c.besideRows ? std::uint8_t(30)
                        : y >= c.nearFrom && y < c.nearTo                                ? c.near[k]
                                                                                         : c.beside[k];
            // The hair's middle line, a row down every three columns.
            double const across = double(y) - (74.0 + double(x - 96) / 3.0);
            if (c.hair && x >= 96 && x <= 132 && across >= -1.0 && across < 1.0)
                value = 60;
            return value;
        });
        std::vector<std::uint8_t> edges(deviation.size(), 0);
        for (int x = c.left; x < 250 && c.edge; ++x)
            edges[std::size_t(110 * kWidth + x)] = 255;
        for (int x = c.left; x < 250 && c.strongEdged; ++x)
            edges[std::size_t((c.partedAt - 1) * kWidth + x)] = 255;
        // As the analysis reaches at this resolution and noise.
        cropscan::FaintReach reach {3.0, 4.0, 8.0, 8.0};
        reach.ring = c.block;
        RotatedFRectangle rect = Box(c.left, 110, 250, 250);
        bool const moved = cropscan::ExtendFaintSides(
            cropscan::SidePlanes {edges.data(), deviation.data(), kWidth, kHeight}, reach, rect);
        EXPECT_EQ(moved, c.top != 110);
        EXPECT_LT(CornerError(rect, Box(c.left, c.top, 250, 250)), 1.5);
    }
}

TEST(FaintSides, APartCarryingThePictureOnGrowsWhereNoSideShowsPaper)
{
    // A deviation plane at a working resolution of 100 dpi: a print from
    // (50, 50) to (250, 250), found from row 110 down, its grainy picture
    // (2 to 9 levels off the paper, stepping by 2.8 levels from sample to
    // sample along a row) below row 110 and `beyond` above it. Beside its
    // left side a neighbour (30 levels) all along; beside its right side a
    // tinted stretch of the lid (3 levels, plain), no paper: neither
    // neighbouring side shows print against paper beyond it. The side grows
    // to row `top`.
    struct Case {
        char const* name;
        Mottle beyond;
        int top;
    } const cases[] = {
        // The picture goes on above row 110 at its tone and grain: the rest
        // of the print, up to the paper beyond its top.
        {"the picture carried on", {2, 8, 3, 9, 4}, 50},
        // A plain haze as far off the paper above it, grained as the paper
        // is: no picture of the print's.
        {"a haze as far off the paper", {5, 5, 5, 5, 5}, 110},
    };
    Mottle const paper {0, 1, 0, 1, 0};
    Mottle const picture {2, 8, 3, 9, 4};
    Mottle const lid {2, 3, 4, 3, 3};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> const deviation = DrawnPlane([&](int x, int y) {
            int const k = (7 * x + 3 * y) % 5;
            if (x >= 34 && x < 46)
                return std::uint8_t(30);
            if (x >= 250)
                return lid[k];
            if (x >= 50 && y >= 50 && y < 250)
                return y < 110 ? c.beyond[k] : picture[k];
            return paper[k];
        });
        std::vector<std::uint8_t> const edges(deviation.size(), 0);
        cropscan::FaintReach const reach {3.0, 4.0, 8.0, 8.0};
        RotatedFRectangle rect = Box(50, 110, 250, 250);
        bool const moved = cropscan::ExtendFaintSides(
            cropscan::SidePlanes {edges.data(), deviation.data(), kWidth, kHeight}, reach, rect);
        EXPECT_EQ(moved, c.top != 110);
        EXPECT_LT(CornerError(rect, Box(50, c.top, 250, 250)), 1.5);
    }
}

TEST(FaintSides, OneSidesEdgeTurnsThePrintOnlyWhereItIsStraight)
{
    // A deviation plane at a working resolution of 100 dpi: a print from
    // (50, 50) to about (250, 250), its picture (30 levels off the paper)
    // above row 150, a pale part (6 levels off) below it; neighbours laid
    // close beyond its top, left and bottom sides (30 levels, past gaps of
    // 4 samples), so that only its right side shows paper beyond. The
    // picture's right edge lies at column 250 + `slope` * (row - 150), the
    // pale part's `further` samples farther out besides: the halfway
    // crossing of a faint part's edge lies where its own tone sets it.
    // Where `lamp`, the lamp's shadow runs along the pale part's edge just
    // outside it, a sample wide and 14 levels off the paper. The picture stands
    // `upper` levels off the paper, the part below it `lower` (picture too,
    // where that is dark); beyond the whole side, the lines out from it
    // stand `beyond` levels off the paper, one by one: a compressed file's
    // ring, reaching as far as its block of `block` samples, or a frame. The
    // print's right side comes to `topRight` and `bottomRight` at its top and
    // bottom corners.
    struct Case {
        char const* name;
        double slope;
        double further;
        double topRight;
        double bottomRight;
        bool lamp = false;
        std::uint8_t upper = 30;
        std::uint8_t lower = 6;
        std::vector<std::uint8_t> beyond = {};
        double block = 16.0;
    } const cases[] = {
        // The pale part's edge two samples out from the picture's along the
        // lower half of the side: a step, no turn; the side moves out to
        // the middle of its points.
        {"a step along an upright side", 0.0, 2.0, 250.5, 250.5},
        // The edge straight and turned by 1.7 degrees: the print turns.
        {"a straight turned side", 0.03, 0.0, 246.5, 252.5},
        // The lamp's line stands out of the pale part more than the pale
        // part off the paper: its crest, half a sample out, is the edge,
        // not its outer flank, and the print turns as the side does.
        {"a lamp's line beside the pale part of a turned side", 0.03, 0.0, 246.5, 253.0, true},
        // A dark picture all along: the ring's outer end, eight samples out
        // where it has died out to 4 levels, reads as a faint part's edge;
        // the picture's sharp step is the edge.
        {"a compressed file's ring beyond a dark upright side", 0.0, 0.0, 250.0, 250.0, false, 120, 120,
         {11, 10, 9, 8, 7, 6, 5, 4}},
        // An instant print's frame about a dark picture, as wide and level
        // at 4 levels off the paper, within a block of the picture's step
        // all the same: the print's, whole.
        {"a level frame about a dark picture", 0.0, 0.0, 258.0, 258.0, false, 120, 120, {4, 4, 4, 4, 4, 4, 4, 4}},
        // That frame with the ring over its inner part, on a scan shrunk 4
        // times each way (a block of 4 samples): the frame's edge lies two
        // blocks out from the step, past any ring.
        {"a ring over a frame beyond the block of a shrunk scan", 0.0, 0.0, 258.0, 258.0, false, 120, 120,
         {10, 8, 6, 5, 4, 4, 4, 4}, 4.0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> const deviation = DrawnPlane([&](int x, int y) {
            double const right = 250.0 + c.slope * (y - 150) + (y >= 150 ? c.further : 0.0);
            if (x < 46 || (x < 250 && (y < 46 || y >= 254)))
                return std::uint8_t(30);
            if (x >= 50 && x < right && y >= 50 && y < 250)
                return y < 150 ? c.upper : c.lower;
            if (c.lamp && x >= right && x < right + 1.0 && y >= 150 && y < 250)
                return std::uint8_t(14);
            if (x >= right && x < right + double(c.beyond.size()) && y >= 50 && y < 250)
                return c.beyond[std::size_t(x - right)];
            return std::uint8_t((7 * x + 3 * y) % 2);
        });
        std::vector<std::uint8_t> const edges(deviation.size(), 0);
        cropscan::FaintReach reach {3.0, 4.0, 8.0, 8.0};
        reach.ring = c.block;
        RotatedFRectangle rect = Box(50, 50, 250, 250);
        cropscan::FitFaintSides(cropscan::SidePlanes {edges.data(), deviation.data(), kWidth, kHeight}, reach, 30.0,
                                4.0, rect);
        EXPECT_NEAR(rect.p1.x, c.topRight, 0.75);
        EXPECT_NEAR(rect.p2.x, c.bottomRight, 0.75);
        // The left side turned with the right, where it stayed at its
        // middle.
        EXPECT_NEAR(rect.p0.x, 50.0 + (c.topRight - c.bottomRight) / 2.0, 0.75);
    }
}

} // namespace
