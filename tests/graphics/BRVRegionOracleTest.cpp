// The band library against two independent region implementations on random
// shapes from a fixed seed: pixman's 32-bit regions for union, intersection
// and difference, libX11's for the symmetric difference, shrinking, growing,
// rectangle tests and polygons. Both keep the same banded, coalesced form,
// so set results must be identical box lists; polygons, which neither
// coalesces, must cover the same points. A mismatch prints its inputs as
// code that pastes into a test.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pixman.h>

#include "core/CPointL.h"
#include "graphics/BRVRegion.h"
#include "graphics/BRVTesting.h"

#include <X11/Xlib.h>
#include <X11/Xregion.h>
#include <X11/Xutil.h>

namespace {

using namespace BRVTesting;

// A small deterministic generator, the same on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed) : mState(seed) { }
    std::uint32_t Next()
    {
        // A linear congruential step modulo 2^64, with unsigned wrap doing the reduction. The low
        // bits of such a generator repeat after short cycles, so Next drops 33 of them and returns
        // the upper 31, a value below 2^31.
        mState = mState * 6364136223846793005ull + 1442695040888963407ull;
        return std::uint32_t(mState >> 33);
    }
    // The range is half open: In(1, 60) gives 1 to 59. high must be above low, since equal ends
    // would divide by zero.
    int In(int low, int high) { return low + int(Next() % std::uint32_t(high - low)); }

private:
    std::uint64_t mState;
};

std::vector<BRVRegionBox> RandomBoxes(Random& random, int count)
{
    std::vector<BRVRegionBox> boxes;
    for (int i = 0; i < count; ++i) {
        // x and y are drawn in statements of their own, and a braced list is evaluated left to
        // right, so the draws come in one fixed order. Coordinates stay within -50 and 208, and no
        // box is empty.
        int const x = random.In(-50, 150);
        int const y = random.In(-50, 150);
        boxes.push_back(BRVRegionBox { x, x + random.In(1, 60), y, y + random.In(1, 60) });
    }
    return boxes;
}

// Prints x1, x2, y1, y2, the order in which Region takes a box, not the x, y, width, height of a
// rectangle.
std::string Code(std::vector<BRVRegionBox> const& boxes)
{
    std::ostringstream out;
    out << "Region({ ";
    for (BRVRegionBox const& box : boxes)
        out << "{ " << box.x1 << ", " << box.x2 << ", " << box.y1 << ", " << box.y2 << " }, ";
    out << "})";
    return out.str();
}

OwnedRegion Ours(std::vector<BRVRegionBox> const& boxes)
{
    OwnedRegion region = Empty();
    // Boxes go in one at a time with the region as both source and destination, so overlapping
    // input is merged on the way and each call also exercises the aliased case.
    for (BRVRegionBox const& box : boxes) {
        BRVRegionRect const rect { box.x1, box.y1, unsigned(box.x2 - box.x1), unsigned(box.y2 - box.y1) };
        BRVUnionRectWithRegion(&rect, region.get(), region.get());
    }
    return region;
}

class Pixman {
public:
    Pixman() { pixman_region32_init(&mRegion); }
    explicit Pixman(std::vector<BRVRegionBox> const& boxes) : Pixman()
    {
        for (BRVRegionBox const& box : boxes)
            pixman_region32_union_rect(&mRegion, &mRegion, box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
    }
    ~Pixman() { pixman_region32_fini(&mRegion); }
    Pixman(Pixman const&) = delete;
    Pixman& operator=(Pixman const&) = delete;

    pixman_region32_t* get() { return &mRegion; }
    Boxes List()
    {
        int count = 0;
        // pixman hands back a pointer into the region itself, so the boxes are copied out and
        // nothing is freed here.
        pixman_box32_t const* const boxes = pixman_region32_rectangles(&mRegion, &count);
        Boxes list;
        for (int i = 0; i < count; ++i)
            list.push_back(BRVRegionBox { boxes[i].x1, boxes[i].x2, boxes[i].y1, boxes[i].y2 });
        return list;
    }

private:
    pixman_region32_t mRegion;
};

class X11 {
public:
    X11() : mRegion(XCreateRegion()) { }
    explicit X11(std::vector<BRVRegionBox> const& boxes) : X11()
    {
        for (BRVRegionBox const& box : boxes) {
            // Xlib rectangles hold 16-bit fields. The casts lose nothing for RandomBoxes, whose
            // corners lie between -50 and 208 and whose sides are at most 59.
            XRectangle rect { short(box.x1), short(box.y1), static_cast<unsigned short>(box.x2 - box.x1),
                              static_cast<unsigned short>(box.y2 - box.y1) };
            XUnionRectWithRegion(&rect, mRegion, mRegion);
        }
    }
    // Takes ownership: the destructor destroys the region passed in, as the polygon test needs for
    // what XPolygonRegion returns.
    explicit X11(::Region region) : mRegion(region) { }
    ~X11() { XDestroyRegion(mRegion); }
    X11(X11 const&) = delete;
    X11& operator=(X11 const&) = delete;

