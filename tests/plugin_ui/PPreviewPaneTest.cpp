/*
 * Checks the preview pane, its scroller and the static helpers that size the preview's memory and
 * proxy. The pane tests share a fixture that feeds an image to a filter through a test host, then
 * builds window, scroller and pane in that order; the record tests need just a bare filter record.
 * Most tests walk a table of rows, putting the pane into a known state before each row. The pane's
 * statics (proxy step, host proxy, preview off, filter record) outlive a test, so they have to be
 * put back, either by destroying the pane or by hand.
 */
#include <array>
#include <memory>
#include <cmath>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>

#include "PreviewFixtures.h"
#include "core/CObjID.h"
#include "graphics/Cursors.h"
#include "plat/testing/Cursors.h"
#include "plat/testing/Menus.h"
#include "plat/ui/Cursor.h"
#include "plugin_ui/CPreviewPanner.h"
#include "plugin_ui/PDialog.h"
#include "plugin_ui/PPreviewPane.h"
#include "plugin_ui/PPreviewScroller.h"
#include "support/WindowRoot.h"
#include "testhost/FilterHost.h"
#include "views/CView.h"
#include "views/CursorImages.h"
#include "windows/CMouseState.h"
#include "windows/CNonPollingTracker.h"
#include "windows/EventIDs.h"

namespace Project {
namespace {

// A pane of 300 x 200 in a scroller in a window, showing the current
// filter's image (600 x 400 unless a test makes another).
class PPreviewPaneTest : public Dravon::test::UITest {
protected:
    // The filter gets the host's record before any pane exists, because a pane takes its size from
    // the current filter's image. The window must exist before MakePane, which uses it as the
    // parent.
    void SetUp() override
    {
        UITest::SetUp();
        filter.DispatchContinue(&host.Record(), nullptr);
        root = std::make_unique<Dravon::test::WindowRoot>(300, 200);
        root->Activate();
        MakePane(600, 400);
    }
    void TearDown() override
    {
        // A test that fails in the middle of a drag leaves its tracker running. It is aborted
        // while the pane it tracks still exists, so before the window goes.
        if (Dravon::CNonPollingTracker::gNonPollingTracker)
            Dravon::CNonPollingTracker::gNonPollingTracker->Abort();
        // The scroller and pane are raw pointers that the window owns, so no delete follows here.
        root.reset();
        UITest::TearDown();
    }
    // A new pane over an image of the size.
    void MakePane(std::int32_t width, std::int32_t height)
    {
        // Deleting the scroller deletes its pane too, and on the first call the pointer is null,
        // which delete accepts. The old pane's end also resets the proxy statics, so a test that
        // sets them for the new pane must have deleted the old one first.
        delete scroller;
        host.SetImage(kImageModeRGBColor, width, height, 8);
        // The image is published before the pane is made, so that the new pane starts with the new
        // size.
        host.Publish();
        scroller = new PPreviewScroller(*root, Dravon::CRectL(0, 0, 300, 200), kDialog_PreviewScroller);
        pane = new PPreviewPane(*scroller, Dravon::CRectL(0, 0, 300, 200), kDialog_PreviewPane);
    }
    // The default point is the middle of the 300 x 200 view, so zooming about it needs no thought
    // about the edges.
    static Dravon::CMouseClick ClickWith(unsigned int modifiers, Dravon::CPointD where = Dravon::CPointD(150, 100))
    {
        return Dravon::CMouseClick(where, Dravon::CKeyboardMod(modifiers), Dravon::CSystemTime(),
                                   Dravon::kMsg_MouseDown);
    }

