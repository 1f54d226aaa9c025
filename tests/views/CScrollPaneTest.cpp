// Scroll panes: their steps, the wheel and scroll gestures, the news of a
// scroll up the messenger chain, and their background.
#include <vector>

#include <gtest/gtest.h>

#include "core/CKeyboardMod.h"
#include "core/CMessage.h"
#include "graphics/CDrawTools.h"
#include "layout/CExpressView.h"
#include "support/WindowRoot.h"
#include "views/CScrollPane.h"
#include "views/ViewFixtures.h"
#include "windows/CMouseState.h"

namespace Dravon {
namespace {

using test::Root;

// A root that keeps the scroll messages its panes send up.
class ListeningRoot : public Root {
public:
    // The root has to be active, as a pane in an inactive one passes the wheel on and the
    // scrolling tests would see nothing move.
    ListeningRoot() : Root(CRectL(0, 0, 300, 200)) { Activate(); }

    bool HandleOther(CMessage const& message) override
    {
        // Messages of other kinds also arrive here and are reported as not handled, so that just
        // the scroll messages are taken.
        auto const* const scroll = dynamic_cast<CScrollMessage const*>(&message);
        if (scroll == nullptr)
            return false;
        // A copy is kept, since the reference is good only for the length of the call and the
        // tests look at the message afterwards.
        heard.push_back(*scroll);
        return true;
    }

