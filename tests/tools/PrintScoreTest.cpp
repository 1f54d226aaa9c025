// The corpus's score of a photo finder: overlaps of turned rectangles, turns
// and corners compared, prints matched to the rectangles found.

#include "PrintScore.h"
#include "RectangleOverlap.h"
#include "crop/CropPrint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using cropcorpus::Candidate;
using cropcorpus::PageScore;
using cropcorpus::TruthPrint;
using CropPhotos::FPoint;
using CropPhotos::RotatedFRectangle;

// Turns degrees into radians where the tests work out expected positions themselves, so those
// values don't come from the functions under test.
constexpr double kPi = 3.14159265358979323846;

// The centre comes first, then the full sides before turning, not half sides. A positive angle
// takes the width's direction from (1, 0) to (cos, sin).
RotatedFRectangle Rect(double cx, double cy, double w, double h, double degrees = 0.0)
{
    return cropcorpus::TurnedRectangle(cx, cy, w, h, degrees);
}

// The same rectangle, its corners starting at the next one.
RotatedFRectangle NextCorner(RotatedFRectangle const& r) { return RotatedFRectangle {r.p1, r.p2, r.p3, r.p0}; }

// The same rectangle, its corners running the other way round.
RotatedFRectangle Reversed(RotatedFRectangle const& r) { return RotatedFRectangle {r.p0, r.p3, r.p2, r.p1}; }

// Each expected ratio can be worked out by hand, and the corner orders vary because the same
// rectangle may be listed from another corner or the other way round.
TEST(RectangleOverlap, IntersectionOverUnionIsExact)
{
    struct Row {
        char const* name;
        RotatedFRectangle a, b;
        double iou;
    };
    RotatedFRectangle const square = Rect(50, 50, 20, 20);
    // The octagon row: two squares of side 20 at 45 degrees share 800 (sqrt 2 - 1), about 331.4,
    // and cover 800 - 331.4 = 468.6 together, which gives 0.7071. In the last row, a 2 x 100
    // rectangle turned 90 degrees is the 100 x 2 one again, hence 1.
    Row const rows[] = {
        {"the same", square, square, 1.0},
        {"corners the other way round", square, Reversed(square), 1.0},
        {"corners from another corner", NextCorner(square), square, 1.0},
        {"shifted by half its width: 200 of 600", square, Rect(60, 50, 20, 20), 1.0 / 3.0},
        {"turned 45 degrees about its centre: an octagon", square, Rect(50, 50, 20, 20, 45), std::sqrt(0.5)},
        {"inside one of four times its area", Rect(50, 50, 40, 40, 7), Rect(50, 50, 20, 20, 7), 0.25},
        {"sharing only a side", square, Rect(70, 50, 20, 20), 0.0},
        {"apart", square, Rect(150, 50, 20, 20, 30), 0.0},
        {"a turned sliver across", Rect(50, 50, 100, 2), Rect(50, 50, 2, 100, 90), 1.0},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(cropcorpus::IntersectionOverUnion(row.a, row.b), row.iou, 1e-9);
        // The ratio must not depend on which rectangle is passed first.
        EXPECT_NEAR(cropcorpus::IntersectionOverUnion(row.b, row.a), row.iou, 1e-9);
    }
    // Summing cross products round the corners changes sign with their direction, so a reversed
    // rectangle checks that the area still comes out as plus 30 x 10.
    EXPECT_NEAR(cropcorpus::Area(Reversed(Rect(0, 0, 30, 10, 12))), 300.0, 1e-9);
    // With no area in either, the ratio would be 0 / 0. The result has to be exactly 0, as a NaN
    // would fail this comparison.
    EXPECT_EQ(cropcorpus::IntersectionOverUnion(Rect(0, 0, 0, 0), Rect(0, 0, 0, 0)), 0.0) << "both empty";
}