    // The host's plug-in entry does nothing: the tests call the filter and the pane directly.
    testhost::FilterHost host {[](short, FilterRecord*, void**, short*) {}};
    test::TestFilter filter;
    std::unique_ptr<Dravon::test::WindowRoot> root;
    PPreviewScroller* scroller = nullptr;
    PPreviewPane* pane = nullptr;
};

TEST_F(PPreviewPaneTest, ShowsTheFiltersImageAtTheImageResolution)
{
    // The base rectangle is in image pixels, while the bounds are scaled by the zoom. At 1 the two
    // agree; at 0.25 below, 600 x 400 gives bounds of 150 x 100.
    EXPECT_EQ(pane->GetBaseRect(), Dravon::CRectL(0, 0, 600, 400));
    EXPECT_DOUBLE_EQ(pane->GetZoom(), 1);
    Dravon::CRectL bounds;
    pane->GetBounds(bounds);
    EXPECT_EQ(bounds, Dravon::CRectL(0, 0, 600, 400));
    EXPECT_DOUBLE_EQ(pane->GetMinZoom(), PPreviewPane::kDefaultMinZoom);
    EXPECT_DOUBLE_EQ(pane->GetMaxZoom(), PPreviewPane::kDefaultMaxZoom);
    EXPECT_EQ(pane->GetPreviewScroller(), scroller);
    EXPECT_EQ(scroller->GetPreviewPane(), pane);
    EXPECT_TRUE(pane->NeedsBackgroundErase());

    // With the host making the proxy at a step of 4 the pane starts at a
    // quarter; the step and the host proxy reset when the pane goes.
    delete scroller;
    // MakePane deletes the scroller again, so a stale pointer here would be deleted twice.
    scroller = nullptr;
    // Set after the old pane has gone, since its destruction would put the step back to 1, and
    // before the new one is made, since the step decides the starting zoom.
    PPreviewPane::sProxyStep = 4;
    PPreviewPane::sHostProxy = true;
    MakePane(600, 400);
    EXPECT_DOUBLE_EQ(pane->GetZoom(), 0.25);
    pane->GetBounds(bounds);
    EXPECT_EQ(bounds, Dravon::CRectL(0, 0, 150, 100));
    delete scroller;
    scroller = nullptr;
    EXPECT_EQ(PPreviewPane::sProxyStep, 1);
    EXPECT_FALSE(PPreviewPane::sHostProxy);
}

TEST_F(PPreviewPaneTest, TheScrollerFindsNoPaneOfAnotherKind)
{
    auto* const other = new PPreviewScroller(*root, Dravon::CRectL(0, 0, 10, 10), Dravon::CObjID());
    // The pane has the preview pane's ID but is a plain CPane, so the lookup has to check the type
    // as well as the ID. Returning it by ID alone would hand out a pointer of the wrong type.
    new Dravon::CPane(*other, Dravon::CRectL(0, 0, 10, 10), 0, 0, kDialog_PreviewPane);
    EXPECT_EQ(other->GetPreviewPane(), nullptr);
}

TEST_F(PPreviewPaneTest, ZoomStepsUpAndDownTheLadderWithinTheLimits)
{
    // Each row gives the starting zoom and the result of one step in each direction. A start that
    // is no step itself, such as 0.07, goes to its neighbours 0.125 and 0.0625 and is not rounded
    // first.
    struct Case {
        double from;
        double up;
        double down;
    } const cases[] = {
        {1, 2, 0.5},
        {0.5, 1, 1.0 / 3},
        {1.0 / 3, 0.5, 0.25},
        {0.07, 0.125, 0.0625},
        // Between steps: the next step each way.
        {1.5, 2, 1},
        {12, 16, 10},
        // At the limits (0.0625 and 16) the zoom stays.
        {16, 16, 12},
        {0.0625, 0.125, 0.0625},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.from);
        pane->SetZoom(c.from, nullptr);
        pane->IncZoom(nullptr);
        EXPECT_DOUBLE_EQ(pane->GetZoom(), c.up);
        // IncZoom has moved the zoom, so the start is set again before the step down.
        pane->SetZoom(c.from, nullptr);
        pane->DecZoom(nullptr);
        EXPECT_DOUBLE_EQ(pane->GetZoom(), c.down);
    }
    // The ladder itself is not clamped: from 12 up is 16, from 0.005 down
    // 0.001, whatever the limits between.
    EXPECT_DOUBLE_EQ(pane->NextIncZoom(12), 16);
    EXPECT_DOUBLE_EQ(pane->NextIncZoom(0.5), 1) << "no 2/3";
    EXPECT_DOUBLE_EQ(pane->NextDecZoom(1), 0.5);
    // SetZoom does clamp, unlike the two Next functions: 100 becomes 16, and 0 becomes 0.0625.
    pane->SetZoom(100, nullptr);
    EXPECT_EQ(pane->GetZoom(), 16);
    pane->SetZoom(0, nullptr);
    EXPECT_EQ(pane->GetZoom(), 0.0625);
}

TEST_F(PPreviewPaneTest, FittingSnapsDownToAStep)
{
    // The fit is the smaller of the width and height ratios, taken down to a step so that the
    // whole image stays visible. For 400 x 100 the ratios are 300 / 400 = 0.75 and 200 / 100 = 2,
    // so 0.75 counts and gives 0.5.
    struct Case {
        Dravon::CPointL image;
        double zoom;
    } const cases[] = {
        // 300 × 200 into 300 × 200: 1.
        {{300, 200}, 1},
        // 0.75 snaps down to 0.5; 0.4 to 1/3; 0.25 is a step.
        {{400, 100}, 0.5},
        {{750, 500}, 1.0 / 3},
        {{1200, 800}, 0.25},
        // 20 is more than 12: 12, never 16.
        {{15, 10}, 12},
        // 0.05 lies under the minimum: kept, then clamped to it.
        {{6000, 4000}, 0.0625},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.zoom);
        MakePane(c.image.x, c.image.y);
        // No row expects 3, so a fit that changed nothing would fail.
        pane->SetZoom(3, nullptr);
        pane->ScaleToFitInView(true);
        EXPECT_DOUBLE_EQ(pane->GetZoom(), c.zoom);
    }
    // The last row left the zoom at 0.0625, so reaching 1 shows a real change.
    pane->SetActualPixels();
    EXPECT_EQ(pane->GetZoom(), 1);
}