    std::vector<CScrollMessage> heard;
};

CScrollPane* MakePane(CView& parent, CRectL const& frame, int width, int height, unsigned int options = 0)
{
    // The ID is the one the scroll messages are expected to carry.
    return new CScrollPane(parent, frame, options, CView::kBind_Scrollable, width, height, CObjID("Test/Scroll"));
}

TEST(CScrollPane, IncrementsAreLinesOf16AndPagesOfTheViewLessALine)
{
    // A page is the view's size, taken as at least 32, less one line of 16: 100 - 16 = 84 across
    // and 50 - 16 = 34 down. The last frame is 32 x 33, on and just above that limit, and gives 16
    // and 17.
    struct Row {
        CRectL frame;
        CPointL page;
    } const rows[] = {
        {{0, 0, 20, 20}, {16, 16}},     // a page is never less than 32 - 16
        {{0, 0, 100, 50}, {84, 34}},
        {{10, 10, 42, 43}, {16, 17}},   // 32 is the least view
    };
    Root root;
    for (Row const& row : rows) {
        CScrollPane* const pane = MakePane(root, row.frame, 500, 500);
        // Both points start with other values, so the test would notice an increment that was left
        // unset.
        CPointL line(1, 1), page(10, 10);
        pane->GetScrollIncrements(line, page);
        EXPECT_EQ(line, CPointL(16, 16));
        EXPECT_EQ(page, row.page);
    }
}

TEST(CScrollPane, HomeIsTheTopLeftAndEndTheFurthestPosition)
{
    Root root;
    CScrollPane* const pane = MakePane(root, CRectL(0, 0, 100, 50), 300, 400);
    // The furthest position is the content less the view: 300 - 100 = 200 and 400 - 50 = 350. Home
    // starts at (7, 7) so that a call that did nothing would not pass.
    CPointL home(7, 7), end;
    pane->GetScrollHome(home);
    pane->GetScrollEnd(end);
    EXPECT_EQ(home, CPointL(0, 0));
    EXPECT_EQ(end, CPointL(200, 350));
}

// Lines of 16 and pages of (84, 34) for a 100 x 50 view over 1000 x 1000,
// from the position (300, 300).
TEST(CScrollPane, TheWheelScrollsLinesOrPagesAlongItsAxis)
{
    // The distance is the amount times a line, or a page with the page modifier: 3 * 16 = 48 and 3
    // * 34 = 102. The position is held between 0 and (900, 950). In the last row -1000000000 * 16
    // does not fit into 32 bits; a product that wrapped round could scroll the wrong way instead
    // of stopping at 0.
    struct Row {
        char const* name;
        EScrollWheelAxis axis;
        int amount;
        unsigned int modifiers;
        CPointL position;
    } const rows[] = {
        {"three lines down", kWheelAxis_Vertical, 3, 0, {300, 348}},
        {"three lines up", kWheelAxis_Vertical, -3, 0, {300, 252}},
        {"three pages", kWheelAxis_Vertical, 3, CKeyboardMod::kPageScroll, {300, 402}},
        {"across", kWheelAxis_Horizontal, 2, 0, {332, 300}},
        {"both ways", kWheelAxis_Both, 1, CKeyboardMod::kPageScroll, {384, 334}},
        {"pinned at the end", kWheelAxis_Vertical, 1000, 0, {300, 950}},
        {"pinned at the start", kWheelAxis_Horizontal, -1000000000, 0, {0, 300}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        ListeningRoot root;
        CScrollPane* const pane = MakePane(root, CRectL(0, 0, 100, 50), 1000, 1000);
        pane->ScrollTo(CPointL(300, 300), false, false);
        CMouseState const state(CPointD(10, 10), CKeyboardMod(row.modifiers), CSystemTime());
        EXPECT_TRUE(pane->ReceiveMouseWheel(state, row.axis, row.amount));
        EXPECT_EQ(pane->GetScrollPosition(), row.position);
        // The bars hear of it: the distance, position, maximum and page.
        ASSERT_FALSE(root.heard.empty());
        // The last message is the one to check, since the ScrollTo above may have sent one of its
        // own. The assertion before it matters: back() on an empty vector is undefined.
        CScrollMessage const& news = root.heard.back();
        EXPECT_EQ(news.Sender(), pane);
        EXPECT_EQ(news.ID(), CObjID("Test/Scroll"));
        EXPECT_EQ(news.Point(1), row.position);
        // The furthest position is 1000 - 100 = 900 across and 1000 - 50 = 950 down. The page in
        // the message is the view's full size, not the scroll increment, which is a line shorter.
        EXPECT_EQ(news.Point(2), CPointL(900, 950));
        EXPECT_EQ(news.Point(3), CPointL(100, 50));
    }
}

// The wheel goes on to the view (which takes nothing) from a pane that is
// unable, inactive, or shows all of its content.
TEST(CScrollPane, TheWheelPassesWhenThePaneCannotScroll)
{
    // In the last row the content is exactly as large as the view, so the furthest position is (0,
    // 0) although the pane is enabled and active. Each of the other rows takes away one condition
    // and leaves content enough to scroll.
    struct Row {
        char const* name;
        bool disable;
        bool deactivate;
        CPointL content;
    } const rows[] = {
        {"disabled", true, false, {1000, 1000}},
        {"inactive", false, true, {1000, 1000}},
        {"all of it shows", false, false, {100, 50}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        ListeningRoot root;
        CScrollPane* const pane = MakePane(root, CRectL(0, 0, 100, 50), row.content.x, row.content.y);
        if (row.disable)
            pane->Disable();
        if (row.deactivate)
            root.Deactivate();
        CPointL const before = pane->GetScrollPosition();
        EXPECT_FALSE(pane->HandleMouseWheel(CMouseState(), kWheelAxis_Vertical, 3));
        EXPECT_EQ(pane->GetScrollPosition(), before);
    }
}

// A gesture moves the content with the fingers: the view the other way.
TEST(CScrollPane, AScrollGestureMovesAgainstItsDirection)
{
    // The distance is taken away from the position: 300 - 2 * 16 = 268, and by pages 300 - 84 =
    // 216 and 300 - 34 = 266. A gesture of (0, 0) moves nothing but still counts as handled.
    struct Row {
        char const* name;
        CPointL delta;
        unsigned int modifiers;
        CPointL position;
    } const rows[] = {
        {"nothing", {0, 0}, 0, {300, 300}},
        {"down", {0, 2}, 0, {300, 268}},
        {"up", {0, -1}, 0, {300, 316}},
        {"across", {3, 0}, 0, {252, 300}},
        {"both, by pages", {1, 1}, CKeyboardMod::kPageScroll, {216, 266}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        ListeningRoot root;
        CScrollPane* const pane = MakePane(root, CRectL(0, 0, 100, 50), 1000, 1000);
        pane->ScrollTo(CPointL(300, 300), false, false);
        CMouseState const state(CPointD(), CKeyboardMod(row.modifiers), CSystemTime());
        EXPECT_TRUE(pane->ReceiveMouseScroll(state, row.delta));
        EXPECT_EQ(pane->GetScrollPosition(), row.position);
    }
    ListeningRoot root;
    CScrollPane* const pane = MakePane(root, CRectL(0, 0, 100, 50), 1000, 1000);
    // A disabled pane turns the gesture down and returns false, unlike the empty gesture above.
    pane->Disable();
    EXPECT_FALSE(pane->ReceiveMouseScroll(CMouseState(), CPointL(0, 2)));
}

// A hook may change the distance or the axis before the wheel scrolls.
TEST(CScrollPane, TheWheelHookMayChangeDistanceAndAxis)
{
    class Sideways : public CScrollPane {
    public:
        using CScrollPane::CScrollPane;
        // The distance comes in already worked out, here (0, 2 * 16), while the amount is the raw
        // count of 2. The hook doubles the 32 and turns it across, and the pane then scrolls by
        // what the references hold on return.
        void GetWheelScroll(CPointL& delta, EScrollWheelAxis& axis, int amount, CKeyboardMod const&) override
        {
            seenAmount = amount;
            delta = CPointL(delta.y * 2, 0);
            axis = kWheelAxis_Horizontal;
        }
        int seenAmount = 0;
    };
    ListeningRoot root;
    auto* const pane = new Sideways(root, CRectL(0, 0, 100, 50), 0, CView::kBind_Scrollable, 1000, 1000, CObjID());
    EXPECT_TRUE(pane->ReceiveMouseWheel(CMouseState(), kWheelAxis_Vertical, 2));
    EXPECT_EQ(pane->seenAmount, 2);
    EXPECT_EQ(pane->GetScrollPosition(), CPointL(64, 0));
}

class CScrollPaneDrawingTest : public test::UITest {};

// Built from a layout, the pane erases its whole view with the 3-D content
// brush, whatever its parent's background.
TEST_F(CScrollPaneDrawingTest, TheBackgroundIsTheContentBrush)
{
    test::WindowRoot root(120, 80);
    // Red makes the root's background easy to tell from the content colour in the pixels read
    // below.
    root.SetBackgroundColor(CBrush(CColor(0xFF0000), kDrawMode_Normal), true);
    CPane* const pane = MakeLyxaPane(
        "CScrollPane(view_id: 'Test/Scroll', width: 60, height: 40, view_binding: kBind_Scrollable,"
        " view_bounds_width: 200, view_bounds_height: 100);",
        root, nullptr);
    auto* const scroll = dynamic_cast<CScrollPane*>(pane);
    ASSERT_NE(scroll, nullptr);
    // The origin is passed in and out; starting away from (0, 0) shows that the pane resets it.
    CPointL origin(5, 5);
    scroll->GetEraser(&origin);
    EXPECT_EQ(origin, CPointL(0, 0)) << "the brush is not moved with the pane";
    CRectL bounds, frame;
    scroll->GetBounds(bounds);
    scroll->GetEnclosureView(frame);
    EXPECT_EQ(bounds, CRectL(0, 0, 200, 100));
    EXPECT_EQ(frame, CRectL(0, 0, 60, 40));

    // The raster is read after drawing, so the window has to be displayed first.
    root.Display();
    test::ArgbRaster const raster = root.Raster();
    // The colour's top byte is masked off and replaced by full opacity, to match the ARGB pixels
    // of the raster.
    std::uint32_t const content = 0xFF000000u | (CDrawTools::Get(true)->Color_3DContent().Get() & 0xFFFFFFu);
    EXPECT_EQ(raster.At(0, 0), content);
    // The pane covers 60 x 40 pixels, so (59, 39) is its last one. The next pixel across and the
    // next one down must already be the root's, although the content of 200 x 100 reaches further.
    EXPECT_EQ(raster.At(59, 39), content);
    EXPECT_EQ(raster.At(60, 39), 0xFFFF0000u) << "the root around it";
    EXPECT_EQ(raster.At(59, 40), 0xFFFF0000u);
}

} // namespace
} // namespace Dravon
