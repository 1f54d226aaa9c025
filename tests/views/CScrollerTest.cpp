// Scrollers: the bars and size box they make and where they put them, the
// interiors they answer, and how they keep the bars and their scroll pane
// in step: registration, synchronisation with auto-hide, bar values, the
// pane's scroll news, paging keys, the wheel and gestures, and measuring.
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CCustomScrollbar.h"
#include "controls/CScrollBar.h"
#include "core/CKeyboardMod.h"
#include "core/CMessage.h"
#include "core/CNumber.h"
#include "graphics/CBrush.h"
#include "graphics/CFrameGraphic.h"
#include "graphics/CSystemPort.h"
#include "layout/CExpressView.h"
#include "layout/CPaneBuilder.h"
#include "plat/testing/Theme.h"
#include "support/ApprovedPicture.h"
#include "support/WindowRoot.h"
#include "views/CScrollPane.h"
#include "views/CScroller.h"
#include "views/CSizeBox.h"
#include "views/CViewState.h"
#include "views/ViewFixtures.h"
#include "windows/CKeyboard.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMouseState.h"
#include "windows/EventIDs.h"

namespace Dravon {
namespace {

using test::Root;

CObjID const kPaneID("Test/Pane");

// Bars 15 thick overlapping by 1 (the native bar with the theme's overlap
// item set), so that every term of the geometry counts: T 15, O 1, D 14,
// E 13.
class CScrollerTest : public ::testing::Test {
protected:
    void SetUp() override { plat::testing::SetThemeMetric(9, 1); }