TEST_F(PPreviewPaneTest, ClicksZoomOrPanByTheirModifiers)
{
    using Mod = Dravon::CKeyboardMod;
    constexpr double kMin = PPreviewPane::kDefaultMinZoom, kMax = PPreviewPane::kDefaultMaxZoom;
    // `pans` tells whether the click should start a hand drag. Option wins over command when both
    // are down. Control matters at a limit: without it a click that cannot zoom does nothing, with
    // it the click pans instead.
    struct Row {
        char const* name;
        unsigned int modifiers;
        double from;
        double to;
        bool pans;
    } const rows[] = {
        {"plain", 0, 1, 1, true},
        {"command zooms in", Mod::kCommand, 1, 2, false},
        {"option zooms out", Mod::kOption, 1, 0.5, false},
        {"command and option: out", Mod::kCommand | Mod::kOption, 1, 0.5, false},
        {"option at the minimum stays", Mod::kOption, kMin, kMin, false},
        {"command at the maximum stays", Mod::kCommand, kMax, kMax, false},
        {"control and option zoom out", Mod::kControl | Mod::kOption, 1, 0.5, false},
        {"control and command zoom in", Mod::kControl | Mod::kCommand, 1, 2, false},
        {"control and option at the minimum pan", Mod::kControl | Mod::kOption, kMin, kMin, true},
        {"control and command at the maximum pan", Mod::kControl | Mod::kCommand, kMax, kMax, true},
        {"control alone pans", Mod::kControl, 1, 1, true},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        pane->SetZoom(row.from, nullptr);
        pane->Click(ClickWith(row.modifiers));
        EXPECT_DOUBLE_EQ(pane->GetZoom(), row.to);
        // A pan leaves a tracker running after Click returns, while a zoom is finished at once.
        // The tracker's type and the pane's own tracking state must therefore agree with the row.
        auto const tracker = Dravon::CNonPollingTracker::gNonPollingTracker;
        EXPECT_EQ(dynamic_cast<CPreviewPanner*>(tracker.get()) != nullptr, row.pans);
        EXPECT_EQ(pane->IsTracking(), row.pans);
        if (tracker) {
            // Both low bits are compared together, since a test for nonzero would pass with one
            // direction alone.
            EXPECT_EQ(tracker->Flags() & 3u, 3u) << "the hand pans both ways";
            // The drag has to end here, or the next row would find this row's tracker and the pane
            // still tracking.
            tracker->Abort();
        }
        // However the drag ends, the preview is filtered again.
        EXPECT_FALSE(pane->IsTracking());
    }

    // A click the hook takes, or on a pane that is not interactive, does
    // nothing.
    int hooked = 0;
    pane->mHookContext = &hooked;
    // Returning true tells the pane that the click is used up, so the command click below must
    // leave the zoom at 1 although it would otherwise give 2.
    pane->mClickHook = [](void* context, Dravon::CMouseClick const&, int) {
        ++*static_cast<int*>(context);
        return true;
    };
    pane->SetZoom(1, nullptr);
    pane->Click(ClickWith(Mod::kCommand));
    EXPECT_EQ(hooked, 1);
    // The hook is removed so that the next clicks are stopped by mInteractive and not by the hook.
    pane->mClickHook = nullptr;
    pane->mInteractive = false;
    pane->Click(ClickWith(Mod::kCommand));
    // The plain click would start a pan and the command click a zoom, so the two checks below
    // cover both outcomes.
    pane->Click(ClickWith(0));
    EXPECT_DOUBLE_EQ(pane->GetZoom(), 1);
    EXPECT_EQ(Dravon::CNonPollingTracker::gNonPollingTracker, nullptr);
}

