// Size bars and size boxes in a stand-in window: the scripted user drags a
// bar between two panes and double-clicks it, through the window's event
// routing; layouts size the bars and boxes they leave unsized.
#include <vector>

#include <gtest/gtest.h>

#include "core/CProcess.h"
#include "graphics/CDrawTools.h"
#include "graphics/Cursors.h"
#include "plat/testing/Cursors.h"
#include "layout/CExpressView.h"
#include "plat/testing/Loop.h"
#include "plat/testing/User.h"
#include "plat/ui/Event.h"
#include "support/WindowEvents.h"
#include "support/WindowRoot.h"
#include "views/CSizeBar.h"
#include "views/CSizeBarTracker.h"
#include "views/CSizeBox.h"
#include "views/CursorImages.h"
#include "windows/CNonPollingTracker.h"

namespace Dravon {
namespace {

using plat::testing::User;
using test::WindowEvents;
using test::WindowRoot;

CObjID const kLeft("Test/SizeBar/Left");
CObjID const kRight("Test/SizeBar/Right");
CObjID const kBar("Test/SizeBar/Bar");

// The root's window stands at (100, 100) of a main screen 900 high whose
// platform y runs up.
plat::ui::Point OnScreen(double x, double y) { return {100 + x, 900 - (100 + y)}; }

int Width(CView const& view)
{
    CRectL frame;
    view.GetEnclosureView(frame);
    return frame.right - frame.left;
}

// A window 300 x 100: a left pane 120 wide, a vertical bar (7), and a right
// pane for the rest.
class SizeBarTest : public test::UITest {
protected:
    CSizeBar* MakeBar(CSizeBar::ESnapDirection snap, CSizeBar::ELimitKind limit, int leftMin, bool animated = false)
    {
        mRoot.GetOSWindow()->makeKeyAndOrderFront();
        mRoot.Activate();
        mLeftPane = new CPane(mRoot, CRectL(0, 0, 120, 100), 0, 0, kLeft);
        mRightPane = new CPane(mRoot, CRectL(127, 0, 300, 100), 0, 0, kRight);
        auto* const bar = new CSizeBar(mRoot, CRectL(120, 0, 127, 100), 0, 0, kBar, kLeft, kRight,
                                       CSizeBar::kVertical, snap, limit, leftMin, 0, animated);
        mRoot.InitializeHierarchy();
        mRoot.Display();
        return bar;
    }

    // Drags the bar's middle by dx; answers the left pane's width after
    // each move of the drag.
    std::vector<int> Drag(CSizeBar& bar, int dx)
    {
        std::vector<int> during;
        WindowEvents events(mRoot);
        events.AfterEach([&](plat::ui::Event const& event) {
            if (event.type == plat::ui::EventType::LeftMouseDragged)
                during.push_back(mLeftPane->IsVisible() ? Width(*mLeftPane) : 0);
        });
        int const at = bar.GetLocation() + 3;
        User::drag(OnScreen(at, 50), OnScreen(at + dx, 50), 0, 4);
        WindowEvents::Run(1.0);
        return during;
    }

    void DoubleClick(CSizeBar& bar)
    {
        WindowEvents events(mRoot);
        int const at = bar.GetLocation() + 3;
        User::click(OnScreen(at, 50));
        User::click(OnScreen(at, 50));
        WindowEvents::Run(0.2);
    }

    // The left pane's size as a user sees it: 0 when hidden.
    int LeftSize() const { return mLeftPane->IsVisible() ? Width(*mLeftPane) : 0; }

