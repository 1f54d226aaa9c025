// The five coordinate spaces of a view and its logical and device units.
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "support/WindowRoot.h"
#include "views/CPane.h"
#include "views/ViewFixtures.h"

namespace Dravon {
namespace {

using test::Log;
using test::WindowRoot;

// A root at a backing scale, as a window on a high-resolution screen.
class ScaledRoot : public CContext {
public:
    explicit ScaledRoot(double factor) : CContext(nullptr, CRectL(0, 0, 100, 100), 0, CObjID()), factor(factor) {}
    double GetBackingScaleFactor() const override { return factor; }
    double factor;
};

// A tree in a window whose content's top left is (100, 100) on the screen:
// a pane at (10, 20) in the root, scrolled so its view starts at (3, 4), its
// content from (-5, -7); and a leaf at (6, 8) in it.
class CViewSpacesTest : public test::UITest {
protected:
    // The root member is constructed before this body runs, so both panes can be built on it here.
    CViewSpacesTest()
    {
        pane = new CPane(root, CRectL(10, 20, 60, 70), 0, kBind_Scrollable, 50, 50, CObjID());
        // The content spans 100 by 100 units while the pane shows 50 by 50, so the view can start
        // at (3, 4) and stay inside the content.
        pane->SetViewBounds(CRectL(-5, -7, 95, 93), CPointL(3, 4), 0, 0, nullptr, false);
        leaf = new CPane(*pane, CRectL(6, 8, 16, 18), 0, 0, CObjID());
    }