// The gap is the shortest distance between the two outlines, whether corner to corner or corner to
// side, and 0 once they touch, overlap or lie one inside the other.
TEST(RectangleOverlap, GapIsWhereTheyComeClosest)
{
    struct Row {
        char const* name;
        RotatedFRectangle a, b;
        double gap;
    };
    RotatedFRectangle const square = Rect(50, 50, 20, 20);
    double const c = std::cos(10 * kPi / 180), s = std::sin(10 * kPi / 180);
    // The square spans 40 to 60 on both axes. For the wedge, the nearer corner lies at x = 75 -
    // 11.58 = 63.42 and y = 58.1, still level with the square's right side, so the gap is the
    // plain horizontal 3.42.
    Row const rows[] = {
        {"side by side", square, Rect(80, 50, 20, 20), 10.0},
        {"corner to corner", square, Rect(80, 90, 20, 20), std::hypot(10.0, 20.0)},
        // Its nearer corner 10 (cos + sin) left of its centre, facing the
        // side of the other.
        {"a wedge: one turned 10 degrees", square, Rect(75, 50, 20, 20, 10), 15.0 - 10.0 * (c + s)},
        {"a corner facing a side", square, Rect(70 + 10 * std::sqrt(2.0), 50, 20, 20, 45), 10.0},
        {"sharing a side", square, Rect(70, 50, 20, 20), 0.0},
        {"overlapping", square, Rect(65, 55, 20, 20, 3), 0.0},
        {"one inside the other", Rect(50, 50, 60, 60, 5), square, 0.0},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(cropcorpus::Gap(row.a, row.b), row.gap, 1e-9);
        // Swaps the arguments and renumbers both sets of corners at once; none of this may change
        // the distance.
        EXPECT_NEAR(cropcorpus::Gap(Reversed(row.b), NextCorner(row.a)), row.gap, 1e-9);
    }
}

TEST(RectangleOverlap, OnPageHoldsWhatOfARectangleLiesOnThePageAtItsTurn)
{
    // A page of 200 x 100 samples: x 0 to 199, y 0 to 99.
    RotatedFRectangle const page {{0, 0}, {199, 0}, {199, 99}, {0, 99}};
    struct Row {
        char const* name;
        RotatedFRectangle r;
        RotatedFRectangle expected;
    };
    RotatedFRectangle const inside = Rect(100, 50, 60, 40, 7);
    // Turned 2 degrees, its top-left corner on the page's: its left side
    // runs off the page, but that corner shows it.
    RotatedFRectangle const cornered = Rect(0, 0, 80, 50, 2);
    // Moving the centre by minus p0 puts p0 on (0, 0) without changing the turn. The lower end of
    // the left side then lies at x = -50 sin 2, about -1.7.
    RotatedFRectangle const onCorner = Rect(-cornered.p0.x, -cornered.p0.y, 80, 50, 2);
    // The last samples, 199 and 99, are the page's edges, not 200 and 100. The rectangle off two
    // sides spans x 170 to 210 and y 80 to 110, so it keeps 29 x 19. One wholly off the page comes
    // back unchanged instead of empty.
    Row const rows[] = {
        {"wholly on the page", inside, inside},
        {"upright, off the left: clipped", Rect(10, 50, 40, 30), Rect(15, 50, 30, 30)},
        {"upright, off two sides: clipped", Rect(190, 95, 40, 30), Rect(184.5, 89.5, 29, 19)},
        {"turned, a corner on the page's", onCorner, onCorner},
        {"wholly off", Rect(-100, 50, 40, 30, 3), Rect(-100, 50, 40, 30, 3)},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(cropcorpus::CornerDistance(cropcorpus::OnPage(row.r, 200, 100), row.expected), 0.0, 1e-9);
    }

    // Turned 2 degrees and pushed 5 samples past the left edge: the left
    // side, wholly off the page, passes through the print's last point on
    // it, where its top side leaves the page; the top and bottom sides
    // stay.
    RotatedFRectangle const pushed = Rect(-cornered.p0.x - 5, -cornered.p0.y, 80, 50, 2);
    // Here p0 is at (-5, 0), so the top side crosses x = 0 at y = 5 tan 2, about 0.17.
    RotatedFRectangle const held = cropcorpus::OnPage(pushed, 200, 100);
    EXPECT_NEAR(cropcorpus::TurnBetween(held, pushed), 0.0, 1e-9);
    double const shared = cropcorpus::OverlapArea(pushed, page);
    // This and the next check bound the result from both sides: it must hold all of the print that
    // is on the page, yet reach nowhere outside the print.
    EXPECT_NEAR(cropcorpus::OverlapArea(held, page), shared, 1e-6) << "all of the print on the page";
    EXPECT_NEAR(cropcorpus::Area(held), cropcorpus::OverlapArea(held, pushed), 1e-6) << "nothing but the print";
    double const c = std::cos(2.0 * kPi / 180.0), s = std::sin(2.0 * kPi / 180.0);
    // Where the top side meets x = 0, and how far that lies from the held
    // rectangle's left side.
    FPoint const top {0.0, pushed.p0.y - pushed.p0.x * s / c};
    // Projects the vector from p0 to the crossing onto the width's direction (c, s). A result of 0
    // puts the crossing on the left side's line.
    EXPECT_NEAR((top.x - held.p0.x) * c + (top.y - held.p0.y) * s, 0.0, 1e-9);
    // The far top corner stays put, so only the left side has moved in.
    EXPECT_NEAR(held.p1.x, pushed.p1.x, 1e-9);
    EXPECT_NEAR(held.p1.y, pushed.p1.y, 1e-9);
}