    CProcess mProcess { true };
    WindowRoot mRoot { 300, 100 };
    CPane* mLeftPane = nullptr;
    CPane* mRightPane = nullptr;
};

// Each drag takes the left pane from 120 towards `to`; the limit decides
// what it is while the mouse moves and once it is released.
TEST_F(SizeBarTest, DragsHoldTheLimitsWhileMovingAndResolveThemOnRelease)
{
    struct Row {
        char const* name;
        CSizeBar::ELimitKind limit;
        int leftMin;
        int to;
        int whileMoving;
        int released;
    };
    Row const rows[] = {
        {"hard limit holds 30 at 50", CSizeBar::kLimitHard, 50, 30, 50, 50},
        {"soft limit snaps 45 to 50", CSizeBar::kLimitSoft, 50, 45, 50, 50},
        {"soft limit closes 5", CSizeBar::kLimitSoft, 50, 5, 0, 0},
        {"soft 30 stays, opens to 50", CSizeBar::kLimitSoft, 50, 30, 30, 50},
        {"soft 20 stays, closes", CSizeBar::kLimitSoft, 50, 20, 20, 0},
        {"a minimum without a kind is soft", CSizeBar::kLimitNone, 50, 30, 30, 50},
        {"no minimum follows", CSizeBar::kLimitNone, 0, 30, 30, 30},
        {"never past the right pane's end", CSizeBar::kLimitNone, 0, 400, 293, 293},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        mRoot.DeleteAllChildren();
        CSizeBar* const bar = MakeBar(CSizeBar::kSnapNone, row.limit, row.leftMin);
        std::vector<int> const during = Drag(*bar, row.to - 120);
        ASSERT_FALSE(during.empty());
        EXPECT_EQ(during.back(), row.whileMoving);
        EXPECT_EQ(LeftSize(), row.released);
        // The right pane's leading edge follows the bar's trailing one.
        CRectL barFrame;
        bar->GetEnclosureView(barFrame);
        EXPECT_EQ(barFrame.left, row.released);
        EXPECT_EQ(Width(*mRightPane), 300 - barFrame.right);
        EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, nullptr);
    }
}

TEST_F(SizeBarTest, DoubleClicksCloseThePaneAndOpenItAgain)
{
    CSizeBar* const bar = MakeBar(CSizeBar::kSnapLeft, CSizeBar::kLimitNone, 0);
    DoubleClick(*bar);
    EXPECT_TRUE(bar->IsSnapClosed());
    EXPECT_EQ(bar->GetLocation(), 0);
    EXPECT_FALSE(mLeftPane->IsVisible()) << "an empty pane is hidden";
    EXPECT_EQ(Width(*mRightPane), 293);
    EXPECT_EQ(bar->GetSavedSize(), 120);

    DoubleClick(*bar);
    EXPECT_FALSE(bar->IsSnapClosed());
    EXPECT_EQ(LeftSize(), 120);
    EXPECT_EQ(bar->GetLocation(), 120);
    EXPECT_EQ(Width(*mRightPane), 173);
}

TEST_F(SizeBarTest, ADragThatClosesTheSnapSideMarksTheBarClosed)
{
    CSizeBar* const bar = MakeBar(CSizeBar::kSnapLeft, CSizeBar::kLimitNone, 0);
    Drag(*bar, -200);
    EXPECT_EQ(LeftSize(), 0);
    EXPECT_TRUE(bar->IsSnapClosed());
    DoubleClick(*bar);
    EXPECT_EQ(LeftSize(), 120) << "reopened to its size when the drag began";

    // A drag that moves the bar opens it without a double click.
    Drag(*bar, -120);
    ASSERT_TRUE(bar->IsSnapClosed());
    Drag(*bar, 40);
    EXPECT_FALSE(bar->IsSnapClosed());
    EXPECT_EQ(LeftSize(), 40);
}

// The animation reads the clock until 0.1 s have passed: the clock moves
// on at each reading.
TEST_F(SizeBarTest, AnimatedSnapsEndWhereThePlainOnesDo)
{
    CSizeBar* const bar = MakeBar(CSizeBar::kSnapRight, CSizeBar::kLimitNone, 0, true);
    plat::testing::Loop::setClockStep(0.01);
    bar->ToggleSnapOpen();
    EXPECT_EQ(bar->GetLocation(), 293);
    EXPECT_FALSE(mRightPane->IsVisible());
    EXPECT_EQ(Width(*mLeftPane), 293);
    bar->ToggleSnapOpen();
    plat::testing::Loop::setClockStep(0);
    EXPECT_EQ(bar->GetLocation(), 120);
    EXPECT_EQ(Width(*mRightPane), 173);
}

TEST_F(SizeBarTest, SetLocationMovesBothEdgesAndGetLocationIsTheLeftEdge)
{
    CSizeBar* const bar = MakeBar(CSizeBar::kSnapNone, CSizeBar::kLimitNone, 0);
    bar->SetLocation(200);
    EXPECT_EQ(bar->GetLocation(), 200);
    EXPECT_EQ(Width(*mLeftPane), 200);
    EXPECT_EQ(Width(*mRightPane), 93);

    // A horizontal bar answers its left edge too.
    auto* const horizontal = new CHorizontalSizeBar(mRoot, CRectL(10, 40, 60, 47), 0, 0, CObjID(), CObjID(),
                                                    CObjID(), CSizeBar::kSnapNone, 0, 0);
    EXPECT_EQ(horizontal->GetLocation(), 10);
    EXPECT_EQ(horizontal->GetOrientation(), CSizeBar::kHorizontal);
    EXPECT_TRUE(horizontal->GetMinSize() == CPointL(11, 7));
}

// Over an able bar the cursor shows which way it moves, and the bar knows
// the mouse is over it; over a disabled one it is the arrow.
TEST_F(SizeBarTest, TheCursorShowsTheBarsDirection)
{
    test::CursorImages const images;
    CSizeBar* const bar = MakeBar(CSizeBar::kSnapNone, CSizeBar::kLimitNone, 0);
    WindowEvents events(mRoot);
    User::moveTo(OnScreen(123, 50));
    WindowEvents::Run(0.1);
    EXPECT_TRUE(bar->IsMouseOver());
    EXPECT_EQ(plat::testing::CurrentCursor(), test::CursorImages::Of(BarLtoRCursor()));
    User::moveTo(OnScreen(60, 50));
    WindowEvents::Run(0.1);
    EXPECT_FALSE(bar->IsMouseOver());
    bar->Disable();
    User::moveTo(OnScreen(123, 50));
    WindowEvents::Run(0.1);
    EXPECT_NE(plat::testing::CurrentCursor(), test::CursorImages::Of(BarLtoRCursor()));
}

// Layouts: undefined sizes take the defaults; the class constants name the
// fields' values.
TEST_F(SizeBarTest, LayoutsBuildBarsAndBoxesWithTheirDefaultSizesAndConstants)
{
    char const* const layout = R"(
CPane(view_id: 'Test/Frame', placement: place_column, width: 200, height: 200) {
    CHorizontalSizeBar(view_id: 'Test/H', top_id: 'Test/A', bottom_id: 'Test/B', top_min: 20,
                       snap_direction: kHorizontalSizeBar_SnapDown, limit_kind: kSizeBar_LimitSoft);
    CVerticalSizeBar(view_id: 'Test/V', snap_direction: kVerticalSizeBar_SnapRight);
    CSizeBar(view_id: 'Test/S', orientation: kSizeBar_Horizontal, animated: true);
    CSizeBox(view_id: 'Test/Box', size_live: true);
}
)";
    ASSERT_NE(MakeLyxaPane(layout, mRoot, nullptr), nullptr);
    struct Row {
        char const* id;
        int width;
        int height;
    };
    for (Row const& row : {Row {"Test/H", 11, 7}, Row {"Test/V", 7, 11}, Row {"Test/S", 11, 7}, Row {"Test/Box", 15, 15}}) {
        SCOPED_TRACE(row.id);
        CPane* const pane = mRoot.FindChildPane(CObjID(row.id), true);
        ASSERT_NE(pane, nullptr);
        CRectL frame;
        pane->GetView(frame);
        EXPECT_EQ(frame.right - frame.left, row.width);
        EXPECT_EQ(frame.bottom - frame.top, row.height);
    }
    auto* const h = dynamic_cast<CSizeBar*>(mRoot.FindChildPane(CObjID("Test/H"), true));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->GetSnapDirection(), CSizeBar::kSnapRight);
    EXPECT_EQ(h->GetLimitKind(), CSizeBar::kLimitSoft);
    EXPECT_EQ(h->GetLeftID(), CObjID("Test/A"));
    EXPECT_EQ(h->GetRightID(), CObjID("Test/B"));
    EXPECT_EQ(h->GetLeftMin(), 20);
    auto* const s = dynamic_cast<CSizeBar*>(mRoot.FindChildPane(CObjID("Test/S"), true));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->IsAnimated());
    auto* const box = dynamic_cast<CSizeBox*>(mRoot.FindChildPane(CObjID("Test/Box"), true));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsLiveResize());
    EXPECT_FALSE(box->IsFiller());
    EXPECT_FALSE(box->CanResize()) << "outside a framework window a size box cannot resize";
}