TEST_F(PPreviewPaneTest, AZoomClickKeepsTheClickedPointInPlace)
{
    // The view now covers (100, 100) to (400, 300), which puts its middle at (250, 200), exactly
    // where the click falls.
    pane->ScrollTo(Dravon::CPointL(100, 100), false, false);
    // Local (250, 200) is image (250, 200); at 2 it lies at (500, 400),
    // still under the click.
    Dravon::CPointD at(250, 200);
    pane->Click(ClickWith(Dravon::CKeyboardMod::kCommand, at));
    ASSERT_DOUBLE_EQ(pane->GetZoom(), 2);
    Dravon::CPointD base = at;
    Dravon::CRectL view;
    pane->GetView(view);
    // The middle of the 300 x 200 view after the zoom. If the point stayed in place, the view
    // starts at (350, 300) and its middle is (500, 400), which is (250, 200) in the image.
    Dravon::CPointD const shownAt(view.left + 150, view.top + 100);
    pane->LocalToBase(base);
    Dravon::CPointD centre = shownAt;
    pane->LocalToBase(centre);
    // A tolerance of one image pixel leaves room for rounding the scroll position.
    EXPECT_NEAR(centre.x, 250, 1.0);
    EXPECT_NEAR(centre.y, 200, 1.0);
}

TEST_F(PPreviewPaneTest, TheCursorShowsWhatAClickWouldDo)
{
    using Mod = Dravon::CKeyboardMod;
    constexpr double kMin = PPreviewPane::kDefaultMinZoom, kMax = PPreviewPane::kDefaultMaxZoom;
    // Each row holds a function instead of a cursor, so that the cursor is fetched inside the
    // loop, while `images` is alive.
    struct Row {
        char const* name;
        unsigned int modifiers;
        double zoom;
        Dravon::CCursor* (*cursor)();
    } const rows[] = {
        {"plain", 0, 1, Dravon::HandCursor},
        {"control alone", Mod::kControl, 1, Dravon::HandCursor},
        {"command", Mod::kCommand, 1, Dravon::PlusMagCursor},
        {"command at the maximum", Mod::kCommand, kMax, Dravon::BlankMagCursor},
        {"control and command", Mod::kControl | Mod::kCommand, 1, Dravon::PlusMagCursor},
        {"control and command at the maximum", Mod::kControl | Mod::kCommand, kMax, Dravon::BlankMagCursor},
        {"option", Mod::kOption, 1, Dravon::MinusMagCursor},
        {"option and command", Mod::kOption | Mod::kCommand, 1, Dravon::MinusMagCursor},
        {"option at the minimum", Mod::kOption, kMin, Dravon::BlankMagCursor},
    };
    Dravon::test::CursorImages const images;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        pane->SetZoom(row.zoom, nullptr);
        // Clears the cursor left by the row before, so a SetCursor that did nothing cannot pass on
        // the earlier result.
        plat::testing::ResetCursors();
        pane->SetCursor(Dravon::CMouseState(Dravon::CPointD(10, 10), Mod(row.modifiers), Dravon::CSystemTime()));
        EXPECT_EQ(plat::testing::CurrentCursor(), Dravon::test::CursorImages::Of(row.cursor()));
    }
    Dravon::CMouseState const state(Dravon::CPointD(10, 10), Mod(Mod::kControl), Dravon::CSystemTime());
    pane->SetContextualCursor(state);
    EXPECT_EQ(plat::testing::CurrentCursor(), Dravon::test::CursorImages::Of(Dravon::ContextualCursor()));

    // Not interactive: the arrow, and no contextual cursor.
    pane->mInteractive = false;
    // After a reset the current cursor is null, so a null result below means that
    // SetContextualCursor set nothing.
    plat::testing::ResetCursors();
    pane->SetContextualCursor(state);
    EXPECT_EQ(plat::testing::CurrentCursor(), nullptr);
    pane->SetCursor(state);
    EXPECT_EQ(plat::testing::CurrentCursor(), plat::ui::Cursor::arrowCursor());
    ASSERT_NE(pane->GetDialCursor(), nullptr) << "the dial is packed";
}