TEST(PrintScore, TurnsAreComparedModuloAQuarterTurn)
{
    struct Row {
        char const* name;
        RotatedFRectangle a, b;
        double turn;
    };
    RotatedFRectangle const upright = Rect(0, 0, 30, 20);
    Row const rows[] = {
        {"9 degrees", Rect(0, 0, 30, 20, 9), upright, 9.0},
        {"-10 against 10", Rect(0, 0, 30, 20, -10), Rect(0, 0, 30, 20, 10), 20.0},
        {"89.5 is half a degree off upright", Rect(0, 0, 20, 30, 89.5), upright, 0.5},
        {"corners from another corner", NextCorner(Rect(0, 0, 30, 20, 3)), Rect(0, 0, 30, 20, 3), 0.0},
        {"corners the other way round", Reversed(Rect(0, 0, 30, 20, -4)), Rect(0, 0, 30, 20, -4), 0.0},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(cropcorpus::TurnBetween(row.a, row.b), row.turn, 1e-9);
    }
}

// The distance is taken under the best pairing of corners, in either direction, so only a real
// move or change of size counts.
TEST(PrintScore, CornersAreMatchedWhicheverCornerComesFirst)
{
    RotatedFRectangle const r = Rect(100, 80, 60, 40, 6);
    EXPECT_NEAR(cropcorpus::CornerDistance(NextCorner(r), r), 0.0, 1e-9);
    EXPECT_NEAR(cropcorpus::CornerDistance(Reversed(r), r), 0.0, 1e-9);
    EXPECT_NEAR(cropcorpus::CornerDistance(Rect(103, 84, 60, 40, 6), r), 5.0, 1e-9) << "moved by (3, 4)";
    // Grown by 2 on every side: each corner moves by 2 along both axes.
    EXPECT_NEAR(cropcorpus::CornerDistance(Rect(100, 80, 64, 44, 6), r), std::hypot(2.0, 2.0), 1e-9);
}

TEST(PrintScore, SplitPhotosStandForTheirPieces)
{
    using Kind = cropscan::FoundPhoto::Kind;
    RotatedFRectangle const a = Rect(0, 0, 10, 10), b = Rect(20, 0, 10, 10), c = Rect(40, 0, 10, 10);
    std::vector<cropscan::FoundPhoto> const photos {
        {Kind::kPhoto, a},
        {Kind::kSplit, Rect(30, 0, 30, 10)},
        {Kind::kPiece, b},
        {Kind::kPiece, c},
        {Kind::kSplit, a},
        {Kind::kPiece, b},
        {Kind::kPiece, c},
        {Kind::kPhoto, c},
    };
    // The split entries themselves are dropped and the rest keep their order: eight photos, two of
    // them splits, leave six candidates.
    std::vector<Candidate> const candidates = cropcorpus::Candidates(photos);
    ASSERT_EQ(candidates.size(), 6u);
    // Pieces carry the number, from 0, of the split they follow; whole photos carry -1.
    int const groups[] = {-1, 0, 0, 1, 1, -1};
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(candidates[i].splitGroup, groups[i]);
    }
    EXPECT_EQ(candidates[1].rect, b);
    EXPECT_EQ(candidates[5].rect, c);
}

// The top (side -1) or bottom (1) half of Rect(cx, cy, w, h, degrees).
RotatedFRectangle Half(double cx, double cy, double w, double h, double degrees, int side)
{
    double const c = std::cos(degrees * kPi / 180.0);
    double const s = std::sin(degrees * kPi / 180.0);
    // A half's centre lies a quarter of the height from the whole's, along the turned height
    // direction (-s, c). For the top half of 375 x 525 at (200, 300) turned 4 degrees, v = -131.25
    // and the centre is about (209.2, 169.1).
    double const v = side * h / 4;
    return Rect(cx - v * s, cy + v * c, w, h / 2, degrees);
}

// A faint print is left out of the count of prints and, when found, is counted in faintFound
// instead.
TruthPrint Truth(RotatedFRectangle const& r, bool faint = false)
{
    TruthPrint t;
    t.corners = r;
    t.faintMargin = faint;
    return t;
}