    ::Region get() const { return mRegion; }
    Boxes List() const
    {
        Boxes list;
        // Xlib has no public call that lists a region's boxes, so they are read through the
        // structure in Xregion.h.
        for (long i = 0; i < mRegion->numRects; ++i) {
            BOX const& box = mRegion->rects[i];
            list.push_back(BRVRegionBox { box.x1, box.x2, box.y1, box.y2 });
        }
        return list;
    }

private:
    ::Region mRegion;
};

TEST(BRVRegionOracle, UnionIntersectionAndDifferenceMatchPixman)
{
    Random random(31);
    for (int trial = 0; trial < 300; ++trial) {
        int const sizes[] = { 1, 2, 5, 20, 60 };
        // The two indices run through all 25 pairs of sizes, 12 times each over 300 trials. Trial
        // 7, for one, takes sizes[2] = 5 boxes for a and sizes[1] = 2 for b.
        std::vector<BRVRegionBox> const boxesA = RandomBoxes(random, sizes[trial % 5]);
        std::vector<BRVRegionBox> const boxesB = RandomBoxes(random, sizes[(trial / 5) % 5]);
        SCOPED_TRACE(testing::Message() << "a = " << Code(boxesA) << "; b = " << Code(boxesB));
        OwnedRegion const a = Ours(boxesA);
        OwnedRegion const b = Ours(boxesB);
        Pixman pa(boxesA);
        Pixman pb(boxesB);
        // The inputs are compared before any operation runs, and ASSERT ends the test on a
        // mismatch, so an error in building a region is not reported as one in the operations.
        ASSERT_EQ(BoxesOf(a.get()), pa.List());
        ASSERT_EQ(BoxesOf(b.get()), pb.List());

        using Ours3 = int (*)(BRVRegion const*, BRVRegion const*, BRVRegion*);
        using Theirs3 = pixman_bool_t (*)(pixman_region32_t*, pixman_region32_t const*, pixman_region32_t const*);
        struct Operation {
            char const* name;
            Ours3 ours;
            Theirs3 theirs;
        };
        Operation const operations[] = {
            { "union", BRVUnionRegion, pixman_region32_union },
            { "intersection", BRVIntersectRegion, pixman_region32_intersect },
            { "difference", BRVSubtractRegion, pixman_region32_subtract },
        };
        for (Operation const& operation : operations) {
            SCOPED_TRACE(operation.name);
            // Swapping matters most for the difference, where a minus b and b minus a are
            // different regions; for the other two it checks that the argument order has no
            // effect.
            for (bool swapped : { false, true }) {
                Pixman expected;
                operation.theirs(expected.get(), swapped ? pb.get() : pa.get(), swapped ? pa.get() : pb.get());
                OwnedRegion const result = Empty();
                operation.ours(swapped ? b.get() : a.get(), swapped ? a.get() : b.get(), result.get());
                EXPECT_EQ(BoxesOf(result.get()), expected.List());
                EXPECT_EQ(BRVCheckInvariants(result.get()), nullptr);
            }
        }
    }
}

TEST(BRVRegionOracle, XorShrinkAndGrowMatchLibX11)
{
    Random random(310);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<BRVRegionBox> const boxesA = RandomBoxes(random, 1 + trial % 25);
        std::vector<BRVRegionBox> const boxesB = RandomBoxes(random, 1 + trial % 7);
        // Each amount is from -6 to 6: positive shrinks, negative grows, and as the axes are drawn
        // separately one may shrink while the other grows.
        int const dx = random.In(-6, 7);
        int const dy = random.In(-6, 7);
        SCOPED_TRACE(testing::Message() << "a = " << Code(boxesA) << "; b = " << Code(boxesB) << "; shrink by ("
                                        << dx << ", " << dy << ")");
        OwnedRegion const a = Ours(boxesA);
        OwnedRegion const b = Ours(boxesB);
        X11 xa(boxesA);
        X11 xb(boxesB);

        X11 xor_;
        XXorRegion(xa.get(), xb.get(), xor_.get());
        OwnedRegion const result = Empty();
        BRVXorRegion(a.get(), b.get(), result.get());
        EXPECT_EQ(BoxesOf(result.get()), xor_.List());

        // Shrinking changes a and xa in place, so it has to follow the symmetric difference, which
        // needs the original shapes.
        XShrinkRegion(xa.get(), dx, dy);
        BRVShrinkRegion(a.get(), dx, dy);
        EXPECT_EQ(BoxesOf(a.get()), xa.List());
        EXPECT_EQ(BRVCheckInvariants(a.get()), nullptr);
    }
}

