// A view's rectangles, how they stay consistent, and how they follow a
// resize of the parent by the binding flags.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "support/WindowRoot.h"
#include "views/CPane.h"
#include "views/ViewFixtures.h"

namespace Dravon {
namespace {

using test::FrameOf;
using test::Root;
using test::WindowRoot;

CRectL View(CView const& view)
{
    CRectL rect;
    view.GetView(rect);
    return rect;
}

CRectL Bounds(CView const& view)
{
    CRectL rect;
    view.GetBounds(rect);
    return rect;
}

CRectL Limit(CView const& view)
{
    CRectL rect;
    view.GetLimit(rect);
    return rect;
}

// Every binding of a child (frame 20..50 across, 30..60 down) in a parent
// whose bounds (0, 0, 100, 100) change by (-4, -6, +10, +14): the parent is
// pinned on every side, so its bounds follow its frame.
//
//   across: E becomes -4..110, centre 53 (was 50); each half grew by 7
//   down:   E becomes -6..114, centre 54 (was 50); each half grew by 10
TEST(CViewGeometry, EveryBindingFollowsTheParentsChange)
{
    struct Axis {
        unsigned int binding;
        int low, high; // the new frame's edges along the axis
    };
    struct Row {
        char const* name;
        Axis across, down;
    } const rows[] = {
        {"fixed", {0, 20, 50}, {0, 30, 60}},
        {"near edge", {kBind_Left, 16, 46}, {kBind_Top, 24, 54}},
        {"both edges: the near one", {kBind_Left | kBind_Right, 16, 46}, {kBind_Top | kBind_Bottom, 24, 54}},
        {"far edge", {kBind_Right, 30, 60}, {kBind_Bottom, 44, 74}},
        {"sizeable", {kBind_XSizeable, 16, 60}, {kBind_YSizeable, 24, 74}},
        {"sizeable, near edge", {kBind_XSizeable | kBind_Left, 16, 50}, {kBind_YSizeable | kBind_Top, 24, 60}},
        {"sizeable, both edges",
         {kBind_XSizeable | kBind_Left | kBind_Right, 16, 50},
         {kBind_YSizeable | kBind_Top | kBind_Bottom, 24, 60}},
        {"sizeable, far edge", {kBind_XSizeable | kBind_Right, 20, 60}, {kBind_YSizeable | kBind_Bottom, 30, 74}},
        {"centred", {kBind_XCenter, 38, 68}, {kBind_YCenter, 39, 69}},
        {"centred, near edge at the centre", {kBind_XCenter | kBind_Left, 23, 53}, {kBind_YCenter | kBind_Top, 24, 54}},
        {"centred, far edge at the centre", {kBind_XCenter | kBind_Right, 53, 83},
         {kBind_YCenter | kBind_Bottom, 54, 84}},
        {"centred and sizeable: both halves' growth", {kBind_XCenter | kBind_XSizeable, 31, 75},
         {kBind_YCenter | kBind_YSizeable, 29, 79}},
        {"centred and sizeable, near half", {kBind_XCenter | kBind_XSizeable | kBind_Left, 16, 53},
         {kBind_YCenter | kBind_YSizeable | kBind_Top, 14, 54}},
        {"centred and sizeable, far half", {kBind_XCenter | kBind_XSizeable | kBind_Right, 53, 90},
         {kBind_YCenter | kBind_YSizeable | kBind_Bottom, 54, 94}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Root root(CRectL(0, 0, 400, 400));
        auto* const parent = new CPane(root, CRectL(50, 50, 150, 150), 0, kBind_NoPin, CObjID());
        auto* const child = new CPane(*parent, CRectL(0, 0, 30, 30), 0, row.across.binding | row.down.binding, CObjID());
        // Placed after attaching, so that centring's first placement does
        // not count.
        child->SetEnclosureView(CRectL(20, 30, 50, 60));
        ASSERT_EQ(FrameOf(*child), CRectL(20, 30, 50, 60));
        parent->ChangeEnclosureView(CRectL(-4, -6, 10, 14));
        ASSERT_EQ(Bounds(*parent), CRectL(-4, -6, 110, 114));
        EXPECT_EQ(FrameOf(*child), CRectL(row.across.low, row.down.low, row.across.high, row.down.high));
        // The frame's size is the view's, whatever moved.
        EXPECT_EQ(View(*child).Width(), row.across.high - row.across.low);
        EXPECT_EQ(View(*child).Height(), row.down.high - row.down.low);
    }
}

// A pane attached with centring is centred at once: in 0..101 an 11 wide
// frame spans 45..56.
TEST(CViewGeometry, CentringAnOddWidth)
{
    Root root(CRectL(0, 0, 101, 60));
    auto* const pane = new CPane(root, CRectL(0, 0, 11, 10), 0, kBind_XCenter | kBind_YCenter, CObjID());
    EXPECT_EQ(FrameOf(*pane), CRectL(45, 25, 56, 35));
}

// How the view rectangle follows a change of the frame by the pin flags:
// the edge that is not pinned keeps its local coordinate; with both, both
// move.
TEST(CViewGeometry, PinsDecideWhichEdgeKeepsItsCoordinate)
{
    struct Row {
        char const* name;
        unsigned int binding;
        CRectL view;
    } const rows[] = {
        {"none: the top left stays", 0, CRectL(0, 0, 44, 50)},
        {"pinned left and top", kBind_PinTopLeft, CRectL(0, 0, 44, 50)},
        {"pinned right and bottom", kBind_PinBottomRight, CRectL(-14, -20, 30, 30)},
        {"pinned everywhere", kBind_NoPin, CRectL(-4, -6, 40, 44)},
        {"pinned right, top", kBind_PinTopRight, CRectL(-14, 0, 30, 50)},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Root root(CRectL(0, 0, 400, 400));
        auto* const pane = new CPane(root, CRectL(100, 100, 130, 130), 0, row.binding, CObjID());
        pane->ChangeEnclosureView(CRectL(-4, -6, 10, 14));
        EXPECT_EQ(View(*pane), row.view);
        EXPECT_EQ(FrameOf(*pane), CRectL(96, 94, 140, 144));
        EXPECT_EQ(Bounds(*pane), row.view) << "a view that does not scroll has its view as bounds";
    }
}

// With port coordinates a view's local coordinates are its port's.
TEST(CViewGeometry, PortCoordinatesPlaceTheViewAtItsPortPosition)
{
    Root root(CRectL(5, 5, 405, 405));
    auto* const group = new CPane(root, CRectL(10, 20, 210, 220), 0, 0, CObjID());
    auto* const pane = new CPane(*group, CRectL(3, 4, 33, 44), 0, kBind_PortCoordinates, CObjID());
    EXPECT_EQ(View(*pane), CRectL(18, 29, 48, 69));
    EXPECT_EQ(pane->LocalToPortOffset(), CPointL(0, 0));
    EXPECT_EQ(pane->LocalToEnclosureOffset(), CPointL(-15, -25));
}

// Bounds and limit after CalcBounds: equal to the view in an axis that does
// not scroll; else the limit is the content, or, when the content is
// narrower than the view, as wide as the view and placed by the limit flags
// (centred without); and the view moves back inside the limit, or the
// content with the limit when scrolling moves the bounds.
TEST(CViewGeometry, BoundsAndLimitStayConsistentWithTheView)
{
    struct Row {
        char const* name;
        unsigned int options;
        unsigned int binding;
        int contentWidth;
        CRectL view, limit, bounds;
    } const rows[] = {
        {"no scrolling", 0, 0, 300, {0, 0, 50, 40}, {0, 0, 50, 40}, {0, 0, 50, 40}},
        {"wide content", 0, kBind_XScrollable, 300, {0, 0, 50, 40}, {0, 0, 300, 40}, {0, 0, 300, 40}},
        {"narrow content, centred", 0, kBind_XScrollable, 21, {-14, 0, 36, 40}, {-14, 0, 36, 40}, {0, 0, 21, 40}},
        {"narrow content, from its left", 0, kBind_XScrollable | kBind_LimitLeft, 21, {0, 0, 50, 40},
         {0, 0, 50, 40}, {0, 0, 21, 40}},
        {"narrow content, to its right", 0, kBind_XScrollable | kBind_LimitRight, 21, {-29, 0, 21, 40},
         {-29, 0, 21, 40}, {0, 0, 21, 40}},
        {"narrow content, the bounds move", CView::kView_BigCoordinates, kBind_XScrollable | kBind_LimitRight, 21,
         {0, 0, 50, 40}, {0, 0, 50, 40}, {29, 0, 50, 40}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Root root(CRectL(0, 0, 400, 400));
        auto* const pane =
            new CPane(root, CRectL(10, 10, 60, 50), row.options, row.binding, row.contentWidth, 40, CObjID());
        EXPECT_EQ(View(*pane), row.view);
        EXPECT_EQ(Limit(*pane), row.limit);
        EXPECT_EQ(Bounds(*pane), row.bounds);
    }
}

// New content bounds place the view so that the anchor lies at the
// fractions of its size; SetBounds keeps the scroll position in both ways
// of scrolling, and the children follow the change of the bounds.
TEST(CViewGeometry, NewContentBoundsPlaceTheViewOverThem)
{
    Root root(CRectL(0, 0, 400, 400));
    auto* const pane = new CPane(root, CRectL(0, 0, 100, 80), 0, kBind_Scrollable, 400, 300, CObjID());
    auto* const follower = new CPane(*pane, CRectL(10, 10, 20, 20), 0, kBind_Right | kBind_Bottom, CObjID());
    pane->SetViewBounds(CRectL(0, 0, 500, 400), CPointL(200, 150), 0.5, 0.25, [](double v) { return v + 0.75; },
                        false);
    // 0.5 x 100 + 0.75 and 0.25 x 80 + 0.75 truncate to 50 and 20.
    EXPECT_EQ(View(*pane), CRectL(150, 130, 250, 210));
    EXPECT_EQ(Bounds(*pane), CRectL(0, 0, 500, 400));
    EXPECT_EQ(FrameOf(*follower), CRectL(110, 110, 120, 120)) << "moved by the bounds' far edges";

    pane->SetBounds(CRectL(-20, -10, 300, 300), false);
    EXPECT_EQ(View(*pane), CRectL(150, 130, 250, 210)) << "the same place when scrolling moves the view";

    auto* const big = new CPane(root, CRectL(0, 0, 100, 80), CView::kView_BigCoordinates, kBind_Scrollable, 400, 300,
                                CObjID());
    big->SetViewBounds(CRectL(0, 0, 400, 300), CPointL(60, 40), 0, 0, nullptr, false);
    EXPECT_EQ(View(*big), CRectL(0, 0, 100, 80)) << "the view stays; the bounds move under it";
    EXPECT_EQ(Bounds(*big), CRectL(-60, -40, 340, 260));
    big->SetBounds(CRectL(10, 10, 410, 310), false);
    EXPECT_EQ(View(*big), CRectL(0, 0, 100, 80));
    EXPECT_EQ(Bounds(*big), CRectL(-60, -40, 340, 260)) << "the same scroll position, 60 and 40 into the content";
}

// The queries of the base: the interior is the bounds, sizes have no
// limits.
TEST(CViewGeometry, InteriorAndSizes)
{
    Root root(CRectL(0, 0, 400, 400));
    auto* const pane = new CPane(root, CRectL(7, 8, 57, 48), 0, 0, CObjID());
    EXPECT_EQ(pane->Interior(3), CRectL(0, 0, 50, 40));
    EXPECT_EQ(pane->InteriorRight(0), 50);
    EXPECT_EQ(pane->InteriorBottom(0), 40);
    EXPECT_EQ(pane->GetMinSize(), CPointL(0, 0));
    EXPECT_EQ(pane->GetDefaultSize(), CPointL(0, 0));
    EXPECT_EQ(pane->GetMaxSize(), CPointL(INT_MAX, INT_MAX));
    CRectL enclosure;
    pane->GetEnclosureBounds(enclosure);
    EXPECT_EQ(enclosure, CRectL(0, 0, 400, 400));
}

// Resizing invalidates the old and the new place; to the same size,
// nothing at all.
class CViewGeometryWindowTest : public test::UITest {};

TEST_F(CViewGeometryWindowTest, ResizingInvalidatesTheOldAndNewPlaceOnly)
{
    WindowRoot root(200, 100);
    auto* const pane = new CPane(root, CRectL(10, 10, 40, 30), 0, 0, CObjID());
    root.ValidateContext(CRegion(CRectL(0, 0, 200, 100)));
    pane->SetViewSize(30, 20);
    CRegion invalid;
    root.GetContextInvalid(invalid);
    EXPECT_TRUE(invalid.IsEmpty());
    pane->SetViewSize(50, 10);
    root.GetContextInvalid(invalid);
    CRegion expected(CRectL(10, 10, 40, 30));
    CRegion::UnionF(expected, CRegion(CRectL(10, 10, 60, 20)), expected);
    EXPECT_TRUE(invalid.Equals(expected));
}

// Binding and offsets far out stop at the ends of the coordinate range.
TEST(CViewGeometry, FarOutPositionsStopAtTheEndsOfTheRange)
{
    Root root(CRectL(0, 0, 400, 400));
    auto* const parent = new CPane(root, CRectL(0, 0, 100, 100), 0, kBind_NoPin, CObjID());
    auto* const right = new CPane(*parent, CRectL(0, 0, 10, 10), 0, kBind_Right | kBind_Bottom, CObjID());
    right->SetEnclosureView(CRectL(INT_MAX - 20, INT_MAX - 20, INT_MAX - 10, INT_MAX - 10));
    auto* const centred = new CPane(*parent, CRectL(0, 0, 10, 10), 0, kBind_XCenter | kBind_XSizeable, CObjID());
    parent->ChangeEnclosureView(CRectL(0, 0, INT_MAX / 2, INT_MAX / 2));
    EXPECT_EQ(right->GetLocation(), CPointL(INT_MAX, INT_MAX));
    CRectL const frame = FrameOf(*centred);
    EXPECT_LE(frame.left, frame.right);
    parent->ChangeEnclosureView(CRectL(INT_MIN, 0, 0, 0));
    EXPECT_EQ(parent->GetLocation().x, INT_MIN);
}

} // namespace
} // namespace Dravon