TEST(PrintScore, CountsWhatAFinderGotRightAndWrong)
{
    RotatedFRectangle const left = Rect(200, 300, 375, 525, 4);
    RotatedFRectangle const right = Rect(700, 300, 375, 525, 0);
    RotatedFRectangle const leftPicture = Rect(200, 300, 375 - 60, 525 - 60, 4);
    std::vector<TruthPrint> const two {Truth(left), Truth(right)};
    struct Row {
        char const* name;
        std::vector<TruthPrint> truth;
        std::vector<Candidate> found;
        int prints, foundPrints, faintFound, extras, falseSplits;
    };
    // A near miss costs twice: the print stays unfound and its candidate is an extra. The picture
    // inside the margin covers 315 x 465 of 375 x 525, an IoU of 0.74. Halves of one print make
    // two extras and one false split, while a split whose pieces are both prints costs nothing.
    Row const rows[] = {
        {"both found, corners in another order", two, {{NextCorner(left), -1}, {Reversed(right), -1}}, 2, 2, 0, 0, 0},
        {"a speck besides", two, {{left, -1}, {right, -1}, {Rect(1000, 900, 40, 40), -1}}, 2, 2, 0, 1, 0},
        {"one turned a degree too far", two, {{Rect(200, 300, 375, 525, 5), -1}, {right, -1}}, 2, 1, 0, 1, 0},
        {"one found by its picture inside a margin", two, {{leftPicture, -1}, {right, -1}}, 2, 1, 0, 1, 0},
        {"one 2 samples narrow all round (IoU above 0.95)", two, {{Rect(200, 300, 371, 521, 4), -1}, {right, -1}}, 2, 2,
            0, 0, 0},
        {"both in one rectangle", two, {{Rect(450, 300, 875, 540), -1}}, 2, 0, 0, 1, 0},
        {"one split in two halves", two,
            {{Half(200, 300, 375, 525, 4, -1), 0}, {Half(200, 300, 375, 525, 4, 1), 0}, {right, -1}}, 2, 1, 0, 2, 1},
        {"a split into the two prints it held", two, {{left, 0}, {right, 0}}, 2, 2, 0, 0, 0},
        {"a faint margin's picture is no extra", {Truth(left, true), Truth(right)}, {{leftPicture, -1}, {right, -1}}, 1,
            1, 0, 0, 0},
        {"a faint margin's print found by its edge", {Truth(left, true)}, {{left, -1}}, 0, 0, 1, 0, 0},
        {"nothing on an empty page", {}, {}, 0, 0, 0, 0, 0},
        {"something on an empty page", {}, {{right, -1}}, 0, 0, 0, 1, 0},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        PageScore const score = cropcorpus::Score(row.truth, row.found);
        EXPECT_EQ(score.prints, row.prints);
        EXPECT_EQ(score.found, row.foundPrints);
        EXPECT_EQ(score.faintFound, row.faintFound);
        EXPECT_EQ(score.extras, row.extras);
        EXPECT_EQ(score.falseSplits, row.falseSplits);
        // Faint prints have no say in this, and an empty page with nothing found is perfect, as 0
        // of 0 prints are found.
        EXPECT_EQ(score.Perfect(), row.foundPrints == row.prints && row.extras == 0 && row.falseSplits == 0);
    }
}

TEST(PrintScore, KeepsEachPrintsErrorsAndTheWorstOfThoseFound)
{
    RotatedFRectangle const a = Rect(300, 300, 400, 500, 2);
    RotatedFRectangle const b = Rect(900, 300, 400, 500, -3);
    // The first candidate is moved by (3, 4) and turned 0.25 degrees too far, which still counts
    // as found. The second is too narrow and 3 degrees off.
    PageScore const score = cropcorpus::Score(
        {Truth(a), Truth(b)}, {{Rect(303, 304, 400, 500, 2.25), -1}, {Rect(900, 300, 300, 500, -6), -1}});
    ASSERT_EQ(score.outcomes.size(), 2u);
    EXPECT_TRUE(score.outcomes[0].found);
    EXPECT_NEAR(score.outcomes[0].turnError, 0.25, 1e-9);
    // The shift moves every corner by 5; the turn adds at most 1.4 at 320 from the centre.
    // Opposite corners turn opposite ways, so neither the mean nor the largest distance drops
    // below 5, and none exceeds about 6.4.
    EXPECT_GT(score.outcomes[0].cornerError, 5.0);
    EXPECT_LT(score.outcomes[0].cornerError, 8.0);
    EXPECT_FALSE(score.outcomes[1].found);
    // A missed print still keeps the errors of the candidate nearest to it, here -6 against -3
    // degrees.
    EXPECT_NEAR(score.outcomes[1].turnError, 3.0, 1e-9);
    // The candidate has three quarters of the print's area, so the IoU cannot exceed 0.75.
    EXPECT_LT(score.outcomes[1].iou, 0.8);
    // The worst stays at 0.25, not the missed print's 3.
    EXPECT_EQ(score.worstTurnError, score.outcomes[0].turnError) << "of the prints found only";
    EXPECT_EQ(score.worstCornerError, score.outcomes[0].cornerError);
}

} // namespace