// A vertical bar beside a horizontal one, the horizontal bar disabled: the
// bands across each, and the grip on the able one only.
TEST_F(SizeBarTest, BarsDrawTheirBandsAndGrip)
{
    mRoot.GetOSWindow()->makeKeyAndOrderFront();
    mRoot.Activate();
    new CVerticalSizeBar(mRoot, CRectL(60, 0, 67, 80), 0, 0, CObjID(), CObjID(), CObjID(), CSizeBar::kSnapNone, 0,
                         0);
    auto* const horizontal = new CHorizontalSizeBar(mRoot, CRectL(100, 30, 240, 37), 0, 0, CObjID(), CObjID(),
                                                    CObjID(), CSizeBar::kSnapNone, 0, 0);
    horizontal->Disable();
    mRoot.InitializeHierarchy();
    mRoot.Display();
    test::ArgbRaster const raster = mRoot.Raster();

    CDrawTools* const tools = CDrawTools::Get(true);
    auto const opaque = [](CColor color) { return 0xFF000000u | (color.Get() & 0xFFFFFFu); };
    // The vertical bar: edges at 60 and 66, its middle line 63, the grip's
    // marks at 62 and 64 over rows 35 ... 45.
    EXPECT_EQ(raster.At(60, 10), opaque(tools->Color_Divider()));
    EXPECT_EQ(raster.At(66, 10), opaque(tools->Color_Divider()));
    EXPECT_EQ(raster.At(63, 10), opaque(tools->Color_3DContent()));
    EXPECT_EQ(raster.At(62, 40), opaque(tools->Color_Divider())) << "the grip";
    EXPECT_EQ(raster.At(63, 40), opaque(tools->Color_3DContent()));
    // The disabled horizontal bar has no grip.
    EXPECT_EQ(raster.At(170, 30), opaque(tools->Color_Divider()));
    EXPECT_EQ(raster.At(170, 32), opaque(tools->Color_3DContent()));
    EXPECT_TRUE(test::MatchesApprovedPicture(raster, std::string(DRAVON_TEST_INPUTS) + "/size-bars.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/size-bars.png"));
}

} // namespace
} // namespace Dravon