TEST_F(PPreviewPaneTest, OptionAndTheWheelStepTheZoom)
{
    using Mod = Dravon::CKeyboardMod;
    // With option held, a positive delta steps down and a negative one up. The page scroll rows
    // show a delta of 3 moving the zoom by one step, from 1 to 0.5, and not by three.
    struct Row {
        unsigned int modifiers;
        int delta;
        double to;
    } const rows[] = {
        {Mod::kOption, 1, 0.5},
        {Mod::kOption, -1, 2},
        {Mod::kOption, 0, 1},
        {Mod::kOption | Mod::kPageScroll, 3, 0.5},
        {Mod::kOption | Mod::kPageScroll, -3, 2},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.delta);
        pane->SetZoom(1, nullptr);
        Dravon::CMouseState const state(Dravon::CPointD(10, 10), Mod(row.modifiers), Dravon::CSystemTime());
        // The wheel counts as handled even at a delta of 0, where the zoom stays.
        EXPECT_TRUE(pane->HandleMouseWheel(state, Dravon::kWheelAxis_Vertical, row.delta));
        EXPECT_DOUBLE_EQ(pane->GetZoom(), row.to);
    }
    // Without option the wheel scrolls.
    pane->SetZoom(1, nullptr);
    // Starts from the top, so a position above 0 can come from the wheel alone. At a zoom of 1 the
    // image is 400 high in a view of 200, which leaves room to scroll.
    pane->ScrollTo(Dravon::CPointL(0, 0), false, false);
    Dravon::CMouseState const plain(Dravon::CPointD(10, 10), Mod(), Dravon::CSystemTime());
    EXPECT_TRUE(pane->HandleMouseWheel(plain, Dravon::kWheelAxis_Vertical, 2));
    EXPECT_DOUBLE_EQ(pane->GetZoom(), 1);
    EXPECT_GT(pane->GetScrollPosition().y, 0);
}

TEST_F(PPreviewPaneTest, ABackingScaleChangeKeepsTheImagesSizeOnTheScreen)
{
    // Counts the calls of the scale hook through the context pointer. The hook has to stay silent
    // when the factor does not change.
    int told = 0;
    pane->mHookContext = &told;
    pane->mScaleChangedHook = [](void* context) { ++*static_cast<int*>(context); };
    pane->SetZoom(0.5, nullptr);
    pane->BackingScaleFactorChanged(1, 1);
    EXPECT_DOUBLE_EQ(pane->GetZoom(), 0.5);
    EXPECT_EQ(told, 0);
    // The old factor comes first and the new one second. The zoom is multiplied by new / old, here
    // 0.5 * 2 / 1 = 1, so the image covers the same area of a screen with twice the pixels.
    pane->BackingScaleFactorChanged(1, 2);
    EXPECT_DOUBLE_EQ(pane->GetZoom(), 1);
    EXPECT_EQ(told, 1);
    // A new zoom needs other pixels from the filter, so the change must also leave a filter run
    // pending.
    EXPECT_TRUE(pane->IsRefilterPending());
    // 1/3 at a factor of 2 back to 1 is 1/6: the nearest step, 0.125.
    pane->SetZoom(1.0 / 3, nullptr);
    pane->BackingScaleFactorChanged(2, 1);
    EXPECT_DOUBLE_EQ(pane->GetZoom(), 0.125);
}

TEST_F(PPreviewPaneTest, CentringShowsTheFilterRectangleInTheMiddle)
{
    // The rectangles are top, left, bottom, right, while the positions are x, y. In the first row
    // the middle is x = (200 + 500) / 2 = 350 and y = 200; less half the view, 150 and 100, that
    // gives (200, 100). In the second the same sum gives (-100, -50), which is held at (0, 0).
    struct Row {
        char const* name;
        VRect filterRect;
        bool hostProxy;
        Dravon::CPointL position;
        double zoom;
    } const rows[] = {
        {"centred", {100, 200, 300, 500}, false, {200, 100}, 1},
        {"centred as far as the image reaches", {0, 0, 100, 100}, false, {0, 0}, 1},
        {"the view itself: the image fitted", {0, 0, 200, 300}, false, {0, 0}, 0.5},
        {"the host's proxy: left as it is", {100, 200, 300, 500}, true, {0, 0}, 1},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // A new pane for each row, so that no zoom or scroll position carries over from the row
        // before.
        MakePane(600, 400);
        host.SetFilterRect(row.filterRect);
        host.Publish();
        // Set after MakePane, because the old pane's destruction clears it.
        PPreviewPane::sHostProxy = row.hostProxy;
        pane->InitialCenterImage();
        // Cleared before the checks, so that the flag does not reach the next row or another test.
        PPreviewPane::sHostProxy = false;
        EXPECT_EQ(pane->GetScrollPosition(), row.position);
        EXPECT_DOUBLE_EQ(pane->GetZoom(), row.zoom);
    }
}

