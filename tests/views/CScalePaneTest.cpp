// Scale panes: the bounds as the base size times the effective scale, the
// fit scale and the scale queries, setting the scale about an anchor,
// fitting into the view, and the conversions between local, base and
// normal coordinates.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/NumericUtilities.h"
#include "graphics/CRegion.h"
#include "layout/CExpressView.h"
#include "support/WindowRoot.h"
#include "views/CScalePane.h"
#include "views/ViewFixtures.h"

namespace Dravon {
namespace {

using test::Root;

// Any comparison with NaN is false, so a test for a value above 0 turns it down without a case of
// its own.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Infinity is above 0, yet the last row of the first table expects it to be refused too: a
// resolution has to be finite as well as positive.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The constructor takes the options before the binding, the reverse of the order here, and gets an
// empty ID. Both resolutions default to 72, so that they cancel out and the effective scale is the
// plain scale. The callers leave the pane with its parent and do not delete it.
CScalePane* MakePane(CView& parent, CRectL const& frame, int width, int height, CPointD const& scale,
                     CPointD const& baseResolution = CPointD(72, 72),
                     CPointD const& localResolution = CPointD(72, 72), unsigned int binding = CView::kBind_Scrollable,
                     unsigned int options = 0)
{
    return new CScalePane(parent, frame, options, binding, width, height, CObjID(), scale, baseResolution,
                          localResolution);
}

// GetBounds hands its result back through a reference; returning it by value lets a test compare
// it within one expectation.
CRectL BoundsOf(CView const& view)
{
    CRectL bounds;
    view.GetBounds(bounds);
    return bounds;
}

TEST(CScalePane, TheBoundsAreTheBaseSizeTimesTheEffectiveScale)
{
    // The effective scale is, on each axis, the scale times the local resolution over the base
    // resolution. In the third row that is 1 * 144 / 72 = 2 across and 1 * 36 / 72 = 0.5 down, so
    // 100 x 50 becomes 200 x 25. In the fourth, 33.3 rounds down to 33 and 16.65 up to 17. In the
    // last, the refused values leave the scale at 1 and both resolutions at 72.
    struct Row {
        char const* name;
        CPointD scale, baseResolution, localResolution;
        CPointD effective;
        CRectL bounds;
    } const rows[] = {
        {"scale 2", {2, 2}, {72, 72}, {72, 72}, {2, 2}, {0, 0, 200, 100}},
        {"base at 144", {1, 1}, {144, 144}, {72, 72}, {0.5, 0.5}, {0, 0, 50, 25}},
        {"local units per axis", {1, 1}, {72, 72}, {144, 36}, {2, 0.5}, {0, 0, 200, 25}},
        {"sizes rounded to the nearest", {0.333, 0.333}, {72, 72}, {72, 72}, {0.333, 0.333}, {0, 0, 33, 17}},
        {"values not above 0 are not taken", {-1, 0}, {kNaN, 0}, {-72, kInfinity}, {1, 1}, {0, 0, 100, 50}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Root root;
        CScalePane* const pane =
            MakePane(root, CRectL(0, 0, 50, 40), 100, 50, row.scale, row.baseResolution, row.localResolution);
        // The base rectangle stays 100 x 50 in each row: neither scale nor resolution touches it,
        // and the bounds are what changes.
        EXPECT_EQ(pane->GetBaseRect(), CRectL(0, 0, 100, 50));
        EXPECT_EQ(pane->GetEffectiveScale(), row.effective);
        EXPECT_EQ(BoundsOf(*pane), row.bounds);
    }

    // A change of the base resolution across halves the effective scale
    // there.
    Root root;
    CScalePane* const pane = MakePane(root, CRectL(0, 0, 50, 40), 100, 50, CPointD(2, 2));
    // The 0 is refused for its own axis alone, so 144 is taken across while 72 stays down. The
    // effective scale becomes 2 * 72 / 144 = 1 across and stays 2 down, which gives bounds of 100
    // x 100.
    CPointD const resolution(144, 0);
    // The arguments are the base rectangle, scale, base resolution, local resolution and anchor,
    // then the place in the view for the anchor and the rounding. A null pointer leaves that value
    // as it is.
    pane->SetScale(nullptr, nullptr, &resolution, nullptr, nullptr, 0.5, 0.5, IdentityF);
    EXPECT_EQ(pane->GetBaseResolution(), CPointD(144, 72));
    EXPECT_EQ(pane->GetEffectiveScale(), CPointD(1, 2));
    EXPECT_EQ(BoundsOf(*pane), CRectL(0, 0, 100, 100));
}

// On the axis a pane does not scroll, its content is its view at scale 1;
// it takes nothing there and never fits its view.
TEST(CScalePane, AnAxisThatDoesNotScrollFollowsTheView)
{
    Root root;
    // With scrolling across alone, the height of 50 and the scale of 2 down are dropped: the base
    // height is the view's 40 at scale 1. Across, 100 * 2 gives the width of 200.
    CScalePane* const pane = MakePane(root, CRectL(0, 0, 60, 40), 100, 50, CPointD(2, 2), CPointD(72, 72),
                                      CPointD(72, 72), CView::kBind_XScrollable);
    EXPECT_EQ(pane->GetBaseRect(), CRectL(0, 0, 100, 40));
    EXPECT_EQ(pane->GetScale(), CPointD(2, 1));
    EXPECT_EQ(BoundsOf(*pane), CRectL(0, 0, 200, 40));

    CPointD const scale(3, 3);
    CRectL const base(0, 0, 80, 80);
    // Both axes are asked for, and what is meant for the vertical one is ignored without refusing
    // the rest: across, 80 * 3 = 240, while down stays at 40 and scale 1.
    pane->SetScale(&base, &scale, nullptr, nullptr, nullptr, 0.5, 0.5, IdentityF);
    EXPECT_EQ(pane->GetScale(), CPointD(3, 1));
    EXPECT_EQ(pane->GetBaseRect(), CRectL(0, 0, 80, 40));
    EXPECT_EQ(BoundsOf(*pane), CRectL(0, 0, 240, 40));

    // The base height goes along with the view to 70, but the width on the scrolling axis keeps
    // the 80 set before.
    pane->SetViewSize(60, 70);
    EXPECT_EQ(pane->GetBaseRect(), CRectL(0, 0, 80, 70));

    pane->FitInViewOn();
    EXPECT_FALSE(pane->IsFitInView());
    EXPECT_EQ(pane->GetScale(), CPointD(3, 1)) << "no fitting on one axis";
}

TEST(CScalePane, TheFitScaleLetsTheWiderSideDecide)
{
    // The cushion comes off both ends of each side: 210 - 2 * 5 = 200 and 110 - 2 * 5 = 100. The
    // content's width at full view height, t, is then compared with the width left. For wide
    // content t = 400 * 100 / 100 = 400 exceeds 100, so the width decides: 100 / 400 = 0.25. For
    // tall content t = 100 * 100 / 400 = 25 fits into 200, so the height decides: 100 / 400 =
    // 0.25.
    struct Row {
        char const* name;
        CRectL view, content;
        CPointD baseResolution, localResolution;
        int cushion;
        double scale;
    } const rows[] = {
        // W = 200, H = 100, the width at full height t = 200: W is not below t.
        {"the height decides at a tie", {0, 0, 210, 110}, {0, 0, 400, 200}, {72, 72}, {72, 72}, 5, 0.5},
        {"tall content", {0, 0, 200, 100}, {0, 0, 100, 400}, {72, 72}, {72, 72}, 0, 0.25},
        {"wide content", {0, 0, 100, 100}, {0, 0, 400, 100}, {72, 72}, {72, 72}, 0, 0.25},
        // At 144 across the content is half as wide: it fits by its height.
        {"resolutions per axis", {0, 0, 100, 100}, {0, 0, 100, 100}, {144, 72}, {72, 72}, 0, 1.0},
        {"content smaller than the view", {10, 10, 90, 50}, {0, 0, 20, 10}, {72, 72}, {72, 72}, 0, 4.0},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // CalcFitScale is static and works from its arguments alone, so no pane or root is needed.
        EXPECT_DOUBLE_EQ(
            CScalePane::CalcFitScale(row.view, row.content, row.baseResolution, row.localResolution, row.cushion),
            row.scale);
    }
}

TEST(CScalePane, TheScaleQueriesFallBackToOne)
{
    // Each query answers which scale would make a side as long as the given units. The side is
    // first taken at its base resolution: in the last row 100 at 144 counts as 50 and 50 at 36 as
    // 100, so 50 units give 50 / 50 = 1 across and 50 / 100 = 0.5 down. Units of 0 or less, and a
    // side of length 0, which could not be divided by, give 1. The least and greatest scale are
    // picked from the two axis results after that fallback.
    struct Row {
        char const* name;
        int width, height;
        CPointD baseResolution;
        int units;
        double x, y, min, max;
    } const rows[] = {
        {"no units", 100, 50, {72, 72}, 0, 1, 1, 1, 1},
        {"negative units", 100, 50, {72, 72}, -3, 1, 1, 1, 1},
        {"half the width", 100, 50, {72, 72}, 50, 0.5, 1, 0.5, 1},
        {"an empty axis counts as 1", 100, 0, {72, 72}, 50, 0.5, 1, 0.5, 1},
        {"enlarging", 100, 50, {72, 72}, 400, 4, 8, 4, 8},
        {"the base resolution counts", 100, 50, {144, 36}, 50, 1, 0.5, 0.5, 1},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Root root;
        CScalePane* const pane =
            MakePane(root, CRectL(0, 0, 50, 40), row.width, row.height, CPointD(1, 1), row.baseResolution);
        EXPECT_DOUBLE_EQ(pane->XScaleOf(row.units), row.x);
        EXPECT_DOUBLE_EQ(pane->YScaleOf(row.units), row.y);
        EXPECT_DOUBLE_EQ(pane->MinScaleOf(row.units), row.min);
        EXPECT_DOUBLE_EQ(pane->MaxScaleOf(row.units), row.max);
    }
}

// A pane that counts its hooks.
class CountingScalePane : public CScalePane {
public:
    CountingScalePane(CView& parent, int width, int height)
        : CScalePane(parent, CRectL(0, 0, 100, 100), 0, kBind_Scrollable, width, height, CObjID())
    {
    }

    // This does not call on to the base class; the count is all the tests need from it.
    void PostSetScale() override { ++postSetScale; }
    void SetViewBounds(CRectL const& bounds, CPointL const& anchor, double fx, double fy, double (*snap)(double),
                       bool invalidate) override
    {
        ++setViewBounds;
        // The call has to go on to the base class, or the pane would keep its old bounds and
        // position and no longer behave like a real one.
        CScalePane::SetViewBounds(bounds, anchor, fx, fy, snap, invalidate);
    }

    // Both counts start at 0 once the pane is made: a virtual call made while the base class is
    // being constructed goes to the base version and not to the overrides here.
    int postSetScale = 0;
    int setViewBounds = 0;
};

TEST(CScalePane, SettingTheSameScaleOnlyCallsTheHook)
{
    Root root;
    auto* const pane = new CountingScalePane(root, 400, 400);
    // The position is neither 0 nor the furthest one, 400 - 100 = 300, so a needless setting of
    // the bounds that moved the content would show in the check below.
    pane->ScrollTo(CPointL(30, 40), false, false);
    CRectL const base(0, 0, 400, 400);
    // The three calls below are three ways of changing nothing: no values at all, the values the
    // pane already has, and values that are refused. Each must reach PostSetScale once, and none
    // may reach SetViewBounds.
    CPointD const same(1, 1), resolution(72, 72), unusable(-2, kNaN);
    pane->SetScale(nullptr, nullptr, nullptr, nullptr, nullptr, 0.5, 0.5, IdentityF);
    pane->SetScale(&base, &same, &resolution, &resolution, nullptr, 0.5, 0.5, IdentityF);
    pane->SetScale(nullptr, &unusable, &unusable, &unusable, nullptr, 0.5, 0.5, IdentityF);
    EXPECT_EQ(pane->postSetScale, 3);
    EXPECT_EQ(pane->setViewBounds, 0);
    EXPECT_EQ(pane->GetScrollPosition(), CPointL(30, 40));

    // A scale that differs goes through both hooks, once each; this shows that the 0 above is not
    // just a count that does not work.
    CPointD const twice(2, 2);
    pane->SetScale(nullptr, &twice, nullptr, nullptr, nullptr, 0.5, 0.5, IdentityF);
    EXPECT_EQ(pane->postSetScale, 4);
    EXPECT_EQ(pane->setViewBounds, 1);
}

// A 100 x 100 view over 400 x 400 base units at scale 1, scrolled to
// (100, 100), goes to scale 2: 800 x 800 local units.
TEST(CScalePane, ANewScaleKeepsTheAnchorInPlace)
{
    // The new position is the anchor in local units less the fraction of the view's size: with the
    // right edge, 399 * 2 - 1 * 100 = 698. It is then held between 0 and 800 - 100 = 700, so the
    // last row goes from 798 - 50 = 748 to 700 across and from -50 to 0 down. Without an anchor
    // the fractions are ignored, which is why the first row passes the odd values 0.9 and 0.1.
    struct Row {
        char const* name;
        bool anchored;
        CPointD anchor;
        double fx, fy;
        CPointL position;
    } const rows[] = {
        // Base (150, 150) under the view's centre stays there: local
        // (300, 300) at the centre.
        {"the view's centre", false, {}, 0.9, 0.1, {250, 250}},
        {"the base origin at the top left", true, {0, 0}, 0, 0, {0, 0}},
        // (399, 10) truncated lands at (798, 20): at the right edge, the top.
        {"truncated, at the top right", true, {399.7, 10.2}, 1, 0, {698, 20}},
        // Clamped to (399, 0): as far right as the view goes, at the top.
        {"clamped into the content", true, {1000, -50}, 0.5, 0.5, {700, 0}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Root root;
        CScalePane* const pane = MakePane(root, CRectL(0, 0, 100, 100), 400, 400, CPointD(1, 1));
        // The starting position matters to the first row alone, where the view's centre is the
        // anchor; the other rows name their own point of the content.
        pane->ScrollTo(CPointL(100, 100), false, false);
        CPointD const scale(2, 2);
        pane->SetScale(nullptr, &scale, nullptr, nullptr, row.anchored ? &row.anchor : nullptr, row.fx, row.fy,
                       IdentityF);
        EXPECT_EQ(BoundsOf(*pane), CRectL(0, 0, 800, 800));
        EXPECT_EQ(pane->GetScrollPosition(), row.position);
    }
}

// A new base rectangle is taken on each axis that scrolls, with the scale
// kept: the bounds follow its size.
TEST(CScalePane, ANewBaseRectangleResizesTheBounds)
{
    Root root;
    CScalePane* const pane = MakePane(root, CRectL(0, 0, 100, 100), 400, 400, CPointD(0.5, 0.25));
    // The rectangle is 400 x 200 but does not start at the origin. The bounds take its size and
    // not its place: 400 * 0.5 = 200 and 200 * 0.25 = 50, starting at (0, 0).
    CRectL const base(-100, 20, 300, 220);
    pane->SetScale(&base, nullptr, nullptr, nullptr, nullptr, 0.5, 0.5, IdentityF);
    EXPECT_EQ(pane->GetBaseRect(), base);
    EXPECT_EQ(BoundsOf(*pane), CRectL(0, 0, 200, 50));
}

class CScalePaneLayoutTest : public test::UITest {
protected:
    // The parameters are put into the layout text as they are, so they must be a list separated by
    // commas with none at the end. The result is null when the layout gives no pane or one of
    // another class, so the tests assert on it before using it.
    CScalePane* Build(std::string const& parameters)
    {
        std::string const text = "CScalePane(view_id: 'Test/Scale', view_binding: kBind_Scrollable, " + parameters
            + ");";
        return dynamic_cast<CScalePane*>(MakeLyxaPane(text.c_str(), root, nullptr));
    }

    test::WindowRoot root {500, 400};
};

TEST_F(CScalePaneLayoutTest, TheLayoutGivesSizeScaleAndResolutions)
{
    // The value for one axis wins over the one for both, even when it is written first: scale_x
    // gives 2 and scale fills in 3 down. In the same way resolution sets the base and the local
    // resolution to 144, and local_resolution_y replaces the last of these by 36.
    CScalePane* const pane = Build("width: 60, height: 40, view_bounds_width: 100, view_bounds_height: 50,"
                                   " scale_x: 2, scale: 3, resolution: 144, local_resolution_y: 36");
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->ID(), CObjID("Test/Scale"));
    EXPECT_EQ(pane->GetScale(), CPointD(2, 3));
    EXPECT_EQ(pane->GetBaseResolution(), CPointD(144, 144));
    EXPECT_EQ(pane->GetLocalResolution(), CPointD(144, 36));
    // The height is 50 * 3 * 36 / 144 = 37.5, which rounds up to 38.
    EXPECT_EQ(BoundsOf(*pane), CRectL(0, 0, 200, 38));
    EXPECT_FALSE(pane->IsFitInView());
}

// A negative content size from the layout is no content on that axis, in the
// base rectangle as in the bounds, fitted or not. It used to give bounds of
// (0, 0, -400, -300).
TEST_F(CScalePaneLayoutTest, ANegativeContentSizeIsNoSize)
{
    // The least int has no positive counterpart, so taking the absolute value would not help; the
    // width has to become 0 before it is scaled. An axis with a proper size is unaffected by the
    // other: 50 * 2 = 100 down in the third row, 100 * 3 = 300 across in the last.
    struct Row {
        char const* name;
        char const* parameters;
        CRectL bounds;
        CRectL base;
    } const rows[] = {
        {"both negative", "view_bounds_width: -400, view_bounds_height: -300", {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"both negative, fitted", "view_bounds_width: -400, view_bounds_height: -300, fit_in_view: true",
         {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"the least width, scaled", "view_bounds_width: -2147483648, view_bounds_height: 50, scale: 2",
         {0, 0, 0, 100}, {0, 0, 0, 50}},
        {"a height of -1", "view_bounds_width: 100, view_bounds_height: -1, scale_x: 3", {0, 0, 300, 0},
         {0, 0, 100, 0}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CScalePane* const pane = Build(std::string("width: 60, height: 40, ") + row.parameters);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(BoundsOf(*pane), row.bounds);
        EXPECT_EQ(pane->GetBaseRect(), row.base);
        // Drawing the window takes the empty pane through display too, not just through the
        // queries above.
        root.Display();
        // The fixture's root serves all rows, so each pane has to go before the next is built with
        // the same ID.
        delete pane;
    }
    // Made in code, the same.
    Root plain;
    // This pane does not pass through the layout, so the negative sizes have to be dealt with by
    // the constructor as well.
    CScalePane* const pane = MakePane(plain, CRectL(0, 0, 50, 40), -100, -50, CPointD(2, 2));
    EXPECT_EQ(BoundsOf(*pane), CRectL(0, 0, 0, 0));
    EXPECT_EQ(pane->GetBaseRect(), CRectL(0, 0, 0, 0));
}

// 400 x 200 base units in a 210 x 110 view with a cushion of 5 fit at 0.5;
// in a 410 x 210 view, at 1.
TEST_F(CScalePaneLayoutTest, AFittedPaneRefitsWhenItsViewChanges)
{
    CScalePane* const pane = Build("width: 210, height: 110, view_bounds_width: 400, view_bounds_height: 200,"
                                   " fit_in_view: true, fit_in_view_cushion: 5");
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->IsFitInView());
    EXPECT_EQ(pane->GetFitInViewCushion(), 5);
    EXPECT_EQ(pane->GetScale(), CPointD(0.5, 0.5));
    EXPECT_EQ(BoundsOf(*pane), CRectL(0, 0, 200, 100));

    // The rectangle holds a change for each edge and not a new frame: the view grows from 210 x
    // 110 to 410 x 210. Less the cushion that is 400 x 200, just the size of the content, so the
    // scale becomes 1 without a call to fit.
    pane->ChangeEnclosureView(CRectL(0, 0, 200, 100));
    EXPECT_EQ(pane->GetScale(), CPointD(1, 1));
    EXPECT_EQ(BoundsOf(*pane), CRectL(0, 0, 400, 200));

    // A fitted pane takes no other scale.
    CPointD const twice(2, 2);
    pane->SetScale(nullptr, &twice, nullptr, nullptr, nullptr, 0.5, 0.5, IdentityF);
    EXPECT_EQ(pane->GetScale(), CPointD(1, 1));

    // Ending the fit takes the scale to go on with, so the bounds become 400 * 2 by 200 * 2 at
    // once.
    pane->FitInViewOff(twice);
    EXPECT_FALSE(pane->IsFitInView());
    EXPECT_EQ(BoundsOf(*pane), CRectL(0, 0, 800, 400));
    // The view shrinks to 310 x 160. A pane still fitted would take another scale here; this one
    // keeps its 2.
    pane->ChangeEnclosureView(CRectL(0, 0, -100, -50));
    EXPECT_EQ(pane->GetScale(), CPointD(2, 2));
}

// Where no fit scale can be worked out, the scale stays as it was.
TEST_F(CScalePaneLayoutTest, AFitThatCannotBeWorkedOutKeepsTheScale)
{
    // A cushion of 60 takes 120 from each side, which leaves 110 - 120 = -10 down. In the other
    // rows the content has no height to divide by. The pane still counts as fitted, so it can fit
    // once its sizes allow it.
    struct Row {
        char const* name;
        char const* parameters;
        CRectL bounds;
    } const rows[] = {
        {"no content", "view_bounds_width: 0, view_bounds_height: 0", {0, 0, 0, 0}},
        {"content without height", "view_bounds_width: 400, view_bounds_height: 0", {0, 0, 400, 0}},
        {"a cushion larger than the view", "view_bounds_width: 400, view_bounds_height: 200, fit_in_view_cushion: 60",
         {0, 0, 400, 200}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CScalePane* const pane =
            Build(std::string("width: 210, height: 110, fit_in_view: true, ") + row.parameters);
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(pane->IsFitInView());
        EXPECT_EQ(pane->GetScale(), CPointD(1, 1));
        EXPECT_EQ(BoundsOf(*pane), row.bounds);
        // The view becomes 220 x 120, and the change makes the pane try again. With the cushion of
        // 60 there is now 120 - 120 = 0 left down, which is still no height to fit into.
        pane->ChangeEnclosureView(CRectL(0, 0, 10, 10));
        EXPECT_EQ(pane->GetScale(), CPointD(1, 1));
        delete pane;
    }
}

// One fit into a 100 x 100 view.
TEST(CScalePane, FittingOnceMayKeepContentFromGrowing)
{
    // Content of 50 x 50 would fit at 2. With enlarging ruled out, content reduced on both axes
    // goes back to 1 and no further. At (0.5, 2) it is 25 x 100 and shows whole, so even the
    // unequal scale is kept. Content of 400 x 200 fits by its width, 100 / 400 = 0.25, and the
    // flag makes no difference.
    struct Row {
        char const* name;
        CPointL base;
        CPointD scale;
        bool noEnlarging;
        CPointD fitted;
    } const rows[] = {
        {"shows whole at 1: stays", {50, 50}, {1, 1}, true, {1, 1}},
        {"reduced both ways: back to 1", {50, 50}, {0.5, 0.5}, true, {1, 1}},
        {"reduced one way only, shows whole: stays", {50, 50}, {0.5, 2}, true, {0.5, 2}},
        {"enlarging allowed", {50, 50}, {1, 1}, false, {2, 2}},
        {"large content is reduced", {400, 200}, {1, 1}, true, {0.25, 0.25}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Root root;
        CScalePane* const pane = MakePane(root, CRectL(0, 0, 100, 100), row.base.x, row.base.y, row.scale);
        pane->ScaleToFitInView(row.noEnlarging);
        EXPECT_EQ(pane->GetScale(), row.fitted);
        // The fit happens once: the pane does not become a fitted one that follows later changes
        // of its view.
        EXPECT_FALSE(pane->IsFitInView());
    }
}

// A pane over 300 x 200 base units at scale 0.5 whose bounds move when it
// scrolls: scrolled by 20 across, its bounds are (-20, 0, 130, 100). Local
// x = base x / 2 - 20, normal x = base x / 2.
TEST(CScalePane, ConversionsTakeTheCallersRounding)
{
    Root root;
    CScalePane* const pane = MakePane(root, CRectL(0, 0, 100, 100), 300, 200, CPointD(0.5, 0.5), CPointD(72, 72),
                                      CPointD(72, 72), CView::kBind_Scrollable, CView::kView_BigCoordinates);
    pane->ScrollTo(CPointL(20, 0), false, false);
    // The offset of -20 enters the local results below, so the test stops here if the scroll did
    // not take place.
    ASSERT_EQ(BoundsOf(*pane), CRectL(-20, 0, 130, 100));

    struct Row {
        char const* name;
        // The conversions are overloaded for points, rectangles and regions; the type of this
        // member pointer picks the one for a whole-number point with a rounding.
        void (CScalePane::*convert)(CPointL&, CScalePane::Rounding) const;
        CPointL point;
        CScalePane::Rounding round;
        // The rounding comes last, after the scroll offset. Base x 1 is 0.5 - 20 = -19.5, which
        // truncates to -19; truncating 0.5 first would give -20. Without rounding the store into a
        // whole number truncates as well, so IdentityF gives the same -19, while FloorF gives -20.
        CPointL result;
    } const rows[] = {
        {"to base", &CScalePane::LocalToBase, {-20, 50}, RoundF, {0, 100}},
        {"to local, nearest", &CScalePane::BaseToLocal, {101, 1}, RoundF, {31, 1}},
        {"to local, down", &CScalePane::BaseToLocal, {101, 1}, FloorF, {30, 0}},
        {"to local, up", &CScalePane::BaseToLocal, {101, 1}, CeilF, {31, 1}},
        {"to local, truncated", &CScalePane::BaseToLocal, {1, 1}, TruncF, {-19, 0}},
        {"to local, unrounded", &CScalePane::BaseToLocal, {1, -1}, IdentityF, {-19, 0}},
        {"to local, below 0 down", &CScalePane::BaseToLocal, {1, -1}, FloorF, {-20, -1}},
        {"to normal", &CScalePane::BaseToNormal, {101, 1}, RoundF, {51, 1}},
        {"from normal", &CScalePane::NormalToBase, {51, 1}, RoundF, {102, 2}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CPointL point = row.point;
        (pane->*row.convert)(point, row.round);
        EXPECT_EQ(point, row.result);
    }

    // Each edge is rounded by itself: 1 goes to -19.5 and down to -20 across, 101 to 30.5 and down
    // to 30, and 3 to 1.5 and down to 1.
    CRectL rect(1, 1, 101, 3);
    pane->BaseToLocal(rect, FloorF);
    EXPECT_EQ(rect, CRectL(-20, 0, 30, 1));

    // The floating-point conversions take no rounding and keep the halves, so going there and back
    // gives exactly the starting point.
    CPointD exact(101, 1);
    pane->BaseToLocal(exact);
    EXPECT_EQ(exact, CPointD(30.5, 0.5));
    pane->LocalToBase(exact);
    EXPECT_EQ(exact, CPointD(101, 1));
    CRectD exactRect(0, 0, 3, 5);
    pane->BaseToNormal(exactRect);
    EXPECT_EQ(exactRect, CRectD(0, 0, 1.5, 2.5));

    // Single precision maps between single-precision rectangles.
    CPointF single(16777217.0f, 3.0f);
    pane->NormalToBase(single);
    EXPECT_EQ(single, CPointF(33554432.0f, 6.0f));
    // The pane's whole bounds have to map onto its whole base rectangle, here 300 x 200.
    CRectF singleRect(-20, 0, 130, 100);
    pane->LocalToBase(singleRect);
    EXPECT_EQ(singleRect, CRectF(0, 0, 300, 200));

    CRegion region(CRectL(0, 0, 10, 10));
    pane->BaseToLocal(region, RoundF);
    EXPECT_EQ(region.GetBounds(), CRectL(-20, 0, -15, 5));
}

// With no content across, every value goes to the start of the other side.
TEST(CScalePane, AnEmptySideMapsToTheStart)
{
    Root root;
    // A ratio of the two widths would be 0 / 0 here, so x needs a case of its own. The height is
    // there, and y passes through unchanged at scale 1.
    CScalePane* const pane = MakePane(root, CRectL(0, 0, 100, 100), 0, 200, CPointD(1, 1));
    CPointL point(37, 12);
    pane->LocalToBase(point, RoundF);
    EXPECT_EQ(point, CPointL(0, 12));
    CPointD exact(-5, 12);
    pane->BaseToNormal(exact);
    EXPECT_EQ(exact, CPointD(0, 12));
}

// Content of 100 x 50 base units at scale 2.
TEST(CScalePane, ALocalRectangleIsCoveredWithinTheContent)
{
    // An edge moves out to the next whole base unit, and by a full unit if it already lies on one:
    // 10 is base 5 and goes to 4, 30 is base 15 and goes to 16, and 31 is base 15.5 and goes to 16
    // too. The result is cut to the content, 100 x 50, and scaled back up to give the fitted
    // rectangle, so 4 to 16 becomes 8 to 32.
    struct Row {
        char const* name;
        CRectL local, base, fitted;
    } const rows[] = {
        {"inside", {10, 10, 30, 31}, {4, 4, 16, 16}, {8, 8, 32, 32}},
        {"past the content", {-10, 90, 250, 120}, {0, 44, 100, 50}, {0, 88, 200, 100}},
        {"on a unit's edge", {20, 20, 21, 21}, {9, 9, 11, 11}, {18, 18, 22, 22}},
    };
    Root root;
    CScalePane* const pane = MakePane(root, CRectL(0, 0, 100, 100), 100, 50, CPointD(2, 2));
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CRectL base, fitted;
        pane->LocalFit(row.local, base, fitted);
        EXPECT_EQ(base, row.base);
        EXPECT_EQ(fitted, row.fitted);
    }
}

class CScalePaneDrawingTest : public test::UITest {};

// A pane at (10, 10) over 100 x 50 base units at scale 2: the base
// rectangle (10, 10, 20, 20) is (20, 20, 40, 40) in the pane, one more on
// every side, in the window.
TEST_F(CScalePaneDrawingTest, RedrawingBaseUnitsInvalidatesTheirPlace)
{
    test::WindowRoot root(200, 200);
    CScalePane* const pane = MakePane(root, CRectL(10, 10, 110, 110), 100, 50, CPointD(2, 2));
    // The invalid region is compared exactly below, so what making the pane left to be drawn has
    // to be drawn first.
    root.Display();
    pane->RedrawBase(CRectL(10, 10, 20, 20), false);
    CRegion invalid;
    root.GetContextInvalid(invalid);
    // The region itself must be equal, not just its bounds, which are printed to help when it is
    // not. Across, the edges are 10 + 10 * 2 - 1 = 29 and 10 + 20 * 2 + 1 = 51.
    EXPECT_TRUE(invalid.Equals(CRegion(CRectL(29, 29, 51, 51)))) << testing::PrintToString(invalid.GetBounds());
}

} // namespace
} // namespace Dravon