    WindowRoot root {300, 200};
    CPane* pane;
    CPane* leaf;
};

TEST_F(CViewSpacesTest, OffsetsRelateTheSpaces)
{
    CRectL view;
    pane->GetView(view);
    // The offsets below are worked out from this view, so the test ends here if the fixture is not
    // scrolled as assumed.
    ASSERT_EQ(view, CRectL(3, 4, 53, 54));
    // Normal coordinates count from the content's top left, so (-5, -7) must become (0, 0); the
    // scroll position plays no part.
    EXPECT_EQ(pane->LocalToNormalOffset(), CPointL(5, 7));
    // The pane's place less the start of its view: 10 - 3 = 7 and 20 - 4 = 16.
    EXPECT_EQ(pane->LocalToEnclosureOffset(), CPointL(7, 16));
    EXPECT_EQ(pane->LocalToEnclosureOffsetInFloat(), CPointD(7, 16));
    // The pane's parent is the root, which adds nothing of its own, so port and enclosure agree
    // here; they differ for deeper views.
    EXPECT_EQ(pane->LocalToPortOffset(), CPointL(7, 16));
    EXPECT_EQ(pane->LocalToGlobalOffset(), CPointL(107, 116));
    // The unscrolled leaf adds its place to its parent's offset: 7 + 6 = 13 and 16 + 8 = 24.
    EXPECT_EQ(leaf->LocalToPortOffset(), CPointL(13, 24));
    EXPECT_EQ(leaf->LocalToGlobalOffset(), CPointL(113, 124));
    EXPECT_EQ(root.LocalToGlobalOffset(), CPointL(100, 100));
}

// Every conversion of every space and type goes there and back to where it
// started, and there adds the space's offset.
TEST_F(CViewSpacesTest, EverySpaceConvertsThereAndBack)
{
    // The conversions are overloaded on rectangle, point and region; the type of each field picks
    // the overload, which is why a row repeats the same names.
    struct Space {
        char const* name;
        void (CView::*there)(CRectL&) const;
        void (CView::*back)(CRectL&) const;
        void (CView::*therePoint)(CPointD&) const;
        void (CView::*backPoint)(CPointD&) const;
        void (CView::*thereRegion)(CRegion&) const;
        void (CView::*backRegion)(CRegion&) const;
        // Written out by hand instead of asked from the pane, so that the conversions are checked
        // apart from the offset methods.
        CPointL offset;
    } const spaces[] = {
        {"normal", &CView::LocalToNormal, &CView::NormalToLocal, &CView::LocalToNormal, &CView::NormalToLocal,
         &CView::LocalToNormal, &CView::NormalToLocal, CPointL(5, 7)},
        {"enclosure", &CView::LocalToEnclosure, &CView::EnclosureToLocal, &CView::LocalToEnclosure,
         &CView::EnclosureToLocal, &CView::LocalToEnclosure, &CView::EnclosureToLocal, CPointL(7, 16)},
        {"port", &CView::LocalToPort, &CView::PortToLocal, &CView::LocalToPort, &CView::PortToLocal,
         &CView::LocalToPort, &CView::PortToLocal, CPointL(7, 16)},
        {"global", &CView::LocalToGlobal, &CView::GlobalToLocal, &CView::LocalToGlobal, &CView::GlobalToLocal,
         &CView::LocalToGlobal, &CView::GlobalToLocal, CPointL(107, 116)},
    };
    for (Space const& space : spaces) {
        SCOPED_TRACE(space.name);
        CRectL rect(-3, 2, 17, 30);
        (pane->*space.there)(rect);
        EXPECT_EQ(rect, CRectL(-3 + space.offset.x, 2 + space.offset.y, 17 + space.offset.x, 30 + space.offset.y));
        (pane->*space.back)(rect);
        EXPECT_EQ(rect, CRectL(-3, 2, 17, 30));

        // Quarters and halves are exact in binary, so the sums can be compared for equality.
        CPointD point(-1.5, 2.25);
        (pane->*space.therePoint)(point);
        EXPECT_EQ(point, CPointD(-1.5 + space.offset.x, 2.25 + space.offset.y));
        (pane->*space.backPoint)(point);
        EXPECT_EQ(point, CPointD(-1.5, 2.25));

        CRegion region(CRectL(0, 0, 4, 4));
        // Two separate rectangles make a region that is not its own bounding box, with bounds (0,
        // 0, 12, 20).
        CRegion::UnionF(region, CRegion(CRectL(10, 10, 12, 20)), region);
        // The conversions change their argument in place, so the starting shape has to be kept
        // before the first one.
        CRegion const original(region);
        (pane->*space.thereRegion)(region);
        EXPECT_EQ(region.GetBounds(), CRectL(space.offset.x, space.offset.y, 12 + space.offset.x, 20 + space.offset.y));
        (pane->*space.backRegion)(region);
        // Bounds alone would miss a change inside the region; this compares the whole shape.
        EXPECT_TRUE(region.Equals(original));

        // The integer point and the double rectangle forms move alike.
        CPointL whole(4, -4);
        CView const& view = *pane;
        // Only the "normal" row has this offset, so this part runs once, with numbers fixed for
        // it: 4 + 5 = 9 and -4 + 7 = 3, then 0.5 - 5 = -4.5 and 0.5 - 7 = -6.5.
        if (space.offset == CPointL(5, 7)) {
            view.LocalToNormal(whole);
            EXPECT_EQ(whole, CPointL(9, 3));
            CRectD exact(0.5, 0.5, 1.5, 1.5);
            view.NormalToLocal(exact);
            EXPECT_EQ(exact, CRectD(-4.5, -6.5, -3.5, -5.5));
        }
    }
}

// Far from the origin, conversions stop at the ends of the coordinate range
// instead of wrapping.
TEST_F(CViewSpacesTest, ConversionsStopAtTheEndsOfTheRange)
{
    // The offset is (7, 16): x would pass INT_MAX by 5 and stops there, while y has room and moves
    // the full 16.
    CPointL point(INT_MAX - 2, INT_MIN + 2);
    pane->LocalToPort(point);
    EXPECT_EQ(point, CPointL(INT_MAX, INT_MIN + 18));
    // Going back subtracts (7, 16) from each edge on its own: the left edge is already at the end
    // and stays, the right one moves by 7, so the width is not kept.
    CRectL rect(INT_MIN, 0, INT_MAX, 10);
    pane->PortToLocal(rect);
    EXPECT_EQ(rect, CRectL(INT_MIN, -16, INT_MAX - 7, -6));
}

// Logical units become device pixels at the window's backing scale: the
// integer forms truncate toward zero, scalars and points divide back only
// at a positive factor and rectangles only above 1; a view outside any
// window has factor 1.
TEST(CViewUnits, LogicalAndDeviceUnits)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        char const* name;
        double factor;
        // The lambdas below capture nothing, which lets them convert to this plain function
        // pointer.
        void (*check)(CView const& view);
    } const rows[] = {
        {"-1.5 at factor 2 gives -3.0", 2,
         [](CView const& v) {
             double d = -1.5;
             v.LogicalToDevice(d);
             EXPECT_EQ(d, -3.0);
             v.DeviceToLogical(d);
             EXPECT_EQ(d, -1.5);
         }},
        {"an int 3 at factor 1.5 gives 4, single precision", 1.5,
         [](CView const& v) {
             // 3 * 1.5 = 4.5 becomes 4, and 4 / 1.5 = 2.67 becomes 2: integer round trips can lose
             // a unit.
             int i = 3;
             v.LogicalToDevice(i);
             EXPECT_EQ(i, 4);
             v.DeviceToLogical(i);
             EXPECT_EQ(i, 2);
             // -4.5 becomes -4; rounding down would give -5.
             int negative = -3;
             v.LogicalToDevice(negative);
             EXPECT_EQ(negative, -4) << "toward zero";
         }},
        {"integer points and rectangles truncate each coordinate", 1.5,
         [](CView const& v) {
             CPointL p(-3, 5);
             v.LogicalToDevice(p);
             EXPECT_EQ(p, CPointL(-4, 7));
             v.DeviceToLogical(p);
             EXPECT_EQ(p, CPointL(-2, 4));
             // The products 1.5, -1.5, 4.5 and 7.5 lose their fractions; dividing 1, -1, 4 and 7
             // by 1.5 then gives 0.67, -0.67, 2.67 and 4.67, so the first two end at 0.
             CRectL r(1, -1, 3, 5);
             v.LogicalToDevice(r);
             EXPECT_EQ(r, CRectL(1, -1, 4, 7));
             v.DeviceToLogical(r);
             EXPECT_EQ(r, CRectL(0, 0, 2, 4));
         }},
        {"float and double forms", 2,
         [](CView const& v) {
             CPointF pf(0.25f, -1.5f);
             v.LogicalToDevice(pf);
             EXPECT_EQ(pf, CPointF(0.5f, -3.0f));
             CRectF rf(0.5f, 1, 2, 3);
             v.LogicalToDevice(rf);
             EXPECT_EQ(rf, CRectF(1, 2, 4, 6));
             v.DeviceToLogical(rf);
             EXPECT_EQ(rf, CRectF(0.5f, 1, 2, 3));
             CPointD pd(3, 1);
             v.DeviceToLogical(pd);
             EXPECT_EQ(pd, CPointD(1.5, 0.5));
         }},
        {"at a factor of 1 or below rectangles stay, points divide", 0.5,
         [](CView const& v) {
             CRectL r(2, 2, 4, 4);
             v.DeviceToLogical(r);
             EXPECT_EQ(r, CRectL(2, 2, 4, 4));
             CRectD rd(2, 2, 4, 4);
             v.DeviceToLogical(rd);
             EXPECT_EQ(rd, CRectD(2, 2, 4, 4));
             // The point does divide, and so grows: 2 / 0.5 = 4 and 3 / 0.5 = 6.
             CPointL p(2, 3);
             v.DeviceToLogical(p);
             EXPECT_EQ(p, CPointL(4, 6));
         }},
        {"at factor 0 nothing divides", 0,
         [](CView const& v) {
             double d = 3;
             v.DeviceToLogical(d);
             EXPECT_EQ(d, 3);
             int i = 3;
             v.DeviceToLogical(i);
             EXPECT_EQ(i, 3);
             CPointD p(1, 2);
             v.DeviceToLogical(p);
             EXPECT_EQ(p, CPointD(1, 2));
             // Multiplying has no such guard, so the 3 left untouched above becomes 0.
             v.LogicalToDevice(i);
             EXPECT_EQ(i, 0);
         }},
        {"products beyond the range stop at its ends", 4,
         [](CView const& v) {
             // Four thousand million is beyond an int, whose largest value is 2,147,483,647.
             int i = 1'000'000'000;
             v.LogicalToDevice(i);
             EXPECT_EQ(i, INT_MAX);
             CRectL r(-1'000'000'000, 0, 1'000'000'000, 1);
             v.LogicalToDevice(r);
             EXPECT_EQ(r, CRectL(INT_MIN, 0, INT_MAX, 4));
         }},
        {"a factor that is not a number gives 0, not undefined values", nan,
         [](CView const& v) {
             // Converting a NaN to an int is undefined in C++, so the result has to be settled
             // before the cast.
             int i = 7;
             v.LogicalToDevice(i);
             EXPECT_EQ(i, 0);
             CPointL p(1, 2);
             v.LogicalToDevice(p);
             EXPECT_EQ(p, CPointL(0, 0));
         }},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        ScaledRoot root(row.factor);
        auto* const pane = new CPane(root, CRectL(0, 0, 10, 10), 0, 0, CObjID());
        // A NaN never equals itself, so the last row needs its own test.
        EXPECT_TRUE(pane->GetBackingScaleFactor() == row.factor || std::isnan(row.factor));
        row.check(*pane);
    }
    CView outside;
    EXPECT_EQ(outside.GetBackingScaleFactor(), 1.0);
    int i = 3;
    outside.LogicalToDevice(i);
    EXPECT_EQ(i, 3);
    double d = 2.75;
    outside.DeviceToLogical(d);
    EXPECT_EQ(d, 2.75);
}