TEST_F(PPreviewPaneTest, AScrollRedrawsAllOnlyWhereTheScrolledBitsCannotStay)
{
    // `redraws` is the result of PostScroll: true asks for the whole view to be drawn again, false
    // lets the moved bits stay. Either magnification or transparency is enough to force the
    // redraw.
    struct Row {
        char const* name;
        double zoom;
        std::int16_t transparency;
        bool redraws;
    } const rows[] = {
        {"at 1", 1, 0, false},
        {"reduced", 0.5, 0, false},
        {"magnified", 2, 0, true},
        {"with transparency", 1, 1, true},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        pane->SetZoom(row.zoom, nullptr);
        // Written straight into the record after the pane was made, so PostScroll has to look at
        // the record's present value.
        host.Record().inTransparencyMask = row.transparency;
        EXPECT_EQ(pane->PostScroll(10, 0), row.redraws);
    }
    host.Record().inTransparencyMask = 0;
}

TEST_F(PPreviewPaneTest, AContextualClickPopsTheDialogsZoomMenu)
{
    // Without a dialog (or its menu) nothing pops up; the hook comes first.
    pane->ClickContextual(ClickWith(Dravon::CKeyboardMod::kControl));
    EXPECT_TRUE(plat::testing::Menus::opened().empty());
    int hooked = 0;
    pane->mHookContext = &hooked;
    // Returning false leaves the click to the pane. The count shows that the hook is called even
    // where no menu can open.
    pane->mClickHook = [](void* context, Dravon::CMouseClick const&, int) {
        ++*static_cast<int*>(context);
        return false;
    };
    pane->ClickContextual(ClickWith(Dravon::CKeyboardMod::kControl));
    EXPECT_EQ(hooked, 1);
}

TEST_F(PPreviewPaneTest, NearestValidZoomTakesTheNearerStepAndTheLargerOfTwo)
{
    // Unlike fitting, which goes down, this takes the closer step in either direction. For 0.4 the
    // distances are about 0.067 to 1/3 and 0.1 to 0.5.
    struct Case {
        double zoom;
        double nearest;
    } const cases[] = {
        {1.5, 2},       // as near 1 as 2: the larger
        {0.4, 1.0 / 3}, // nearer 1/3 than 0.5
        {2.4, 2},
        {13, 12},
        {100, 16},      // above the maximum: the maximum
        {0.01, 0.0625}, // below the minimum: the minimum
        {0.0625, 0.0625},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.zoom);
        EXPECT_DOUBLE_EQ(pane->GetNearestValidZoom(c.zoom), c.nearest);
    }
}

TEST_F(PPreviewPaneTest, ZoomStateMagnifiesAboveOneAndSamplesBelow)
{
    // The state is a pair of magnification and sampling step, of which at least one is 1. Above 1
    // the fraction is dropped, so 1.5 magnifies by 1. Below 1 the step is the rounded inverse: 0.4
    // gives 2.5 and so 3. The zoom limits play no part, as 0.001 gives a step of 1000.
    struct Case {
        double zoom;
        zoom_tag state;
    } const cases[] = {
        {16, {16, 1}}, {2, {2, 1}}, {1.5, {1, 1}}, {1, {1, 1}}, {0.5, {1, 2}},
        {1.0 / 3, {1, 3}}, {0.4, {1, 3}}, {0.0625, {1, 16}}, {0.001, {1, 1000}},
        // No number and no size sample every pixel.
        {0, {1, 1}}, {std::nan(""), {1, 1}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.zoom);
        pane->SetupZoomState(c.zoom);
        EXPECT_EQ(pane->GetZoomState().magnification, c.state.magnification);
        EXPECT_EQ(pane->GetZoomState().step, c.state.step);
    }
}

