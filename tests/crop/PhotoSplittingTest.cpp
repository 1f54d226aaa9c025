/*
 * Checks how a rectangle covering several touching photos is cut into its parts, and how
 * rectangles that leave the scan are pulled back inside. SplitRig draws the photos, keeps the
 * page's edge plane and owns the trial angles, trial offsets and matrix that each split needs.
 * SplitAll runs the walk over a list, where pieces follow the rectangle they came from; Split
 * handles one rectangle with a depth and fractions chosen by the test. The last test needs no
 * image, as adjusting works on corners alone.
 */
#include <gtest/gtest.h>

#include "crop/CropPrint.h"
#include "crop/CropResult.h"
#include "crop/CropShapes.h"
#include "crop/IRect32.h"
#include "crop/OffsetArrays.h"
#include "crop/PhotoConstraints.h"
#include "crop/PhotoSplitting.h"
#include "support/CancellingProgress.h"
#include "support/DrawnScan.h"
#include "support/MemoryImage.h"
#include "support/RawBuffer.h"

#include <cmath>
#include <limits>
#include <list>
#include <vector>

namespace CropPhotos {
namespace {

using dravon_test::CancellingProgress;
using dravon_test::DrawnPhoto;
using dravon_test::DrawnScan;
using dravon_test::MakeRawBuffer;
using dravon_test::MemoryImage;
using dravon_test::RawBuffer;

constexpr int kWidth = 700;
constexpr int kHeight = 620;

// The least area of 2000 is far below the halves of a touching pair, 250 x 180 = 45000 and 210 x
// 180 = 37800, so both pass unless a test raises it.
PhotoConstraints Constraints(double minArea = 2000)
{
    PhotoConstraints constraints {};
    constraints.resolution = 150;
    constraints.maxAspect = 8;
    constraints.minArea = minArea;
    return constraints;
}

// Two photos of one height and turn side by side, touching along a short
// side: 250 and 210 wide, 180 high together, centred on (x, y).
struct TouchingPair {
    DrawnPhoto left;
    DrawnPhoto right;

    TouchingPair(double x, double y, double degrees)
    {
        double const radians = degrees * 3.14159265358979323846 / 180.0;
        // Moves a centre along the turned long axis, with negative distances to the left. Using
        // the cosine for x and the sine for y keeps both photos on one axis at any turn.
        auto at = [&](double along, double width, std::uint8_t tone) {
            return DrawnPhoto {.centreX = x + along * std::cos(radians), .centreY = y + along * std::sin(radians),
                               .width = width, .height = 180, .degrees = degrees, .tone = tone};
        };
        // Measured from the pair's centre, the left photo covers -230 to 20 and the right one 20
        // to 230. They meet without a gap, 250 pixels along a union 460 long, which is a fraction
        // of about 0.54 and not the middle. The differing tones make the seam visible.
        left = at(-105, 250, 90);
        right = at(125, 210, 160);
    }
    // The rectangle of both: the left photo's left corners and the right's
    // right corners.
    RotatedFRectangle Both() const
    {
        RotatedFRectangle const a = left.Corners();
        RotatedFRectangle const b = right.Corners();
        return RotatedFRectangle {a.p0, b.p1, b.p2, a.p3};
    }
};

// A page's edge plane, and the trials and matrix of the splits over it.
struct SplitRig {
    // The matrix has a row for each of the 9 trial angles and a column for each of the 61 offsets
    // filled in below. Its bounds here and in the destructor must change together with those
    // loops.
    explicit SplitRig(std::vector<DrawnPhoto> const& photos)
        : image(kWidth, kHeight), buffer(MakeRawBuffer(128, 128)), matrix(dmatrix_contiguous(0, 8, 0, 60))
    {
        DrawnScan scan(kWidth, kHeight, 3);
        for (DrawnPhoto const& photo : photos)
            scan.Add(photo);
        image.Plane(0) = scan.EdgePlane();
        // The trials run from -1 to 1 degree in steps of 0.25 and are relative to the photo's own
        // turn, so a photo turned by 7.5 degrees needs no wider range.
        for (int i = 0; i <= 8; ++i)
            angles.push_back(-1.0 + 0.25 * i);
        // The offsets must ascend. Reaching 30 to either side of a fraction's line, they let the
        // fraction 0.5 of a touching pair, at 230, find the seam at 250.
        for (int j = -30; j <= 30; ++j)
            offsets.push_back(j);
    }
    ~SplitRig() { free_dmatrix_contiguous(matrix, 0, 8, 0, 60); }