// A change of backing scale reaches the view's ScaleFactorChanged and its
// children's notification; the outermost of nested changes invalidates the
// content once it ends.
class ScalePane : public CPane {
public:
    // The nested pane is optional and only borrowed; it has to be alive whenever this one's scale
    // changes.
    ScalePane(CView& parent, Log& log, std::string name, ScalePane* nested = nullptr)
        : CPane(parent, CRectL(0, 0, 20, 20), 0, 0, CObjID()), mLog(log), mName(std::move(name)), mNested(nested)
    {
    }
    void ScaleFactorChanged(double from, double to) override
    {
        // The factors are cut to whole numbers for the log, so 1.5 would read as 1.
        mLog.push_back(mName + " scale " + std::to_string(int(from)) + " to " + std::to_string(int(to)));
        // Starts a second change while this pane's own is still running, which makes it the inner
        // of two nested changes.
        if (mNested)
            mNested->BackingScaleFactorChanged(from, to);
    }
    void BackingScaleFactorChanged() override
    {
        mLog.push_back(mName + " notified");
        // The base must still run, or the notification would end at this pane.
        CPane::BackingScaleFactorChanged();
    }
    // Overriding the form without arguments hides the inherited one with two, so it is declared
    // again; it logs nothing, as the hooks it leads to do.
    void BackingScaleFactorChanged(double from, double to) override { CPane::BackingScaleFactorChanged(from, to); }
    using CPane::InvalidateContent;
    void InvalidateContent() override
    {
        mLog.push_back(mName + " invalidate content");
        CPane::InvalidateContent();
    }

private:
    Log& mLog;
    std::string mName;
    ScalePane* mNested;
};

TEST(CViewUnits, ABackingScaleChangeReachesTheTreeAndInvalidatesOnce)
{
    // Declared before the root, so the log is destroyed after it and the panes' references stay
    // valid.
    Log log;
    test::Root root;
    // A sibling of the changing pane, not a child, so its line in the log can come only from the
    // nested call.
    auto* const other = new ScalePane(root, log, "other");
    auto* const pane = new ScalePane(root, log, "pane", other);
    new ScalePane(*pane, log, "child");
    pane->BackingScaleFactorChanged(1, 2);
    // The nested change runs whole inside the pane's hook, ahead of the child's notification.
    // "other" logs no invalidation, since its change was not the outermost; the pane's comes last,
    // once.
    EXPECT_EQ(log, (Log {"pane scale 1 to 2", "other scale 1 to 2", "child notified", "pane invalidate content"}));
}

} // namespace
} // namespace Dravon
