// Zoom panes: the ladder and its limits, zooming to rectangles and fitting,
// print size, the preview space, clicks, cursors, the wheel and the space
// bar's pairing with system buttons.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CSystemButton.h"
#include "core/CKeyboardMod.h"
#include "core/CProcess.h"
#include "core/NumericUtilities.h"
#include "graphics/CFont.h"
#include "graphics/CRegion.h"
#include "graphics/Cursors.h"
#include "layout/CExpressView.h"
#include "plat/testing/Cursors.h"
#include "support/WindowRoot.h"
#include "views/CZoomPane.h"
#include "views/CursorImages.h"
#include "views/HostLayer.h"
#include "views/ViewFixtures.h"
#include "windows/CMouseState.h"
#include "windows/CNonPollingTracker.h"
#include "windows/EventIDs.h"

namespace Dravon {
namespace {

using test::Log;
using test::Root;

// The ladder test compares whole vectors with exact equality, so these must be the same doubles as
// the pane's own rungs below 1; a rounded 0.667 would fail there.
constexpr double kThird = 1.0 / 3.0;
constexpr double kTwoThirds = 2.0 / 3.0;

// A root that is active, as a window in front makes it, so that its panes
// take the wheel; it may take the focus.
class ActiveRoot : public Root {
public:
    ActiveRoot() : Root(CRectL(0, 0, 300, 300), kView_Target) { Activate(); }
};

// A zoom pane of a 100 x 100 view over base units at 72 per inch, which
// logs its zoom changes and what its clicks turn into.
class TestZoomPane : public CZoomPane {
public:
    // The view is fixed at 100 x 100, so a test picks only the content's size. The limits given
    // here are requests: the pane narrows them further by the content, as
    // TheLimitsFollowTheContent shows.
    TestZoomPane(CView& parent, int width, int height, double zoom = 1.0, double minZoom = 0.0625,
                 double maxZoom = 16.0, CPointD const& resolution = CPointD(72, 72), unsigned int options = 0)
        : CZoomPane(parent, CRectL(0, 0, 100, 100), options, kBind_Scrollable, width, height, CObjID("Test/Zoom"),
                    resolution, zoom, minZoom, maxZoom)
    {
    }

    void ZoomChanged() override { ++zoomChanges; }
    // Stops here without calling the base class, so a plain click leaves nothing but its log
    // entry.
    void DefaultClick(CMouseClick const& click) override { log.push_back("default"); }
    // Logs first, so the entry is there whether or not the click is passed on. Passing on is off
    // unless a test asks for it, because the base class then really starts to pan and changes the
    // cursor.
    void PanClick(CMouseClick const& click) override
    {
        log.push_back("pan");
        if (passPan)
            CZoomPane::PanClick(click);
    }
    // Passes on by default, so that a click really changes the zoom. Tests that only want to know
    // how a click was classified turn passZoom off.
    void ZoomClick(CMouseClick const& click, bool zoomOut) override
    {
        log.push_back(zoomOut ? "zoom out" : "zoom in");
        if (passZoom)
            CZoomPane::ZoomClick(click, zoomOut);
    }