    std::int32_t SplitAll(std::list<RotatedFRectangle>& photos, GenProgress* progress = nullptr,
                          PhotoConstraints const& constraints = Constraints())
    {
        return SplitPhotos(&image, buffer.get(), 0, 0, kWidth, kHeight, 128, 128, photos, angles.data(),
                           int(angles.size()), offsets.data(), int(offsets.size()), matrix, 40.0, 0.9, constraints,
                           progress);
    }
    // The fractions are taken by non-const reference because the split can replace the last two
    // with values worked out from the photo. Threshold and constraints can be varied per call,
    // while angles and offsets come from the rig.
    std::int32_t Split(RotatedFRectangle const& photo, std::list<RotatedFRectangle>& pieces, short maxDepth,
                       std::vector<double>& fractions, PhotoConstraints const& constraints = Constraints(),
                       double threshold = 40.0)
    {
        return SplitPhoto(&image, buffer.get(), 0, 0, kWidth, kHeight, 128, 128, angles.data(), int(angles.size()),
                          offsets.data(), int(offsets.size()), matrix, photo, threshold, 0.9, constraints, pieces,
                          maxDepth, fractions.data(), short(fractions.size()), nullptr);
    }

    MemoryImage image;
    RawBuffer buffer;
    double** matrix;
    std::vector<double> angles;
    std::vector<double> offsets;
};

TEST(PhotoSplitting, TwoTouchingPhotosComeApartAfterTheirUnion)
{
    // Two of these turns lie outside the trial angles of -1 to 1, so the seam can be found only by
    // measuring from the union's own direction.
    for (double degrees : {0.0, 4.0, -7.5}) {
        SCOPED_TRACE(degrees);
        TouchingPair const pair(350, 300, degrees);
        SplitRig rig({pair.left, pair.right});
        std::list<RotatedFRectangle> photos {pair.Both()};
        ASSERT_EQ(rig.SplitAll(photos), kCropSuccess);
        ASSERT_EQ(photos.size(), 3u);
        auto photo = photos.begin();
        // The union must be unchanged to the last bit, whereas the pieces come from a measured
        // seam and may be off by 2 pixels.
        EXPECT_EQ(*photo++, pair.Both()) << "the union stays, first";
        EXPECT_TRUE(SameCorners(*photo, pair.left.Corners(), 2.0)) << testing::PrintToString(*photo);
        ++photo;
        EXPECT_TRUE(SameCorners(*photo, pair.right.Corners(), 2.0)) << testing::PrintToString(*photo);
        EXPECT_EQ(rig.image.Faults(), 0);
    }
}

TEST(PhotoSplitting, APhotoWithoutACutAddsNothing)
{
    DrawnPhoto const alone {.centreX = 350, .centreY = 300, .width = 400, .height = 220, .degrees = 3, .tone = 100,
                            .content = true};
    SplitRig rig({alone});
    std::list<RotatedFRectangle> photos {alone.Corners()};
    ASSERT_EQ(rig.SplitAll(photos), kCropSuccess);
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(photos.front(), alone.Corners());
}

TEST(PhotoSplitting, TheLastTwoFractionsAreHalfTheShortSideOverTheLong)
{
    SplitRig rig({});
    struct Case {
        char const* name;
        RotatedFRectangle photo;
        double r;
    } const cases[] = {
        {"a square", Upright(100, 100, 300, 300), 0.5},
        {"two to one, long across", Upright(100, 100, 500, 300), 0.25},
        {"two to one, long down", Upright(100, 100, 200, 300), 0.25},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The two values of 9.0 are out of range for a fraction, so it is plain that they were
        // replaced, while 0.4 in front must survive.
        std::vector<double> fractions {0.4, 9.0, 9.0};
        std::list<RotatedFRectangle> pieces;
        ASSERT_EQ(rig.Split(c.photo, pieces, 1, fractions), kCropSuccess);
        EXPECT_TRUE(pieces.empty()) << "a blank page has no cut";
        EXPECT_EQ(fractions, (std::vector<double> {0.4, c.r, 1.0 - c.r}));
    }
}

TEST(PhotoSplitting, ThePiecesAreTheAcceptedLeavesDownToTheDepth)
{
    TouchingPair const pair(350, 300, 2.0);
    SplitRig rig({pair.left, pair.right});
    struct Case {
        char const* name;
        short maxDepth;
        double minArea;
        std::size_t pieces;
    } const cases[] = {
        {"no depth: nothing looked at", 0, 2000, 0},
        {"one level: the two halves as leaves", 1, 2000, 2},
        {"three levels", 3, 2000, 2},
        {"a half too small for the constraints", 3, 250 * 180 - 1000, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Of these, 0.5 is the one whose line lies within 30 pixels of the seam. The last two
        // entries are placeholders that the split overwrites.
        std::vector<double> fractions {0.5, 0.25, 0.75, 1.0 / 3.0, 2.0 / 3.0, 0.5, 0.5};
        std::list<RotatedFRectangle> pieces;
        ASSERT_EQ(rig.Split(pair.Both(), pieces, c.maxDepth, fractions, Constraints(c.minArea)), kCropSuccess);
        ASSERT_EQ(pieces.size(), c.pieces);
        // The left half comes first, also in the case where the right one is refused.
        if (c.pieces > 0)
            EXPECT_TRUE(SameCorners(pieces.front(), pair.left.Corners(), 2.0));
    }
}

TEST(PhotoSplitting, DegenerateCutsAndPhotosAddNothing)
{
    TouchingPair const pair(350, 300, 0.0);
    SplitRig rig({pair.left, pair.right});
    std::vector<double> fractions {0.5, 0.25, 0.75, 0.5, 0.5};
    {
        // Lines turned a right angle from the cut run along the long sides:
        // any line passes a threshold of 0, and none crosses them.
        std::vector<double> const saved = rig.angles;
        // One angle uses one of the matrix's nine rows, so the matrix need not be made anew. The
        // usual angles are put back afterwards for the cases below.
        rig.angles = {90.0};
        std::list<RotatedFRectangle> pieces;
        EXPECT_EQ(SplitPhoto(&rig.image, rig.buffer.get(), 0, 0, kWidth, kHeight, 128, 128, rig.angles.data(), 1,
                             rig.offsets.data(), int(rig.offsets.size()), rig.matrix, pair.Both(), 0.0, 0.9,
                             Constraints(), pieces, 3, fractions.data(), short(fractions.size()), nullptr),
                  kCropSuccess);
        EXPECT_TRUE(pieces.empty());
        rig.angles = saved;
    }
    struct Case {
        char const* name;
        RotatedFRectangle photo;
    } const cases[] = {
        // Both used to divide 0 by 0 on the way to the fractions.
        {"no width", Upright(100, 100, 100, 300)},
        {"a point", Upright(100, 100, 100, 100)},
        {"corners not finite", Upright(100, 100, std::numeric_limits<double>::infinity(), 300)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The image counts its reads, so an unchanged count shows that the photo was passed over
        // before any measuring. Such photos are skipped with a success code, not reported as
        // failures.
        int const reads = rig.image.Reads();
        std::list<RotatedFRectangle> pieces;
        EXPECT_EQ(rig.Split(c.photo, pieces, 3, fractions), kCropSuccess);
        EXPECT_TRUE(pieces.empty());
        EXPECT_EQ(rig.image.Reads(), reads) << "nothing measured";
    }
}

TEST(PhotoSplitting, FailuresGiveUpAPhotosSplitAndCancellingStopsTheWalk)
{
    // The pairs lie at heights of about 70 to 250 and 360 to 540, far enough apart that trials on
    // one do not meet the other.
    TouchingPair const top(350, 160, 1.0);
    TouchingPair const bottom(350, 450, -2.0);
    SplitRig rig({top.left, top.right, bottom.left, bottom.right});
    {
        // Trials that do not ascend fail every fraction, the last's code
        // is the answer; the walk goes on.
        std::vector<double> fractions {0.5, 0.5, 0.5};
        std::list<RotatedFRectangle> pieces;
        // With its ends exchanged the list begins at 30 and ends at -30, so it no longer ascends.
        // It is exchanged back at the end of the block because the rig is used again.
        std::swap(rig.offsets.front(), rig.offsets.back());
        EXPECT_EQ(rig.Split(top.Both(), pieces, 3, fractions), kCropNothingUsable);
        std::list<RotatedFRectangle> photos {top.Both(), bottom.Both()};
        // A photo that cannot be split does not fail the walk: Split reports the code, but
        // SplitAll moves on and returns success with the list as it was.
        EXPECT_EQ(rig.SplitAll(photos), kCropSuccess);
        EXPECT_EQ(photos.size(), 2u) << "neither could be split";
        std::swap(rig.offsets.front(), rig.offsets.back());
    }
    {
        // A failed read: only the last fraction's failure is the answer; the
        // cut is found at 0.55 without the reading at 0.5.
        std::vector<double> one {0.5};
        std::list<RotatedFRectangle> pieces;
        rig.image.FailCall(1, -81);
        EXPECT_EQ(rig.Split(top.Both(), pieces, 3, one), -81);
        EXPECT_TRUE(pieces.empty());
        std::vector<double> fractions {0.5, 0.55, 0.5, 0.5};
        rig.image.FailCall(1, -81);
        EXPECT_EQ(rig.Split(top.Both(), pieces, 3, fractions), kCropSuccess);
        EXPECT_EQ(pieces.size(), 2u);
    }
    // Cancelling during the second photo keeps the first one's pieces.
    CancellingProgress counting;
    std::list<RotatedFRectangle> first {top.Both()};
    ASSERT_EQ(rig.SplitAll(first, &counting), kCropSuccess);
    ASSERT_EQ(first.size(), 3u);
    // The first value cancels at the very first test, before any piece exists. The other two
    // exceed the count for the first photo, so they fall into the second one's split.
    for (int k : {1, counting.Tests() + 1, counting.Tests() + 20}) {
        SCOPED_TRACE(k);
        std::list<RotatedFRectangle> photos {top.Both(), bottom.Both()};
        CancellingProgress progress(k);
        EXPECT_EQ(rig.SplitAll(photos, &progress), kCropCancelled);
        // The expected list is the finished first photo, its union and two pieces, followed by the
        // second union untouched. Exact comparison works because both runs do the same work on the
        // same image.
        std::vector<RotatedFRectangle> expected(first.begin(), first.end());
        if (k == 1)
            expected = {top.Both()};
        expected.push_back(bottom.Both());
        EXPECT_EQ(std::vector<RotatedFRectangle>(photos.begin(), photos.end()), expected);
    }
}

TEST(PhotoSplitting, OnlyNearlyUprightPhotosLeavingTheScanAreAdjusted)
{
    IRect32 scan;
    // The scan is 400 x 300, so the last column is 399 and the last row 299; clipped sides end
    // there.
    GeomSetIRect32(scan, 0, 0, 400, 300);
    // Turned a little (bottom side from (-10, 200) to (190, 201)).
    RotatedFRectangle const leaving {{-11, 100}, {189, 99}, {190, 201}, {-10, 202}};
    // This one is turned by about 7 degrees, less than the 45 allowed in its case, so it is left
    // alone for lying inside and not for its turn.
    RotatedFRectangle const inside {{20, 100}, {189, 80}, {190, 201}, {21, 221}};
    double const nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        char const* name;
        RotatedFRectangle photo;
        // The most turn in degrees, itself included: an upright photo is still adjusted with a
        // most of 0. The leaving photo falls 1 in 200, about 0.29 degrees, which lies between the
        // 0.1 and 1.0 used for it.
        double maxAngle;
        RotatedFRectangle expected;
    } const cases[] = {
        {"leaving, turned less than the most", leaving, 1.0, Upright(0, 100, 189, 201)},
        {"leaving, turned more than the most", leaving, 0.1, leaving},
        {"inside, whatever its turn", inside, 45.0, inside},
        {"leaving upright with a most of 0", Upright(-5, 10, 100, 80), 0.0, Upright(0, 10, 100, 80)},
        {"past every border", Upright(-5, -6, 500, 400), 0.0, Upright(0, 0, 399, 299)},
        {"touching the last column only", Upright(10, 10, 399, 80), 0.0, Upright(10, 10, 399, 80)},
        {"one column past it", Upright(10, 10, 400, 80), 0.0, Upright(10, 10, 399, 80)},
        {"not finite", RotatedFRectangle {{nan, 1}, {5, 1}, {5, 5}, {1, 5}}, 90.0,
         RotatedFRectangle {{nan, 1}, {5, 1}, {5, 5}, {1, 5}}},
    };
    std::list<RotatedFRectangle> photos;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        RotatedFRectangle photo = c.photo;
        EXPECT_EQ(AdjustBoundaryPhoto(photo, scan, c.maxAngle), kCropSuccess);
        // NaN is unequal to itself, so the rectangles cannot be compared whole. The NaN corner and
        // a finite neighbour are checked instead.
        if (std::isnan(c.expected.p0.x))
            EXPECT_TRUE(std::isnan(photo.p0.x) && photo.p1.x == 5);
        else
            EXPECT_EQ(photo, c.expected);
        // The photo goes into the list as it was before adjusting, so the list form starts from
        // the same input.
        photos.push_back(c.photo);
    }
    // The list form adjusts each photo with the same most turn.
    ASSERT_EQ(AdjustBoundaryPhotos(photos, scan, 1.0), kCropSuccess);
    EXPECT_EQ(photos.front(), Upright(0, 100, 189, 201));
    // The third entry is the one lying inside, which shows that the list form also leaves such
    // photos untouched.
    EXPECT_EQ(*std::next(photos.begin(), 2), inside);
}

} // namespace
} // namespace CropPhotos