// The host proxy's step: the least N at which the filter rectangle reduced
// by N fits the limits times the backing scale factor.
TEST_F(PPreviewPaneTest, ProxyStepFitsTheLimits)
{
    // Rectangles are top, left, bottom, right. In "a third" a step of 2 leaves 300 x 200, too
    // large for 240 x 160; 3 leaves 200 x 134, as 400 / 3 is rounded up. In the row with an
    // offset, 5 / 4 and 7 / 4 go down to 1 and 1, while 101 / 4 and 203 / 4 go up to 26 and 51, a
    // width of exactly 50.
    struct Case {
        char const* name;
        Rect filter;
        float scale;
        int maxWidth;
        int maxHeight;
        short result;
        std::int16_t step;
        Rect proxy;
    } const cases[] = {
        {"fits at once", {0, 0, 400, 600}, 1, 600, 400, kNoErr, 1, {0, 0, 400, 600}},
        {"a third", {0, 0, 400, 600}, 1, 240, 160, kNoErr, 3, {0, 0, 134, 200}},
        {"top and left down, bottom and right up", {5, 7, 101, 203}, 1, 50, 50, kNoErr, 4, {1, 1, 26, 51}},
        {"twice the pixels at scale 2", {0, 0, 400, 600}, 2, 240, 160, kNoErr, 2, {0, 0, 200, 300}},
        // 40,000 x 2 needs 32 bits: in 16 it would wrap below the image.
        {"limits of 40,000 at scale 2", {0, 0, 32000, 32000}, 2, 40000, 40000, kNoErr, 1, {0, 0, 32000, 32000}},
            {"a limit of a pixel: the longer side", {0, 0, 3, 9}, 0.5f, 2, 2, kNoErr, 9, {0, 0, 1, 1}},
        {"a limit that comes to no pixel", {0, 0, 3, 9}, 0.1f, 1, 1, kParamErr, 1, {}},
        {"no width", {0, 0, 400, 600}, 1, 0, 100, kParamErr, 1, {}},
        {"a negative height", {0, 0, 400, 600}, 1, 100, -1, kParamErr, 1, {}},
        {"no scale", {0, 0, 400, 600}, 0, 100, 100, kParamErr, 1, {}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The statics are set back for each row, since a row that succeeds leaves the host proxy
        // on and may leave a larger step.
        PPreviewPane::sHostProxy = false;
        PPreviewPane::sProxyStep = 1;
        Rect proxy {};
        int rate = 0;
        EXPECT_EQ(_CalcProxyRect(&c.filter, &proxy, &rate, c.scale, c.maxWidth, c.maxHeight), c.result);
        EXPECT_EQ(PPreviewPane::sHostProxy, c.result == kNoErr);
        EXPECT_EQ(PPreviewPane::sProxyStep, c.step);
        // After an error just the result and the statics are checked, not the rectangle or the
        // rate.
        if (c.result == kNoErr) {
            // The rate is the step as a 16.16 fixed-point number, so a step of 3 is 196,608.
            EXPECT_EQ(rate, c.step << 16);
            EXPECT_EQ(std::tie(proxy.top, proxy.left, proxy.bottom, proxy.right),
                      std::tie(c.proxy.top, c.proxy.left, c.proxy.bottom, c.proxy.right));
        }
    }
    // The pane going puts the step and the host proxy back.
    delete scroller;
    scroller = nullptr;
    EXPECT_FALSE(PPreviewPane::sHostProxy);
    EXPECT_EQ(PPreviewPane::sProxyStep, 1);
}

// These two do no work and return 0. The Prepare test needs them for being non-null, as a missing
// procedure turns the preview off.
short NoAdvance() { return 0; }
short NoDisplay(QZPixelMap const*, VRect const*, std::int32_t, std::int32_t, void*) { return 0; }

class PreviewRecordTest : public testing::Test {
protected:
    PreviewRecordTest() { PPreviewPane::SetPreviewStuff(&record); }
    // Clears the static pointer while the record still exists, so that no later test reads a
    // record that has gone.
    ~PreviewRecordTest() override { PPreviewPane::SetPreviewStuff(nullptr); }

    FilterRecord record {};
};

TEST_F(PreviewRecordTest, ImagePlanesByModeElseByLayers)
{
    // Mode 15 shows the upper bound: 8 layer planes are more than the 7 planes, so 7 is the
    // answer. With mode 0 the layer planes are -1, below 1, so the 2 planes count.
    struct Case {
        std::int16_t mode;
        std::int16_t layerPlanes;
        std::int16_t planes;
        int image;
    } const cases[] = {
        {1, 0, 7, 1},  {3, 0, 7, 3},  {4, 0, 7, 4},  {5, 0, 7, 3},  {6, 0, 7, 3},  {9, 0, 7, 3},
        {10, 0, 7, 1}, {11, 0, 7, 3}, {12, 0, 7, 3}, {13, 0, 7, 4}, {16, 0, 7, 3}, {17, 0, 7, 1},
        // Bit (mode - 1) clear in 0x19F3D: the layer planes when 1 to the
        // planes, else the planes.
        {2, 2, 7, 2}, {7, 5, 7, 5}, {8, 7, 7, 7}, {14, 0, 7, 7}, {15, 8, 7, 7}, {18, 3, 7, 3}, {0, -1, 2, 2},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.mode);
        record.imageMode = c.mode;
        record.inLayerPlanes = c.layerPlanes;
        record.planes = c.planes;
        EXPECT_EQ(PPreviewPane::GetImagePlanes(), c.image);
    }
}