    // Counts only what happens after construction: while the base constructor runs, virtual calls
    // do not reach this class, so clamping the starting zoom is not counted.
    int zoomChanges = 0;
    bool passPan = false;
    bool passZoom = true;
    Log log;
};

// A system button that may take the focus.
class TestSystemButton : public CSystemButton {
public:
    // Lies to the right of the 100 x 100 panes, and kView_Bullseye lets BecomeBullseye succeed.
    // The overrides below give fixed answers, since the tests use the button only as the holder of
    // the focus.
    explicit TestSystemButton(CView& parent)
        : CSystemButton(parent, CRectL(200, 0, 260, 20), CRectL(), kView_Bullseye, 0, CObjID("Test/Button"), CFont(kTextMode_Transparent),
                        kPushButton)
    {
    }
    bool SimulatePress() override { return false; }
    EButtonValue GetValue() const override { return kButtonOff; }
    void SetValue(EButtonValue) override {}
};

// The default position is the centre of the 100 x 100 view of an unscrolled pane.
CMouseState StateWith(unsigned int modifiers, CPointD const& where = CPointD(50, 50))
{
    return CMouseState(where, CKeyboardMod(modifiers), CSystemTime());
}

CMouseClick ClickWith(unsigned int modifiers, CPointD const& where = CPointD(50, 50))
{
    return CMouseClick(where, CKeyboardMod(modifiers), CSystemTime(), kMsg_MouseDown);
}

TEST(CZoomPane, TheLadderStepsUpAndDownToTheLimits)
{
    ActiveRoot root;
    auto* const pane = new TestZoomPane(root, 1000, 1000);
    std::vector<double> up, down;
    // From 1 there are eight rungs up to 16; the ninth step is there to run into the limit. 1000
    // units at 16 make 16000, well within the scroll range, so the limit of 16 is the one that
    // counts.
    for (int i = 0; i < 9; ++i) {
        pane->IncZoom(nullptr);
        up.push_back(pane->GetZoom());
        EXPECT_EQ(pane->GetScale(), CPointD(pane->GetZoom(), pane->GetZoom()));
    }
    EXPECT_EQ(up, (std::vector<double> {2, 3, 4, 6, 8, 10, 12, 16, 16}));
    EXPECT_EQ(pane->zoomChanges, 8) << "the step past the top changes nothing";

    // This reset is itself a zoom change, which is why the count is checked before it.
    pane->SetZoom(1, nullptr);
    // Six rungs lead from 1 down to 0.0625, and the seventh step must stay there.
    for (int i = 0; i < 7; ++i) {
        pane->DecZoom(nullptr);
        down.push_back(pane->GetZoom());
    }
    EXPECT_EQ(down, (std::vector<double> {kTwoThirds, 0.5, kThird, 0.25, 0.125, 0.0625, 0.0625}));
}

TEST(CZoomPane, TheNextRungsRespectTheLimits)
{
    // Each start value is handed directly to the method; the pane's own zoom stays at 1 and plays
    // no part. A start at or past the limit in the direction of the step comes back unchanged: 20
    // stays 20 under a limit of 16, and 0.007 stays 0.007 over a limit of 0.0625.
    struct Row {
        char const* name;
        double minZoom, maxZoom;
        bool up;
        double from, to;
    } const rows[] = {
        {"up between rungs", 0.0625, 16, true, 0.7, 1},
        {"up from a rung", 0.0625, 16, true, 1, 2},
        {"up from 12", 0.0625, 16, true, 12, 16},
        {"up from between 12 and 16", 0.0625, 16, true, 13, 16},
        {"up at the limit", 0.0625, 16, true, 16, 16},
        {"up past the top rung", 0.0625, 100, true, 20, 16},
        {"up past the limit", 0.0625, 16, true, 20, 20},
        {"up below the bottom rung", 0.0001, 16, true, 0.0008, 0.001},
        {"down from a rung", 0.0625, 16, false, 1, kTwoThirds},
        {"down from 16", 0.0625, 16, false, 16, 12},
        {"down between rungs", 0.0001, 16, false, 0.007, 0.005},
        {"down from 0.005", 0.0001, 16, false, 0.005, 0.001},
        {"down from below 0.005", 0.0001, 16, false, 0.003, 0.001},
        {"down at the limit", 0.0625, 16, false, 0.007, 0.007},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // 1500 units each way let the zoom go from 1/1500 to 21.3.
        ActiveRoot root;
        // The content has to be this large for the lowest rungs to be in reach: with 100 units the
        // minimum would be 1/100, and the rows ending at 0.005 and 0.001 could not pass.
        auto* const pane = new TestZoomPane(root, 1500, 1500, 1, row.minZoom, row.maxZoom);
        EXPECT_DOUBLE_EQ(row.up ? pane->NextIncZoom(row.from) : pane->NextDecZoom(row.from), row.to);
    }
}

TEST(CZoomPane, SetZoomClampsAndTellsOfChangesOnly)
{
    ActiveRoot root;
    auto* const pane = new TestZoomPane(root, 1000, 1000);
    pane->SetZoom(100, nullptr);
    EXPECT_EQ(pane->GetZoom(), 16);
    EXPECT_EQ(pane->GetScale(), CPointD(16, 16));
    EXPECT_EQ(pane->zoomChanges, 1);
    // The value is clamped before it is compared with the current zoom: 100 becomes 16 again, so
    // no change is reported.
    pane->SetZoom(100, nullptr);
    // Comparisons with NaN are false, so limits checked by comparison alone could let it through.
    // The pane has to ignore it and keep the zoom it has.
    pane->SetZoom(std::numeric_limits<double>::quiet_NaN(), nullptr);
    EXPECT_EQ(pane->GetZoom(), 16);
    EXPECT_EQ(pane->zoomChanges, 1);
    pane->SetZoom(-3, nullptr);
    EXPECT_EQ(pane->GetZoom(), 0.0625);
    EXPECT_EQ(pane->zoomChanges, 2);
}

// The content never shrinks below one unit nor grows past what the view
// can scroll: 32000 units while the view moves, 2^30 - 1 while the bounds
// do.
TEST(CZoomPane, TheLimitsFollowTheContent)
{
    // The effective minimum is the larger of minZoom and 1 / shorter side, as in 1/50 = 0.02. The
    // effective maximum is the smaller of maxZoom and range / longer side, as in 32000/1000 = 32.
    // With moving bounds the range allows over a million for 1000 units, so the given 100 decides.
    struct Row {
        char const* name;
        CPointL content;
        double zoom, minZoom, maxZoom;
        unsigned int options;
        double effectiveMin, effectiveMax, startZoom;
    } const rows[] = {
        {"one unit of 100", {100, 100}, 1, 0.001, 16, 0, 0.01, 16, 1},
        {"one unit of the shorter side", {1000, 50}, 1, 0.001, 16, 0, 0.02, 16, 1},
        {"32000 across the longer side", {1000, 100}, 1, 0.0625, 100, 0, 0.0625, 32, 1},
        {"moving bounds scroll further", {1000, 100}, 1, 0.0625, 100, CView::kView_BigCoordinates, 0.0625, 100, 1},
        {"no content stays at 1", {0, 0}, 3, 0.0625, 16, 0, 1, 1, 1},
        {"a zoom past the limit is clamped", {1000, 1000}, 50, 0.0625, 16, 0, 0.0625, 16, 16},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        ActiveRoot root;
        auto* const pane = new TestZoomPane(root, row.content.x, row.content.y, row.zoom, row.minZoom, row.maxZoom,
                                            CPointD(72, 72), row.options);
        EXPECT_DOUBLE_EQ(pane->GetMinZoom(), row.effectiveMin);
        EXPECT_DOUBLE_EQ(pane->GetMaxZoom(), row.effectiveMax);
        // The constructor clamps the starting zoom too, and the scale follows it: 50 starts at 16,
        // and 3 without content starts at 1.
        EXPECT_DOUBLE_EQ(pane->GetZoom(), row.startZoom);
        EXPECT_EQ(pane->GetScale(), CPointD(row.startZoom, row.startZoom));
        // Lies below the effective minimum of every row, as 1e6 below lies above every maximum, so
        // SetZoom must land exactly on the limits just read.
        pane->SetZoom(0.00001, nullptr);
        EXPECT_DOUBLE_EQ(pane->GetZoom(), row.effectiveMin);
        pane->SetZoom(1e6, nullptr);
        EXPECT_DOUBLE_EQ(pane->GetZoom(), row.effectiveMax);
    }
}

// 400 x 400 base units in a 100 x 100 view at zoom 1, scrolled to
// (100, 100); the click is at (120, 130).
TEST(CZoomPane, AClickOrADraggedRectangleZooms)
{
    // Scroll positions are the zoomed centre less half the view, 50 units. The click gives 240 -
    // 50 = 190 and 260 - 50 = 210. The 5 x 1 rectangle gives 102 * 16 - 50 = 1582, and the 10 x 10
    // one gives 105 * 10 - 50 = 1000.
    struct Row {
        char const* name;
        CRectL rect;
        double zoom;
        CPointL position;
    } const rows[] = {
        // One rung in about base (120, 130), now (240, 260), at the centre.
        {"4 x 4: a click", {118, 128, 122, 132}, 2, {190, 210}},
        {"no width: a click", {120, 100, 120, 140}, 2, {190, 210}},
        // 5 units across fill the view: 20, limited to 16, about (102, 100).
        {"5 x 1: to the rectangle", {100, 100, 105, 101}, 16, {1582, 1550}},
        {"10 x 10 about its centre", {100, 100, 110, 110}, 10, {1000, 1000}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        ActiveRoot root;
        auto* const pane = new TestZoomPane(root, 400, 400);
        pane->ScrollTo(CPointL(100, 100), false, false);
        // The Command key makes the click cases go one rung in, from 1 to 2. The rectangle is in
        // local units, which equal base units here only because the zoom is still 1.
        pane->DoZoomAfterClick(ClickWith(CKeyboardMod::kCommand, CPointD(120, 130)), row.rect);
        EXPECT_DOUBLE_EQ(pane->GetZoom(), row.zoom);
        EXPECT_EQ(pane->GetScrollPosition(), row.position);
    }
}

TEST(CZoomPane, ZoomingToRectanglesAndFitting)
{
    ActiveRoot root;
    // 400 x 200 fits a 100 x 100 view at 0.25 (the width decides).
    auto* const large = new TestZoomPane(root, 400, 200);
    // The smaller of 100/400 and 100/200, so that both sides fit.
    EXPECT_DOUBLE_EQ(large->GetFitZoom(), 0.25);
    large->FitIfBigger();
    EXPECT_DOUBLE_EQ(large->GetZoom(), 0.25);
    large->SetZoom(2, nullptr);
    large->FitZoom();
    EXPECT_DOUBLE_EQ(large->GetZoom(), 0.25);

    // 50 x 50 would grow to 2: only FitZoom does that.
    auto* const small = new TestZoomPane(root, 50, 50);
    // Fitting would need a zoom of 2, which enlarges, so nothing changes and no change is
    // reported.
    small->FitIfBigger();
    EXPECT_DOUBLE_EQ(small->GetZoom(), 1);
    EXPECT_EQ(small->zoomChanges, 0);
    small->FitZoom();
    EXPECT_DOUBLE_EQ(small->GetZoom(), 2);

    // An empty rectangle does nothing; one that would enlarge only when
    // allowed.
    small->BoundsZoom(CRectL(10, 10, 10, 40), false);
    // The rectangle is in local units at the current zoom of 2, so filling the view with it would
    // take 2 * 100/50 = 4. The true forbids enlarging, and the zoom stays at 2.
    small->BoundsZoom(CRectL(0, 0, 50, 50), true);
    EXPECT_DOUBLE_EQ(small->GetZoom(), 2);
    // Again in local units: 2 * 100/400 = 0.5. Taken as base units the rectangle would give 0.25
    // instead.
    small->BoundsZoom(CRectL(0, 0, 400, 400), true);
    EXPECT_DOUBLE_EQ(small->GetZoom(), 0.5);

    // The one-time fit of the scale pane leaves the zoom at the scale.
    large->SetZoom(1, nullptr);
    // Taken after the SetZoom above, so that only the change made by the fit is counted.
    int const changes = large->zoomChanges;
    large->ScaleToFitInView(true);
    EXPECT_DOUBLE_EQ(large->GetZoom(), 0.25);
    EXPECT_EQ(large->zoomChanges, changes + 1);
}

// 300 x 300 base units at 300 per inch.
TEST(CZoomPane, PrintSizeCountsLocalUnitsAsPoints)
{
    ActiveRoot root;
    auto* const pane = new TestZoomPane(root, 300, 300, 2, 0.001, 16, CPointD(300, 300));
    // Outside print size the resolution does not enter the scale: the zoom of 2 is the whole
    // factor, even at 300 units per inch.
    EXPECT_EQ(pane->GetEffectiveScale(), CPointD(2, 2));
    EXPECT_DOUBLE_EQ(pane->GetMinZoom(), 1.0 / 300.0);
    // Switching also sets the zoom back from 2 to 1. The scale is then 72/300 = 0.24, so the 300
    // units, one inch, become 72 local units.
    pane->SetPrintSize(true);
    EXPECT_TRUE(pane->IsPrintSize());
    EXPECT_DOUBLE_EQ(pane->GetZoom(), 1);
    EXPECT_DOUBLE_EQ(pane->GetEffectiveScale().x, 0.24);
    EXPECT_EQ(pane->GetLocalResolution(), CPointD(72, 72));
    CRectL bounds;
    pane->GetBounds(bounds);
    EXPECT_EQ(bounds, CRectL(0, 0, 72, 72));
    // One base unit is a local unit at 1/72 now, not at 1/300.
    EXPECT_DOUBLE_EQ(pane->GetMinZoom(), 1.0 / 72.0);

    int const changes = pane->zoomChanges;
    // Setting the mode it already has must not report a change, nor reset anything.
    pane->SetPrintSize(true);
    EXPECT_EQ(pane->zoomChanges, changes);

    pane->SetZoom(3, nullptr);
    // Undoes both at once: it leaves print size and sets the zoom from 3 to 1, so one base unit is
    // one local unit again and the local resolution returns to that of the content.
    pane->SetActualPixels();
    EXPECT_FALSE(pane->IsPrintSize());
    EXPECT_DOUBLE_EQ(pane->GetZoom(), 1);
    EXPECT_EQ(pane->GetEffectiveScale(), CPointD(1, 1));
    EXPECT_EQ(pane->GetLocalResolution(), CPointD(300, 300));
}

// Content at different resolutions across and down gets bounds of other
// proportions than its base size: the preview keeps the bounds'
// proportions within the base size.
TEST(CZoomPane, ThePreviewKeepsTheBoundsProportionsWithinTheBase)
{
    // Bounds are base / resolution * 72 * zoom: 300 units at 150 per inch and zoom 10 give 1440. A
    // preview is shrunk only if the bounds exceed the base size, by one factor for both sides: 720
    // x 1440 times 300/1440 is 150 x 300. Without content the limits hold the zoom at 1, and
    // everything is empty.
    struct Row {
        char const* name;
        CPointL content;
        CPointD resolution;
        double zoom;
        CRectL bounds, preview;
    } const rows[] = {
        {"bounds within the base", {300, 300}, {300, 150}, 1, {0, 0, 72, 144}, {0, 0, 72, 144}},
        {"taller than the base", {300, 300}, {300, 150}, 10, {0, 0, 720, 1440}, {0, 0, 150, 300}},
        {"wider than the base", {300, 300}, {150, 300}, 10, {0, 0, 1440, 720}, {0, 0, 300, 150}},
        {"no content", {0, 0}, {300, 300}, 10, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        ActiveRoot root;
        auto* const pane = new TestZoomPane(root, row.content.x, row.content.y, 1, 0.0625, 16, row.resolution);
        // Must come before SetZoom, because switching to print size sets the zoom to 1.
        pane->SetPrintSize(true);
        pane->SetZoom(row.zoom, nullptr);
        CRectL bounds;
        pane->GetBounds(bounds);
        EXPECT_EQ(bounds, row.bounds);
        EXPECT_EQ(pane->GetPreviewBounds(), row.preview);
    }

    // Local units are 4.8 preview units here.
    ActiveRoot root;
    // At zoom 10 the bounds are 1440 x 720 and the preview is 300 x 150, so the factor is 1440/300
    // = 4.8 both ways.
    auto* const pane = new TestZoomPane(root, 300, 300, 1, 0.0625, 16, CPointD(150, 300));
    pane->SetPrintSize(true);
    pane->SetZoom(10, nullptr);
    CPointL point(10, 10);
    pane->PreviewToLocal(point, RoundF);
    EXPECT_EQ(point, CPointL(48, 48));
    pane->LocalToPreview(point, RoundF);
    EXPECT_EQ(point, CPointL(10, 10));
    CPointD exact(48, 96);
    pane->LocalToPreview(exact);
    EXPECT_EQ(exact, CPointD(10, 20));
    CRectL rect(0, 0, 48, 50);
    // The far edges round up, so that the preview rectangle covers the local one: 48/4.8 is 10
    // exactly, and 50/4.8 = 10.4 becomes 11.
    pane->LocalToPreview(rect, CeilF);
    EXPECT_EQ(rect, CRectL(0, 0, 10, 11));
    CRegion region(CRectL(0, 0, 10, 5));
    pane->PreviewToLocal(region, RoundF);
    EXPECT_EQ(region.GetBounds(), CRectL(0, 0, 48, 24));
    CRectL preview, fitted;
    // The part left of 0 is cut off. The far edge at 48 is exactly 10 preview units, yet the
    // result reaches one further, to 11; fitted is that rectangle back in local units, 11 * 4.8 =
    // 52.8 cut to 52.
    pane->PreviewFit(CRectL(-10, 0, 48, 48), preview, fitted);
    EXPECT_EQ(preview, CRectL(0, 0, 11, 11));
    EXPECT_EQ(fitted, CRectL(0, 0, 52, 52));
}

// Clicks by their modifiers; a system button with the focus keeps the space
// bar only while the mouse is not over the pane.
TEST(CZoomPane, ClicksGoByTheirModifiers)
{
    // The order of precedence shows in the combined rows: Option beats Command, and Command beats
    // the space bar, even while a button has the focus. Only a space bar without either depends on
    // the focus and the mouse.
    struct Row {
        char const* name;
        unsigned int modifiers;
        bool buttonHasFocus;
        bool mouseOver;
        char const* action;
    } const rows[] = {
        {"plain", 0, false, false, "default"},
        {"command", CKeyboardMod::kCommand, false, false, "zoom in"},
        {"option", CKeyboardMod::kOption, false, false, "zoom out"},
        {"both", CKeyboardMod::kCommand | CKeyboardMod::kOption, false, false, "zoom out"},
        {"command with the space bar", CKeyboardMod::kCommand | CKeyboardMod::kSpacebar, true, false, "zoom in"},
        {"space bar", CKeyboardMod::kSpacebar, false, false, "pan"},
        {"space bar, a button has the focus", CKeyboardMod::kSpacebar, true, false, "default"},
        {"space bar over the pane, a button has the focus", CKeyboardMod::kSpacebar, true, true, "pan"},
        {"shift", CKeyboardMod::kShift, false, false, "default"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        ActiveRoot root;
        auto* const pane = new TestZoomPane(root, 400, 400);
        // Only the classification matters here, so zoom clicks stop at the log and neither zoom
        // nor start tracking.
        pane->passZoom = false;
        auto* const button = new TestSystemButton(root);
        if (row.buttonHasFocus)
            ASSERT_TRUE(button->BecomeBullseye(false));
        // Entering the pane is what makes buttons ignore the space bar. Without it the focused
        // button keeps the key, and the click counts as a plain one.
        if (row.mouseOver)
            CView::SetMouseView(pane, StateWith(0));
        pane->Click(ClickWith(row.modifiers));
        EXPECT_EQ(pane->log, (Log {row.action}));
        // The mouse view is static and would outlast this row. Clearing it while the pane still
        // exists also ends the withholding of the space bar, so that the next row starts afresh.
        CView::ClearMouseView();
    }
}

// 400 x 400 base units at zoom 1 in a 100 x 100 view scrolled to (100, 100).
TEST(CZoomPane, ZoomClicksWorkAboutTheClickedPoint)
{
    ActiveRoot root;
    auto* const pane = new TestZoomPane(root, 400, 400);
    // Brings base (100, 100) to (200, 200) into view, so that the clicked points lie inside it.
    pane->ScrollTo(CPointL(100, 100), false, false);
    // Out: base (120, 130) at two thirds is (80, 86), centred.
    pane->Click(ClickWith(CKeyboardMod::kOption, CPointD(120, 130)));
    EXPECT_DOUBLE_EQ(pane->GetZoom(), kTwoThirds);
    EXPECT_EQ(pane->GetScrollPosition(), CPointL(30, 36));
    // In: a marquee, which needs a window to track in; ended where it
    // began (1 x 1), it zooms one rung about the clicked point.
    CMouseClick const in = ClickWith(CKeyboardMod::kCommand, CPointD(80, 86));
    pane->Click(in);
    EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, nullptr) << "no window to track in";
    EXPECT_DOUBLE_EQ(pane->GetZoom(), kTwoThirds) << "the press alone does not zoom";
    // Stands in for the end of the marquee. A 1 x 1 rectangle is small enough to count as a click,
    // so the zoom goes one rung up from two thirds to 1.
    pane->DoZoomAfterClick(in, CRectL(80, 86, 81, 87));
    EXPECT_DOUBLE_EQ(pane->GetZoom(), 1);
    // Finishing the marquee adds no second "zoom in": DoZoomAfterClick does not go through
    // ZoomClick again.
    EXPECT_EQ(pane->log, (Log {"zoom out", "zoom in"}));
}

// A process of a plug-in host that asks for zooming with the wheel, or not.
class TestHostLayer : public CHostLayer {
public:
    // Installs itself as the host layer for its own lifetime and keeps the one it replaces, which
    // the destructor puts back. Nested instances must therefore go away in reverse order, as local
    // variables do.
    explicit TestHostLayer(bool zooms) : mZooms(zooms) { mPrevious = CLayerHook<CHostLayer>::Install(this); }
    ~TestHostLayer() override { CLayerHook<CHostLayer>::Install(mPrevious); }
    bool ZoomsWithScrollWheel(CProcess const&) const override { return mZooms; }

private:
    bool mZooms;
    CHostLayer* mPrevious = nullptr;
};

TEST(CZoomPane, TheCursorShowsWhatAClickWouldDo)
{
    // Each row holds the function, not the cursor, so that a cursor is first asked for inside the
    // loop, after the images below have been set up. When the wheel zooms, the blank magnifier
    // replaces the cross and ignores Option, but the space bar still shows the hand.
    struct Row {
        char const* name;
        unsigned int modifiers;
        bool wheelZooms;
        bool buttonHasFocus;
        bool mouseOver;
        CCursor* (*cursor)();
    } const rows[] = {
        {"plain", 0, false, false, false, CrossCursor},
        {"option", CKeyboardMod::kOption, false, false, false, MinusMagCursor},
        {"command", CKeyboardMod::kCommand, false, false, false, PlusMagCursor},
        {"both", CKeyboardMod::kOption | CKeyboardMod::kCommand, false, false, false, MinusMagCursor},
        {"space bar", CKeyboardMod::kSpacebar, false, false, false, HandCursor},
        {"space bar, a button has the focus", CKeyboardMod::kSpacebar, false, true, false, CrossCursor},
        {"space bar over the pane, a button has the focus", CKeyboardMod::kSpacebar, false, true, true, HandCursor},
        {"the wheel zooms", 0, true, false, false, BlankMagCursor},
        {"the wheel zooms, option", CKeyboardMod::kOption, true, false, false, BlankMagCursor},
        {"the wheel zooms, space bar", CKeyboardMod::kSpacebar, true, false, false, HandCursor},
    };
    test::CursorImages const images;
    // Without a process the wheel preference is false whatever the host answers, and the rows
    // where the wheel zooms would fail.
    CProcess process(false);
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // Declared before the root, so it is destroyed after it: the panes have the same host
        // layer for as long as they live.
        TestHostLayer const host(row.wheelZooms);
        ActiveRoot root;
        auto* const pane = new TestZoomPane(root, 400, 400);
        auto* const button = new TestSystemButton(root);
        if (row.buttonHasFocus)
            ASSERT_TRUE(button->BecomeBullseye(false));
        if (row.mouseOver)
            CView::SetMouseView(pane, StateWith(0));
        // Forgets the cursor of the row before, so that a SetCursor that does nothing cannot pass
        // on an old one.
        plat::testing::ResetCursors();
        pane->SetCursor(StateWith(row.modifiers));
        // Two missing images would compare equal in the next check, so make sure first that there
        // is one.
        ASSERT_NE(test::CursorImages::Of(row.cursor()), nullptr);
        EXPECT_EQ(plat::testing::CurrentCursor(), test::CursorImages::Of(row.cursor()));
        CView::ClearMouseView();
    }

    ActiveRoot root;
    auto* const pane = new TestZoomPane(root, 400, 400);
    pane->SetContextualCursor(StateWith(CKeyboardMod::kControl));
    EXPECT_EQ(plat::testing::CurrentCursor(), test::CursorImages::Of(ContextualCursor()));
    // The closed hand is set by the base class's PanClick, so this click has to be passed on.
    pane->passPan = true;
    pane->Click(ClickWith(CKeyboardMod::kSpacebar));
    EXPECT_EQ(plat::testing::CurrentCursor(), test::CursorImages::Of(ClosedHandCursor())) << "panning closes the hand";
}

TEST(CZoomPane, ThePreferenceComesFromTheHostsPlugInProcess)
{
    // The host says yes throughout; only the process created further down turns the answer from
    // false to true.
    TestHostLayer const host(true);
    EXPECT_FALSE(CZoomPane::GetPrefsZoomWithScrollWheelFromPlugin()) << "no process";
    CProcess process(false);
    EXPECT_TRUE(CZoomPane::GetPrefsZoomWithScrollWheelFromPlugin());
}

// From zoom 1 over 1000 x 1000 base units.
TEST(CZoomPane, TheWheelZoomsInTenthsOfARung)
{
    // A negative turn zooms in. A step is a tenth of the way to the next rung in its direction: (2
    // - 1)/10 = 0.1 up from 1, but (1 - 2/3)/10 = 1/30 down. By pages it is one whole rung,
    // however large the turn: 3 still ends at two thirds. Out and in again ends at 449, not 450,
    // because the centre was cut to 483 on the way: 483 * 30/29 = 499.7, cut to 499.
    struct Row {
        char const* name;
        unsigned int modifiers;
        bool wheelZooms;
        std::vector<int> turns;
        double zoom;
        CPointL position;
    } const rows[] = {
        // Base (500, 500) stays under the view's centre: at 1.1 it is
        // local (550, 550).
        {"in", CKeyboardMod::kOption, false, {-1}, 1.1, {500, 500}},
        {"in twice", CKeyboardMod::kOption, false, {-1, -1}, 1.2, {550, 550}},
        // 1000 x 1000 at 29/30 is 967 x 967: base 500 is local 483.
        {"out", CKeyboardMod::kOption, false, {1}, 1 - 0.1 / 3, {433, 433}},
        {"out and in again", CKeyboardMod::kOption, false, {1, -1}, 1, {449, 449}},
        {"a rung in by pages", CKeyboardMod::kOption | CKeyboardMod::kPageScroll, false, {-1}, 2, {950, 950}},
        {"a rung out by pages", CKeyboardMod::kOption | CKeyboardMod::kPageScroll, false, {3}, kTwoThirds, {283, 283}},
        {"no turn", CKeyboardMod::kOption, false, {0}, 1, {450, 450}},
        {"the host zooms without option", 0, true, {-1}, 1.1, {500, 500}},
        {"without option it scrolls", 0, false, {-2}, 1, {450, 418}},
    };
    CProcess process(false);
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        TestHostLayer const host(row.wheelZooms);
        ActiveRoot root;
        auto* const pane = new TestZoomPane(root, 1000, 1000);
        // Puts base (500, 500) under the centre of the view, 450 + 50, which is the point the
        // expected positions are worked out from.
        pane->ScrollTo(CPointL(450, 450), false, false);
        for (int const turn : row.turns)
            EXPECT_TRUE(pane->ReceiveMouseWheel(StateWith(row.modifiers), kWheelAxis_Vertical, turn));
        // Adding up tenths leaves rounding errors, so the zoom is compared with a tolerance; the
        // positions are whole units and must match exactly.
        EXPECT_NEAR(pane->GetZoom(), row.zoom, 1e-12);
        EXPECT_EQ(pane->GetScrollPosition(), row.position);
    }

    // At the top of the limits the wheel still takes the turn.
    ActiveRoot root;
    auto* const pane = new TestZoomPane(root, 1000, 1000, 16);
    // Returning true here matters: the turn counts as used up even though the zoom cannot rise.
    EXPECT_TRUE(pane->ReceiveMouseWheel(StateWith(CKeyboardMod::kOption), kWheelAxis_Vertical, -1));
    EXPECT_EQ(pane->GetZoom(), 16);
    // An unable pane leaves it to the scroll pane, which is unable too.
    pane->Disable();
    EXPECT_FALSE(pane->ReceiveMouseWheel(StateWith(CKeyboardMod::kOption), kWheelAxis_Vertical, 1));
    EXPECT_EQ(pane->GetZoom(), 16);
}

// Entering and leaving pair the calls that withhold the space bar from
// system buttons, whichever way the mouse goes, also when a pane goes away
// under it.
TEST(CZoomPane, TheSpaceBarIsWithheldWhileTheMouseIsOver)
{
    // The count is shared by all panes and buttons of the program, so one left over from another
    // test would spoil every check below; hence the assertion that stops the test.
    ASSERT_EQ(CSystemButton::gIgnoreSpacebar, 0u);
    ActiveRoot root;
    auto* const first = new TestZoomPane(root, 400, 400);
    auto* const second = new TestZoomPane(root, 400, 400);
    CView::SetMouseView(first, StateWith(0));
    // Setting the same view again is not a second entry: the count must stay at 1, since only one
    // leave will follow.
    CView::SetMouseView(first, StateWith(0));
    EXPECT_TRUE(first->IsIgnoringSpacebar());
    EXPECT_EQ(CSystemButton::gIgnoreSpacebar, 1u);
    // Moving straight to another pane is a leave and an entry: the first pane gives back its call
    // and the second makes its own, so the count is 1 again.
    CView::SetMouseView(second, StateWith(0));
    EXPECT_FALSE(first->IsIgnoringSpacebar());
    EXPECT_TRUE(second->IsIgnoringSpacebar());
    EXPECT_EQ(CSystemButton::gIgnoreSpacebar, 1u);
    // Each pane remembers whether it is withholding the space bar. The first no longer is, so this
    // must not take away the call that belongs to the second.
    first->MouseLeave();
    EXPECT_EQ(CSystemButton::gIgnoreSpacebar, 1u) << "a second leave gives nothing back";
    // The pane goes away with the mouse still over it: it has to give back its call, and the
    // static mouse view must not keep pointing to it.
    delete second;
    EXPECT_EQ(CSystemButton::gIgnoreSpacebar, 0u);
    EXPECT_EQ(CView::GetMouseView(), nullptr);
    // A stop without a start is harmless: the count stays at 0, so a later start is not swallowed.
    CSystemButton::StopIgnoringSpacebar();
    EXPECT_EQ(CSystemButton::gIgnoreSpacebar, 0u) << "never below 0";
}

class CZoomPaneLayoutTest : public test::UITest {};

// The layout's zoom stays apart from its scale while within the limits;
// outside them, the clamped zoom becomes the scale. Fractions are written
// as text in layouts.
TEST_F(CZoomPaneLayoutTest, TheLayoutGivesZoomAndLimits)
{
    // In the last row 50 is clamped to 4, and the scale becomes 4 too although the layout asks for
    // 1; in the row before, 2 is within 0.5 to 4, so the scale of 1 stands.
    struct Row {
        char const* name;
        char const* parameters;
        double zoom, scale, minZoom, maxZoom;
    } const rows[] = {
        {"defaults", "", 1, 1, 0.0625, 16},
        {"zoom and scale apart", "zoom: 2, zoom_min: '0.5', zoom_max: 4, scale: 1", 2, 1, 0.5, 4},
        {"zoom past the limit", "zoom: 50, zoom_min: '0.5', zoom_max: 4, scale: 1", 4, 4, 0.5, 4},
    };
    test::WindowRoot root(300, 300);
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // The separating comma is added only if the row has parameters, since the defaults row
        // adds nothing to the list. With 400 x 400 units the content allows zooms from 1/400 to
        // 80, so the limits of the layout decide.
        std::string const text = std::string("CZoomPane(width: 100, height: 100, view_binding: kBind_Scrollable,"
                                             " view_bounds_width: 400, view_bounds_height: 400")
            + (*row.parameters ? ", " : "") + row.parameters + ");";
        // The cast gives null if the layout yields no pane or one of another type, which the next
        // line catches. The pointer destroys the pane at the end of each row, before the root that
        // all rows share.
        std::unique_ptr<CZoomPane> const pane(dynamic_cast<CZoomPane*>(MakeLyxaPane(text.c_str(), root, nullptr)));
        ASSERT_NE(pane, nullptr);
        EXPECT_DOUBLE_EQ(pane->GetZoom(), row.zoom);
        EXPECT_EQ(pane->GetScale(), CPointD(row.scale, row.scale));
        EXPECT_DOUBLE_EQ(pane->GetMinZoom(), row.minZoom);
        EXPECT_DOUBLE_EQ(pane->GetMaxZoom(), row.maxZoom);
    }
}

} // namespace
} // namespace Dravon