    plat::testing::ScopedThemeMetrics metrics;
};

// A scroller over (0, 0, 200, 100) of its own, at (10, 20) in a root.
CScroller* MakeScroller(CView& parent, unsigned int attributes, CRectL const& gaps = CRectL(),
                        EScrollbarStyle style = kScrollbarStyle_Default, EFrameStyle frame = kFrameEmpty)
{
    return new CScroller(parent, CRectL(10, 20, 210, 120), 0, 0, CObjID("Test/Scroller"), gaps, attributes, frame,
                         style);
}

// A pane over the scroller's pane area, sizing with it.
CScrollPane* MakePane(CScroller& scroller, int width, int height, CObjID id = kPaneID)
{
    return new CScrollPane(scroller, scroller.Interior(kInterior_ScrollerPane), 0,
                           CView::kBind_Sizeable | CView::kBind_Scrollable, width, height, id);
}

using test::FrameOf;

CRectL FrameOf(CScrollbarControl* bar) { return FrameOf(*dynamic_cast<CPane*>(bar)); }

CKeyboardMessage KeyDown(unsigned int key)
{
    return CKeyboardMessage(kMsg_KeyDown, CKeyboardKey(CKeyboard::KeyCode(key), 0), CKeyboardMod(), CSystemTime());
}

TEST_F(CScrollerTest, TheAttributesChooseTheBarsAndTheSizeBox)
{
    struct Row {
        char const* name;
        unsigned int attributes;
        bool x, y, box, filler;
    } const rows[] = {
        {"nothing", kScroller_NoControls, false, false, false, false},
        {"across only", kScroller_XBar, true, false, false, false},
        {"down only", kScroller_YBar, false, true, false, false},
        {"both bars fill the corner", kScroller_XBar | kScroller_YBar, true, true, true, true},
        {"a size box alone", kScroller_SizeBox, false, false, true, false},
        {"all three", kScroller_AllControls, true, true, true, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Root root(CRectL(0, 0, 300, 200));
        CScroller* const scroller = MakeScroller(root, row.attributes);
        EXPECT_EQ(scroller->ChildCount(), unsigned(row.x) + unsigned(row.y) + unsigned(row.box));
        auto* const x = dynamic_cast<CScrollBar*>(scroller->GetScrollBarX());
        auto* const y = dynamic_cast<CScrollBar*>(scroller->GetScrollBarY());
        CSizeBox* const box = scroller->GetSizeBox();
        ASSERT_EQ(x != nullptr, row.x);
        ASSERT_EQ(y != nullptr, row.y);
        ASSERT_EQ(box != nullptr, row.box);
        if (x) {
            EXPECT_FALSE(x->IsVertical());
            // A native control also follows port coordinates.
            EXPECT_EQ(x->GetBinding().Get() & ~CView::kBind_PortCoordinates,
                      unsigned(CView::kBind_Bottom | CView::kBind_XSizeable));
        }
        if (y) {
            EXPECT_TRUE(y->IsVertical());
            EXPECT_EQ(y->GetBinding().Get() & ~CView::kBind_PortCoordinates,
                      unsigned(CView::kBind_Right | CView::kBind_YSizeable));
        }
        if (box) {
            EXPECT_EQ(box->GetBinding().Get(), unsigned(CView::kBind_FixedBottomRight));
            EXPECT_TRUE(box->IsLiveResize());
            EXPECT_EQ(box->IsFiller(), row.filler);
        }
    }
}

TEST_F(CScrollerTest, DrawnStylesGetDrawnBarsOfTheirThickness)
{
    struct Row {
        EScrollbarStyle style;
        int thickness;
    } const rows[] = {{kScrollbarStyle_Outline, 15}, {kScrollbarStyle_Kavro, 15}, {kScrollbarStyle_KavroMini, 11}};
    for (Row const& row : rows) {
        SCOPED_TRACE(row.style);
        Root root(CRectL(0, 0, 300, 200));
        CScroller* const scroller = MakeScroller(root, kScroller_AllControls, CRectL(), row.style);
        auto* const x = dynamic_cast<CCustomScrollbar*>(scroller->GetScrollBarX());
        auto* const y = dynamic_cast<CCustomScrollbar*>(scroller->GetScrollBarY());
        ASSERT_TRUE(x && y);
        EXPECT_EQ(x->GetStyle(), row.style);
        EXPECT_TRUE(x->IsHorizontal());
        EXPECT_TRUE(y->IsVertical());
        EXPECT_TRUE(x->IntegralValues());
        // Drawn bars do not overlap: each lies inside the view, T thick.
        int const t = row.thickness;
        EXPECT_EQ(FrameOf(x), CRectL(0, 100 - t, 200 - t, 100));
        EXPECT_EQ(FrameOf(y), CRectL(200 - t, 0, 200, 100 - t));
        EXPECT_EQ(scroller->GetInteriorInsets(), CRectL(0, 0, t, t));
    }
}

// The view is (0, 0, 200, 100); T 15, O 1.
TEST_F(CScrollerTest, BarsLieAlongTheEdgesOverlappingTheFrameAndKeepingTheGaps)
{
    CRectL const none;
    struct Row {
        char const* name;
        unsigned int attributes;
        CRectL gaps;
        EFrameStyle frame;
        CRectL x, y, box, insets;
    } const rows[] = {
        {"both bars and the box", kScroller_AllControls, none, kFrameEmpty,
         {-1, 86, 187, 101}, {186, -1, 201, 87}, {186, 86, 201, 101}, {0, 0, 14, 14}},
        {"a lone bar runs to the corner", kScroller_XBar, none, kFrameEmpty,
         {-1, 86, 201, 101}, none, none, {0, 0, 0, 14}},
        {"a lone bar stops short of a size box", kScroller_YBar | kScroller_SizeBox, none, kFrameEmpty,
         none, {186, -1, 201, 87}, {186, 86, 201, 101}, {0, 0, 14, 0}},
        {"gaps at every end", kScroller_AllControls, {20, 10, 30, 5}, kFrameEmpty,
         {20, 86, 156, 101}, {186, 10, 201, 81}, {186, 86, 201, 101}, {0, 0, 14, 14}},
        {"inside a frame of 1", kScroller_AllControls, none, kFrameSolidDark,
         {0, 85, 186, 100}, {185, 0, 200, 86}, {185, 85, 200, 100}, {1, 1, 15, 15}},
    };
    ASSERT_EQ(CFrameGraphic::FrameSize(kFrameSolidDark), CRectL(1, 1, 1, 1));
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Root root(CRectL(0, 0, 300, 200));
        CScroller* const scroller
            = new CScroller(root, CRectL(10, 20, 210, 120), 0, 0, CObjID(), row.gaps, row.attributes, row.frame,
                            kScrollbarStyle_Default);
        EXPECT_EQ(row.x.IsEmpty() ? none : FrameOf(scroller->GetScrollBarX()), row.x);
        EXPECT_EQ(row.y.IsEmpty() ? none : FrameOf(scroller->GetScrollBarY()), row.y);
        EXPECT_EQ(row.box.IsEmpty() ? none : FrameOf(*scroller->GetSizeBox()), row.box);
        EXPECT_EQ(scroller->GetInteriorInsets(), row.insets);
    }
}


// Gaps (20, 10, 30, 5) in a view of (0, 0, 200, 100); D 14.
TEST_F(CScrollerTest, InteriorsAreThePaneTheFrameBandsAndTheGaps)
{
    struct Row {
        unsigned int kind;
        CRectL interior;
    } const rows[] = {
        {kInterior_ScrollerPane, {0, 0, 186, 86}},
        {kInterior_FrameInsertTop, {0, 0, 200, 0}},
        {kInterior_FrameInsertLeft, {0, 0, 0, 100}},
        {kInterior_FrameInsertBottom, {0, 100, 200, 100}},
        {kInterior_FrameInsertRight, {200, 0, 200, 100}},
        {kInterior_ScrollerGapLeft, {0, 86, 20, 100}},
        {kInterior_ScrollerGapTop, {186, 0, 200, 10}},
        {kInterior_ScrollerGapRight, {156, 86, 186, 100}},
        {kInterior_ScrollerGapBottom, {186, 81, 200, 86}},
        {9, {0, 0, 186, 86}}, // past the gaps: the pane's area
    };
    Root root(CRectL(0, 0, 300, 200));
    CScroller* const scroller = MakeScroller(root, kScroller_AllControls, CRectL(20, 10, 30, 5));
    for (Row const& row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(scroller->Interior(row.kind), row.interior);
    }
    // A gap at the end of a lone bar ends at the edge.
    CScroller* const across = MakeScroller(root, kScroller_XBar, CRectL(20, 10, 30, 5));
    EXPECT_EQ(across->Interior(kInterior_ScrollerGapRight), CRectL(170, 86, 200, 100));
    CScroller* const down = MakeScroller(root, kScroller_YBar, CRectL(20, 10, 30, 5));
    EXPECT_EQ(down->Interior(kInterior_ScrollerGapBottom), CRectL(186, 95, 200, 100));
}

// A 500 x 300 content in the pane's 186 x 86.
TEST_F(CScrollerTest, TheBarsTakeThePanesRangePageAndSteps)
{
    Root root(CRectL(0, 0, 300, 200));
    CScroller* const scroller = MakeScroller(root, kScroller_AllControls);
    CScrollPane* const pane = MakePane(*scroller, 500, 300);
    EXPECT_EQ(scroller->GetScrollPaneID(), kPaneID);
    EXPECT_EQ(scroller->GetScrollPane(), pane);
    EXPECT_EQ(pane->FindScroller(false), scroller);
    CScrollbarControl* const x = scroller->GetScrollBarX();
    CScrollbarControl* const y = scroller->GetScrollBarY();
    EXPECT_EQ(double(x->GetMaximum()), 314);
    EXPECT_EQ(double(x->GetPage()), 186);
    EXPECT_EQ(double(x->GetButtonInc()), 16);
    EXPECT_EQ(double(x->GetPageInc()), 170);
    EXPECT_EQ(double(y->GetMaximum()), 214);
    EXPECT_EQ(double(y->GetPage()), 86);
    EXPECT_EQ(double(y->GetPageInc()), 70);

    // A scroll moves the values of the bars along whose axis it went, and
    // leaves the limits alone.
    pane->ScrollTo(CPointL(40, 20), true, false);
    EXPECT_EQ(double(x->GetValue()), 40);
    EXPECT_EQ(double(y->GetValue()), 20);
    y->SetValue(5);
    pane->ScrollTo(CPointL(60, 20), true, false);
    EXPECT_EQ(double(x->GetValue()), 60);
    EXPECT_EQ(double(y->GetValue()), 5) << "no vertical scroll, no vertical news";
    EXPECT_EQ(double(x->GetMaximum()), 314);

    // New content, its middle in the middle of the view: the limits and
    // the value follow.
    pane->SetViewBounds(CRectL(0, 0, 1000, 300), CPointL(500, 150), 0.5, 0.5, nullptr, false);
    EXPECT_EQ(double(x->GetMaximum()), 814);
    EXPECT_EQ(double(x->GetValue()), 407);

    // No pane: all zero.
    scroller->SetScrollPaneID(CObjID());
    EXPECT_EQ(scroller->GetScrollPane(), nullptr);
    for (CScrollbarControl* bar : {x, y}) {
        EXPECT_EQ(double(bar->GetValue()), 0);
        EXPECT_EQ(double(bar->GetMaximum()), 0);
        EXPECT_EQ(double(bar->GetPage()), 0);
    }
}

// The news of a scroll of another pane is not the scroller's to take.
TEST_F(CScrollerTest, OnlyItsOwnPanesNewsMovesTheBars)
{
    Root root(CRectL(0, 0, 300, 200));
    CScroller* const scroller = MakeScroller(root, kScroller_AllControls);
    CScrollPane* const pane = MakePane(*scroller, 500, 300);
    CScrollPane* const other = MakePane(*scroller, 500, 300, CObjID("Test/Other"));
    EXPECT_EQ(scroller->GetScrollPane(), other) << "the last pane made registers last";
    scroller->SetScrollPaneID(kPaneID);
    CScrollMessage const news(other, other->ID(), CPointL(5, 5), CPointL(7, 9), CPointL(), CPointL());
    EXPECT_FALSE(scroller->HandleOther(news));
    EXPECT_EQ(double(scroller->GetScrollBarX()->GetValue()), 0);
    EXPECT_FALSE(scroller->HandleOther(CCommandMessage(pane, CObjID("Test/Command"))));
}

TEST_F(CScrollerTest, PanesFindTheNearestScrollerUpTheirParents)
{
    Root root(CRectL(0, 0, 300, 200));
    CScroller* const scroller = MakeScroller(root, kScroller_AllControls);
    CPane* const between = new CPane(*scroller, CRectL(0, 0, 100, 50), 0, 0, CObjID("Test/Between"));
    auto* const deep = new CScrollPane(*between, CRectL(0, 0, 100, 50), 0, CView::kBind_Scrollable, 400, 400,
                                       CObjID("Test/Deep"));
    EXPECT_EQ(deep->FindScroller(false), nullptr);
    EXPECT_EQ(deep->FindScroller(true), scroller);
    // It registered, but the scroller follows only a child of its own.
    EXPECT_EQ(scroller->GetScrollPaneID(), CObjID("Test/Deep"));
    EXPECT_EQ(scroller->GetScrollPane(), nullptr);
    EXPECT_EQ(double(scroller->GetScrollBarY()->GetMaximum()), 0);

    auto* const alone
        = new CScrollPane(root, CRectL(0, 0, 100, 50), 0, CView::kBind_Scrollable, 400, 400, CObjID("Test/Alone"));
    EXPECT_EQ(alone->FindScroller(true), nullptr);
}

// Auto-hide with the view (0, 0, 200, 100): the pane is (0, 0, 186, 86)
// with both bars; hiding the horizontal bar grows it by T - O = 14 at the
// bottom and the vertical bar by T = 15, and so on mirrored.
TEST_F(CScrollerTest, AutoHideHidesEmptyBarsAndGrowsThePaneIntoTheirPlace)
{
    CRectL const shownX(-1, 86, 187, 101), shownY(186, -1, 201, 87);
    struct Row {
        char const* name;
        CPointL content;
        unsigned int hidden;
        CRectL pane, x, y;
        bool box;
    } const rows[] = {
        {"nothing fits", {500, 300}, 0, {0, 0, 186, 86}, shownX, shownY, true},
        {"fits across", {150, 300}, CScroller::kHiddenX, {0, 0, 186, 100}, shownX, {186, -1, 201, 102}, true},
        {"fits down", {500, 50}, CScroller::kHiddenY, {0, 0, 200, 86}, {-1, 86, 202, 101}, shownY, true},
        {"fits both ways", {100, 50}, CScroller::kHiddenX | CScroller::kHiddenY, {0, 0, 200, 100},
         {-1, 86, 202, 101}, {186, -1, 201, 102}, false},
        // The horizontal bar is judged first and has 9 to scroll; hiding
        // the vertical bar then makes the content fit across as well.
        {"fits across once the vertical bar hides", {195, 50}, CScroller::kHiddenX | CScroller::kHiddenY,
         {0, 0, 200, 100}, {-1, 86, 202, 101}, {186, -1, 201, 102}, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Root root(CRectL(0, 0, 300, 200));
        CScroller* const scroller = MakeScroller(root, kScroller_AllControls | kScroller_AutoHideScrollBars);
        CScrollPane* const pane = MakePane(*scroller, row.content.x, row.content.y);
        auto* const x = dynamic_cast<CPane*>(scroller->GetScrollBarX());
        auto* const y = dynamic_cast<CPane*>(scroller->GetScrollBarY());
        EXPECT_EQ(scroller->GetHideState(), row.hidden);
        EXPECT_EQ(x->IsShown(), (row.hidden & CScroller::kHiddenX) == 0);
        EXPECT_EQ(y->IsShown(), (row.hidden & CScroller::kHiddenY) == 0);
        EXPECT_EQ(scroller->GetSizeBox()->IsShown(), row.box);
        EXPECT_EQ(FrameOf(*pane), row.pane);
        EXPECT_EQ(FrameOf(*x), row.x);
        EXPECT_EQ(FrameOf(*y), row.y);

        // Content that needs both bars brings them back where they were.
        pane->SetViewBounds(CRectL(0, 0, 500, 300), CPointL(), 0, 0, nullptr, false);
        EXPECT_EQ(scroller->GetHideState(), 0u);
        EXPECT_TRUE(x->IsShown() && y->IsShown() && scroller->GetSizeBox()->IsShown());
        EXPECT_EQ(FrameOf(*pane), CRectL(0, 0, 186, 86));
        EXPECT_EQ(FrameOf(*x), shownX);
        EXPECT_EQ(FrameOf(*y), shownY);
    }
}

// The scroller's own resize brings the bars in step: a scroller grown
// until the content fits hides both bars, and shrunk back shows them.
TEST_F(CScrollerTest, AResizeOfTheScrollerSynchronisesTheBars)
{
    Root root(CRectL(0, 0, 800, 600));
    CScroller* const scroller = MakeScroller(root, kScroller_AllControls | kScroller_AutoHideScrollBars);
    CScrollPane* const pane = MakePane(*scroller, 500, 300);
    scroller->SetBinding(CView::kBind_Sizeable);
    // The pane grows to 500 x 300, then into both bars' places.
    scroller->ChangeEnclosureView(CRectL(0, 0, 314, 214));
    EXPECT_EQ(scroller->GetHideState(), unsigned(CScroller::kHiddenX | CScroller::kHiddenY));
    EXPECT_EQ(FrameOf(*pane), CRectL(0, 0, 514, 314));
    EXPECT_FALSE(scroller->GetSizeBox()->IsShown());
    scroller->ChangeEnclosureView(CRectL(0, 0, -314, -214));
    EXPECT_EQ(scroller->GetHideState(), 0u);
    EXPECT_EQ(FrameOf(*pane), CRectL(0, 0, 186, 86));
    EXPECT_EQ(FrameOf(scroller->GetScrollBarX()), CRectL(-1, 86, 187, 101));
    EXPECT_EQ(FrameOf(scroller->GetScrollBarY()), CRectL(186, -1, 201, 87));
    EXPECT_EQ(double(scroller->GetScrollBarY()->GetMaximum()), 214);
}

// Whatever the content was before, after each change of it a bar is
// hidden exactly when there is nothing to scroll along it, and the pane
// and the other bar cover what the hidden bars left. Random content sizes
// from a fixed seed, each from the state the last one left.
TEST_F(CScrollerTest, AutoHideSettlesWhateverTheContent)
{
    Root root(CRectL(0, 0, 300, 200));
    CScroller* const scroller = MakeScroller(root, kScroller_AllControls | kScroller_AutoHideScrollBars);
    CScrollPane* const pane = MakePane(*scroller, 500, 300);
    auto* const x = dynamic_cast<CPane*>(scroller->GetScrollBarX());
    auto* const y = dynamic_cast<CPane*>(scroller->GetScrollBarY());
    std::mt19937 random(61);
    // Sizes about the pane's with and without the bars (186 x 86, 200 x
    // 100), where hiding one bar decides about the other.
    std::uniform_int_distribution<int> width(170, 215), height(70, 115);
    for (int change = 0; change < 300; ++change) {
        CPointL const content(width(random), height(random));
        SCOPED_TRACE(testing::Message() << "change " << change << ": " << content.x << " x " << content.y);
        pane->SetViewBounds(CRectL(0, 0, content.x, content.y), CPointL(), 0, 0, nullptr, false);
        bool const xHidden = (scroller->GetHideState() & CScroller::kHiddenX) != 0;
        bool const yHidden = (scroller->GetHideState() & CScroller::kHiddenY) != 0;
        ASSERT_EQ(scroller->GetHideState() & (CScroller::kBusyX | CScroller::kBusyY), 0u);
        ASSERT_EQ(xHidden, pane->GetScrollXMax() <= 0);
        ASSERT_EQ(yHidden, pane->GetScrollYMax() <= 0);
        ASSERT_EQ(x->IsShown(), !xHidden);
        ASSERT_EQ(y->IsShown(), !yHidden);
        ASSERT_EQ(scroller->GetSizeBox()->IsShown(), !(xHidden && yHidden));
        ASSERT_EQ(FrameOf(*pane), CRectL(0, 0, yHidden ? 200 : 186, xHidden ? 100 : 86));
        ASSERT_EQ(FrameOf(*x), CRectL(-1, 86, yHidden ? 202 : 187, 101));
        ASSERT_EQ(FrameOf(*y), CRectL(186, -1, 201, xHidden ? 102 : 87));
    }
}

TEST_F(CScrollerTest, WithoutAutoHideEmptyBarsStay)
{
    Root root(CRectL(0, 0, 300, 200));
    CScroller* const scroller = MakeScroller(root, kScroller_AllControls);
    CScrollPane* const pane = MakePane(*scroller, 100, 50);
    EXPECT_EQ(scroller->GetHideState(), 0u);
    EXPECT_TRUE(dynamic_cast<CPane*>(scroller->GetScrollBarX())->IsShown());
    EXPECT_EQ(double(scroller->GetScrollBarX()->GetMaximum()), 0);
    EXPECT_EQ(FrameOf(*pane), CRectL(0, 0, 186, 86));
}

// Drawn bars (Kavro, 15 thick, no overlap: the pane 185 x 85) so that a bar's own value change reports
// through the messenger chain.
TEST_F(CScrollerTest, ABarsValueScrollsThePaneAlongItsAxis)
{
    class Listener : public Root {
    public:
        Listener() : Root(CRectL(0, 0, 300, 200)) {}
        bool HandleValue(CValueMessage const&) override { return ++heard, true; }
        int heard = 0;
    } root;
    CScroller* const scroller = MakeScroller(root, kScroller_AllControls, CRectL(), kScrollbarStyle_Kavro);
    CScrollPane* const pane = MakePane(*scroller, 500, 300);
    auto* const x = dynamic_cast<CCustomScrollbar*>(scroller->GetScrollBarX());
    auto* const y = dynamic_cast<CCustomScrollbar*>(scroller->GetScrollBarY());
    x->ChangeValue(121, false);
    EXPECT_EQ(pane->GetScrollPosition(), CPointL(121, 0));
    y->ChangeValue(40, false);
    EXPECT_EQ(pane->GetScrollPosition(), CPointL(121, 40));
    EXPECT_EQ(root.heard, 0) << "the scroller takes its bars' values";

    struct Row {
        char const* name;
        CObjID id;
        double value;
        bool number;
        bool taken;
        CPointL position;
    } const rows[] = {
        {"rounded to the nearest", kID_ScrollerXBar, 80.5, true, true, {81, 40}},
        {"rounded down", kID_ScrollerYBar, 12.4, true, true, {121, 12}},
        {"pinned into the range", kID_ScrollerYBar, 1e12, true, true, {121, 215}},
        {"not a number", kID_ScrollerXBar, std::numeric_limits<double>::quiet_NaN(), true, true, {121, 40}},
        {"no value", kID_ScrollerXBar, 0, false, true, {121, 40}},
        {"another control", CObjID("Test/Slider"), 10, true, false, {121, 40}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        pane->ScrollTo(CPointL(121, 40), false, false);
        bool taken;
        if (row.number)
            taken = scroller->HandleValue(
                CValMsg<CNumber>(nullptr, row.id, 2, CNumber(row.value), CNumber(0), CNumber(0)));
        else
            taken = scroller->HandleValue(CValueMessage(nullptr, row.id, 2));
        EXPECT_EQ(taken, row.taken);
        EXPECT_EQ(pane->GetScrollPosition(), row.position);
        EXPECT_EQ(double(y->GetValue()), 40) << "the bars are not told again";
    }

    scroller->SetScrollPaneID(CObjID());
    EXPECT_TRUE(scroller->HandleValue(CValMsg<CNumber>(nullptr, kID_ScrollerXBar, 2, 10, 0, 0)))
        << "taken without a pane";
}

// A view of 186 x 86 over 500 x 300 from (40, 100): pages of 70.
TEST_F(CScrollerTest, PagingKeysScrollThePane)
{
    struct Row {
        char const* name;
        unsigned int key;
        CPointL position;
    } const rows[] = {
        {"page down", 135, {40, 170}},
        {"page up", 134, {40, 30}},
        {"home", 132, {0, 0}},
        {"end", 133, {314, 214}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Root root(CRectL(0, 0, 300, 200));
        CScroller* const scroller = MakeScroller(root, kScroller_AllControls);
        CScrollPane* const pane = MakePane(*scroller, 500, 300);
        pane->ScrollTo(CPointL(40, 100), true, false);
        EXPECT_TRUE(scroller->HandleKeyboard(KeyDown(row.key)));
        EXPECT_EQ(pane->GetScrollPosition(), row.position);
        EXPECT_EQ(double(scroller->GetScrollBarY()->GetValue()), row.position.y);
    }
    Root root(CRectL(0, 0, 300, 200));
    CScroller* const scroller = MakeScroller(root, kScroller_AllControls);
    CScrollPane* const pane = MakePane(*scroller, 500, 300);
    pane->ScrollTo(CPointL(40, 100), true, false);
    EXPECT_FALSE(scroller->HandleKeyboard(KeyDown(125))) << "the down arrow is not the scroller's";
    scroller->DoLineDown();
    EXPECT_EQ(pane->GetScrollPosition(), CPointL(40, 116));
    scroller->DoLineUp();
    scroller->DoLineUp();
    EXPECT_EQ(pane->GetScrollPosition(), CPointL(40, 84));
    // Without a pane the keys are still taken, and nothing moves.
    scroller->SetScrollPaneID(CObjID());
    EXPECT_TRUE(scroller->HandleKeyboard(KeyDown(135)));
    EXPECT_EQ(pane->GetScrollPosition(), CPointL(40, 84));
}

// Home and End ask the pane where they are.
TEST_F(CScrollerTest, HomeAndEndAreThePanes)
{
    class Ends : public CScrollPane {
    public:
        using CScrollPane::CScrollPane;
        void GetScrollHome(CPointL& position) override { position = CPointL(0, 30); }
        void GetScrollEnd(CPointL& position) override { position.x = 0; }
    };
    Root root(CRectL(0, 0, 300, 200));
    CScroller* const scroller = MakeScroller(root, kScroller_AllControls);
    auto* const pane = new Ends(*scroller, scroller->Interior(kInterior_ScrollerPane), 0, CView::kBind_Scrollable,
                                500, 300, kPaneID);
    pane->ScrollTo(CPointL(40, 100), false, false);
    scroller->DoHome();
    EXPECT_EQ(pane->GetScrollPosition(), CPointL(0, 30));
    scroller->DoEnd();
    EXPECT_EQ(pane->GetScrollPosition(), CPointL(0, 214));
}

// A turn over a bar reaches the scroller, which offers it to its pane:
// lines of 16, pages of (170, 70) over 500 x 1000.
TEST_F(CScrollerTest, TheWheelAndGesturesOverTheBarsScrollThePane)
{
    struct Row {
        char const* name;
        bool gesture;
        CPointL delta; // the wheel: (axis, amount)
        unsigned int modifiers;
        CPointL position;
    } const rows[] = {
        {"a wheel of 3", false, {kWheelAxis_Vertical, 3}, 0, {100, 148}},
        {"three pages", false, {kWheelAxis_Vertical, 3}, CKeyboardMod::kPageScroll, {100, 310}},
        {"across", false, {kWheelAxis_Horizontal, -2}, 0, {68, 100}},
        {"a gesture up", true, {0, 2}, 0, {100, 68}},
        {"a still gesture", true, {0, 0}, 0, {100, 100}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Root root(CRectL(0, 0, 300, 200));
        root.Activate();
        CScroller* const scroller = MakeScroller(root, kScroller_AllControls);
        CScrollPane* const pane = MakePane(*scroller, 500, 1000);
        pane->ScrollTo(CPointL(100, 100), true, false);
        auto* const bar = dynamic_cast<CPane*>(scroller->GetScrollBarY());
        CMouseState const state(CPointD(5, 5), CKeyboardMod(row.modifiers), CSystemTime());
        bool const taken = row.gesture
            ? bar->ReceiveMouseScroll(state, row.delta)
            : bar->ReceiveMouseWheel(state, EScrollWheelAxis(row.delta.x), row.delta.y);
        EXPECT_TRUE(taken);
        EXPECT_EQ(pane->GetScrollPosition(), row.position);
        EXPECT_EQ(double(scroller->GetScrollBarY()->GetValue()), row.position.y);
    }
    // Without a pane the turn goes on.
    Root root(CRectL(0, 0, 300, 200));
    root.Activate();
    CScroller* const scroller = MakeScroller(root, kScroller_AllControls);
    EXPECT_FALSE(scroller->HandleMouseWheel(CMouseState(), kWheelAxis_Vertical, 3));
    EXPECT_FALSE(scroller->HandleMouseScroll(CMouseState(), CPointL(0, 3)));
}

// A scroller from a layout without a size: room for the frame and a bar's
// length, and the bars as margins, so the pane inside keeps clear of them.
class CScrollerLayoutTest : public test::UITest {
protected:
    plat::testing::ScopedThemeMetrics metrics;
};

// A pane that paints itself all magenta, to show through what does not
// paint over it.
class TestBackdrop : public CPane {
public:
    TestBackdrop(CView& parent, CExpressView& view) : CPane(parent, view) {}

    void Draw(CViewState const& state) override
    {
        state.GetPort()->FillRegion(state.GetDrawArea(), CBrush(CColor(kMagenta), kDrawMode_Normal));
    }

    static constexpr std::uint32_t kMagenta = 0xFF00FF;
};

CPaneBuilder<TestBackdrop> gBackdropBuilder("TestBackdrop");

// The size box in the corner between the bars draws nothing of its own,
// whether it is a grow box or only fills the corner: what lies behind the
// scroller shows through it, while the bars beside it cover what is behind
// them.
TEST_F(CScrollerLayoutTest, TheCornerBetweenTheBarsShowsWhatLiesBehindTheSizeBox)
{
    struct Row {
        char const* name;
        char const* attributes;
        bool filler;
    } const rows[] = {
        {"a grow box", "kScroller_AllControls", false},
        {"a filler", "kScroller_XBar + kScroller_YBar", true},
        {"a grow box in a well frame", "kScroller_AllControls + kScroller_WellFrame", false},
    };
    std::uint32_t const magenta = 0xFF000000u | TestBackdrop::kMagenta;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        test::WindowRoot root(140, 120);
        std::string const layout = std::string("TestBackdrop(view_id: 'Test/Backdrop', width: 120, height: 100, "
                                               "placement: place_column, margin: 10) {"
                                               " CScroller(view_id: 'Test/Scroller', scroller_attributes: ")
            + row.attributes
            + ", child_horizontal: align_fill, child_vertical: align_fill) {"
              " CScrollPane(view_id: 'Test/Pane', view_bounds_width: 500, view_bounds_height: 300); } }";
        ASSERT_NE(MakeLyxaPane(layout.c_str(), root, nullptr), nullptr);
        root.InitializeHierarchy();
        auto* const scroller = dynamic_cast<CScroller*>(root.FindChildPane(CObjID("Test/Scroller"), true));
        ASSERT_NE(scroller, nullptr);
        CSizeBox* const box = scroller->GetSizeBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->IsFiller(), row.filler);
        ASSERT_TRUE(box->IsVisible());
        root.InvalidateAll();
        root.Display();
        test::ArgbRaster const raster = root.Raster();

        CRectL corner;
        box->GetView(corner);
        box->LocalToPort(corner);
        ASSERT_EQ(corner.Width(), CSizeBox::DefaultWidth());
        int behind = 0;
        for (int y = corner.top; y < corner.bottom; ++y)
            for (int x = corner.left; x < corner.right; ++x)
                behind += raster.At(x, y) == magenta;
        EXPECT_EQ(behind, corner.Width() * corner.Height());
        CRectL bar;
        dynamic_cast<CPane*>(scroller->GetScrollBarX())->GetView(bar);
        dynamic_cast<CPane*>(scroller->GetScrollBarX())->LocalToPort(bar);
        EXPECT_NE(raster.At(bar.right - 4, (bar.top + bar.bottom) / 2), magenta) << "the bar covers the backdrop";
    }
}

TEST_F(CScrollerLayoutTest, AScrollerMeasuresRoomForItsBarsAndLaysItsPaneClearOfThem)
{
    struct Row {
        char const* name;
        char const* keys; // the scroller's, after its id and alignment
        CRectL frame;
        CRectL pane;
    } const rows[] = {
        {"both bars: a bar's length and T each way", "", {0, 0, 64, 64}, {0, 0, 49, 49}},
        {"gaps lengthen the bars", ", scroller_gap_left: 20, scroller_gap_top: 6", {0, 0, 84, 70}, {0, 0, 69, 55}},
        {"a horizontal bar only", ", scroller_attributes: kScroller_XBar", {0, 0, 64, 15}, {0, 0, 64, 0}},
        {"a well frame of 1 and a drawn mini bar",
         ", scroller_attributes: kScroller_AllControls + kScroller_WellFrame,"
         " scrollbar_style: kScrollbarStyle_KavroMini, width: 100, height: 80",
         {0, 0, 100, 80}, {1, 1, 88, 68}},
        {"a given margin wins", ", width: 100, height: 80, margin: 4", {0, 0, 100, 80}, {4, 4, 96, 76}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        test::WindowRoot root(300, 200);
        std::string const layout
            = std::string("CScroller(view_id: 'Test/Scroller', child_horizontal: align_fill, child_vertical: align_fill")
            + row.keys + ") { CScrollPane(view_id: 'Test/Pane', view_bounds_width: 500, view_bounds_height: 300); }";
        CPane* const made = MakeLyxaPane(layout.c_str(), root, nullptr);
        auto* const scroller = dynamic_cast<CScroller*>(made);
        ASSERT_NE(scroller, nullptr);
        auto* const pane = dynamic_cast<CScrollPane*>(scroller->FindChildPane(kPaneID, false));
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(FrameOf(*scroller), row.frame);
        EXPECT_EQ(FrameOf(*pane), row.pane);
        EXPECT_EQ(scroller->GetScrollPane(), pane);
        if (std::string(row.keys).find("margin:") == std::string::npos)
            EXPECT_EQ(FrameOf(*pane), scroller->Interior(kInterior_ScrollerPane))
                << "the measure and the interior agree";
    }
}

} // namespace
} // namespace Dravon