TEST_F(PreviewRecordTest, DisplayModes)
{
    // Modes 10 to 14, 16 and 17 are shown as another mode. Mode 15 lies among them but passes
    // through unchanged, so the mapping cannot be a plain range.
    std::pair<int, int> const modes[] = {{10, 1}, {11, 3}, {12, 9}, {13, 4}, {14, 7}, {16, 3}, {17, 1},
                                         // The others as they are.
                                         {1, 1}, {3, 3}, {9, 9}, {15, 15}, {0, 0}, {18, 18}};
    for (auto const& [mode, shown] : modes)
        EXPECT_EQ(PPreviewPane::DisplayMode(mode), shown) << mode;
}

// The Prepare step asks for the preview's memory: two 1014 x 1014 proxies a
// plane (and a mask of each kind a layered image has) and 100,000 bytes.
TEST_F(PreviewRecordTest, PrepareAsksForThePreviewsMemory)
{
    constexpr std::int64_t kPlane = 1014 * 1014;
    // `added` is the growth of bufferSpace. A plane is 1,028,196 bytes, so flat RGB adds 2 *
    // 1,028,196 * 3 + 100,000 = 6,269,176. Its mask counts of 1 add nothing because it has no
    // layer planes. The layered row adds two planes for transparency, and two planes and 16 bytes
    // for each of its 2 + 1 layer masks.
    struct Case {
        char const* name;
        std::int32_t bufferSpace;
        std::int32_t maxSpace;
        std::int16_t layerPlanes;
        std::array<std::int16_t, 3> masks; // transparency, layer, inverted
        bool floating;
        bool procedures;
        short result;
        std::int64_t added;
        bool previewOff;
    } const cases[] = {
        {"flat RGB", 1000, 1 << 30, 0, {1, 1, 1}, false, true, 0, 2 * kPlane * 3 + 100000, false},
        {"layered", 1000, 1 << 30, 3, {1, 2, 1}, false, true, 0,
         2 * kPlane * 3 + 2 * kPlane + 3 * (2 * kPlane + 16) + 100000, false},
        {"floating layers keep no masks", 1000, 1 << 30, 3, {1, 2, 1}, true, true, 0, 2 * kPlane * 3 + 100000, false},
        {"without procedures the preview is off", 0, 1 << 30, 0, {}, false, false, 0, 2 * kPlane * 3 + 100000, true},
        {"asked for more than the maximum", 2000, 1000, 0, {}, false, true, kMemFullErr, 0, false},
        // Read as unsigned, and summed without wrapping.
        {"near the top of 32 bits", std::int32_t(0xFFFF0000u), -1, 0, {}, false, true, 0,
         0xFFFFFFFFll - 0xFFFF0000ll, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning in place clears the fields of the row before but keeps the record's address,
        // which the pane's static pointer holds.
        record = FilterRecord {};
        record.imageMode = kImageModeRGBColor;
        record.planes = 3;
        record.bufferSpace = c.bufferSpace;
        record.maxSpace = c.maxSpace;
        record.inLayerPlanes = c.layerPlanes;
        record.inTransparencyMask = c.masks[0];
        record.inLayerMasks = c.masks[1];
        record.inInvertedLayerMasks = c.masks[2];
        record.isFloating = c.floating;
        record.advanceState = c.procedures ? NoAdvance : nullptr;
        record.displayPixels = c.procedures ? NoDisplay : nullptr;
        // The row without procedures turns this on, so it is cleared for each row.
        PPreviewPane::sPreviewOff = false;
        short result = 0;
        PPreviewPane::DoPreviewPrepare(&record, result);
        EXPECT_EQ(PPreviewPane::sFilterRecord, &record);
        EXPECT_EQ(result, c.result);
        // Each value goes through 32 unsigned bits before it is widened, or the last row would
        // count as negative. There the request stops at the maximum: 4,294,967,295 - 4,294,901,760
        // = 65,535 bytes added.
        EXPECT_EQ(std::int64_t(std::uint32_t(record.bufferSpace)) - std::int64_t(std::uint32_t(c.bufferSpace)),
                  c.added);
        EXPECT_EQ(PPreviewPane::sPreviewOff, c.previewOff);
    }
    PPreviewPane::sPreviewOff = false;
}

} // namespace
} // namespace Project