TEST(BRVRegionOracle, RectangleTestsMatchLibX11)
{
    Random random(3100);
    for (int trial = 0; trial < 100; ++trial) {
        std::vector<BRVRegionBox> const boxes = RandomBoxes(random, 1 + trial % 30);
        OwnedRegion const ours = Ours(boxes);
        X11 theirs(boxes);
        for (int probe = 0; probe < 50; ++probe) {
            int const x = random.In(-60, 200);
            int const y = random.In(-60, 200);
            int const width = random.In(1, 40);
            int const height = random.In(1, 40);
            SCOPED_TRACE(testing::Message() << Code(boxes) << ", rectangle (" << x << ", " << y << ", " << width
                                            << ", " << height << ")");
            // The results are compared as numbers, so both must use Xlib's codes: 0 for outside, 1
            // for inside, 2 for partly inside.
            ASSERT_EQ(BRVRectInRegion(ours.get(), x, y, width, height), XRectInRegion(theirs.get(), x, y, width, height));
            ASSERT_EQ(BRVPointInRegion(ours.get(), x, y), XPointInRegion(theirs.get(), x, y));
        }
    }
}

TEST(BRVRegionOracle, PolygonsCoverWhatLibX11Covers)
{
    Random random(31000);
    for (int trial = 0; trial < 300; ++trial) {
        // 3 to 12 vertices in random order, so edges may cross and points may repeat; crossings
        // are where the two fill rules can differ.
        int const count = random.In(3, 13);
        std::vector<Dravon::CPointL> points;
        std::vector<XPoint> xpoints;
        std::ostringstream code;
        code << "polygon { ";
        for (int i = 0; i < count; ++i) {
            Dravon::CPointL const point(random.In(-20, 40), random.In(-20, 40));
            points.push_back(point);
            xpoints.push_back(XPoint { short(point.x), short(point.y) });
            code << "{ " << point.x << ", " << point.y << " }, ";
        }
        code << "}";
        for (int rule : { kBRVEvenOddRule, kBRVWindingRule }) {
            SCOPED_TRACE(testing::Message() << code.str() << ", rule " << rule);
            OwnedRegion const ours(BRVPolygonRegion(points.data(), count, rule));
            X11 const theirs(XPolygonRegion(xpoints.data(), count, rule == kBRVEvenOddRule ? EvenOddRule : WindingRule));
            ASSERT_NE(ours, nullptr);
            // false drops the rule that touching bands with the same boxes must be merged.
            EXPECT_EQ(BRVCheckInvariants(ours.get(), false), nullptr);
            // Vertices lie between -20 and 39, so testing -22 to 41 covers every point of the
            // polygon plus a margin of two units on each side.
            for (int y = -22; y < 42; ++y) {
                for (int x = -22; x < 42; ++x)
                    ASSERT_EQ(BRVPointInRegion(ours.get(), x, y), XPointInRegion(theirs.get(), x, y)) << x << ", " << y;
            }
        }
    }
}

} // namespace
