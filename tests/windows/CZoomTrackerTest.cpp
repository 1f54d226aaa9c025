// The zoom marquee: the rectangle it follows, what it invalidates and
// draws, its ants, and the zoom (or none) when it ends.
#include <vector>

#include <gtest/gtest.h>

#include "graphics/CBrush.h"
#include "graphics/CSystemPort.h"
#include "views/CViewState.h"
#include "views/CZoomPane.h"
#include "windows/CCoalescedTracker.h"
#include "windows/CPanner.h"
#include "windows/CZoomTracker.h"
#include "windows/TrackerFixtures.h"

namespace Dravon {
namespace {

using plat::ui::EventType;
using test::Checked;
using test::TrackerHook;

constexpr std::uint32_t kTeal = 0x208080;

// A zoom pane at (20, 30) of its root, 100 x 80, over 400 x 300 of teal
// content, that notes the zooms asked of it.
class ZoomView : public CZoomPane {
public:
    explicit ZoomView(CView& parent)
        : CZoomPane(parent, CRectL(20, 30, 120, 110), 0, kBind_XScrollable | kBind_YScrollable, 400, 300, CObjID(),
                    CPointD(72, 72), 1.0, 0.0625, 16.0)
    {
    }

    struct Zoom {
        CPointD click;
        CRectL rect;
    };
    std::vector<Zoom> zooms;

    void DoZoomAfterClick(CMouseClick const& click, CRectL const& rect) override
    {
        zooms.push_back({ click.Where(), rect });
    }
    void Draw(CViewState const& state) override
    {
        CRectL bounds;
        GetBounds(bounds);
        state.GetPort()->FillRect(bounds, CBrush(CColor(kTeal), kDrawMode_Normal));
    }
};

using Tracker = Checked<CZoomTracker>;

class CZoomTrackerTest : public test::TrackerTest {
protected:
    void SetUp() override
    {
        TrackerTest::SetUp();
        // In the scrolling pane's place.
        delete pane;
        pane = nullptr;
        zoom = new ZoomView(*root);
        OrientFor(*zoom);
    }

    // The zoom pane's marquee from a press at `click`, as its zoom click
    // starts it (autoscroll both ways, idle time, the mouse pinned).
    std::shared_ptr<Tracker> Start(CPointD const& click)
    {
        return std::static_pointer_cast<Tracker>(CCoalescedTracker::Start([&] {
            auto tracker = std::make_shared<Tracker>(*zoom, 51);
            tracker->SetOriginalClick(PressAt(click));
            return tracker;
        }));
    }
    void DragTo(Tracker& tracker, CPointD const& at)
    {
        tracker.ProcessOSMessage(MouseAt(*zoom, EventType::LeftMouseDragged, at));
    }
    void Release(Tracker& tracker, CPointD const& at)
    {
        tracker.ProcessOSMessage(MouseAt(*zoom, EventType::LeftMouseUp, at));
    }
    // The root's invalid region, in the zoom pane's coordinates; then
    // nothing is invalid.
    CRegion TakeInvalid()
    {
        CRegion invalid;
        root->GetContextInvalid(invalid);
        root->Display();
        zoom->PortToLocal(invalid);
        return invalid;
    }

    ZoomView* zoom = nullptr;
};

// The marquee spans the click and the mouse, one past on the right and the
// bottom, however it is dragged; the release zooms to it.
TEST_F(CZoomTrackerTest, TheMarqueeSpansTheClickAndTheMouse)
{
    struct Row {
        char const* what;
        CPointD mouse;
        CRectL rect;
    } const rows[] = {
        { "down and right", { 70, 50 }, { 30, 30, 71, 51 } },
        { "up and left", { 10, 20 }, { 10, 20, 31, 31 } },
        { "a still click", { 30, 30 }, { 30, 30, 31, 31 } },
        { "straight up", { 30, 5 }, { 30, 5, 31, 31 } },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        zoom->zooms.clear();
        std::shared_ptr<Tracker> const tracker = Start(CPointD(30, 30));
        EXPECT_EQ(tracker->GetObserver(), zoom);
        EXPECT_EQ(tracker->GetMarqueeRect(), CRectD(30, 30, 31, 31)) << "the click's unit at first";
        DragTo(*tracker, row.mouse);
        EXPECT_EQ(tracker->GetZoomRect(), row.rect);
        Release(*tracker, row.mouse);
        ASSERT_EQ(zoom->zooms.size(), 1u);
        EXPECT_EQ(zoom->zooms[0].rect, row.rect);
        EXPECT_EQ(zoom->zooms[0].click, CPointD(30, 30));
        EXPECT_EQ(tracker->GetMarqueeRect(), CRectD());
        EXPECT_TRUE(test::EndedOnce(*tracker, *tracker));
    }
}

// A change invalidates what the old and the new marquee cover together; the
// end invalidates the last marquee, so the repaint erases it. A cancel or a
// marquee whose pane left it erases without zooming.
TEST_F(CZoomTrackerTest, ChangesInvalidateTheMarqueesAndEndsEraseIt)
{
    std::shared_ptr<Tracker> const tracker = Start(CPointD(30, 30));
    TakeInvalid();
    DragTo(*tracker, CPointD(60, 50));
    EXPECT_TRUE(TakeInvalid().Equals(CRegion(CRectL(30, 30, 61, 51))));
    DragTo(*tracker, CPointD(40, 70));
    EXPECT_TRUE(TakeInvalid().Equals(CRegion(CRectL(30, 30, 61, 71))));
    DragTo(*tracker, CPointD(40, 70));
    EXPECT_TRUE(TakeInvalid().IsEmpty()) << "the same marquee again";
    tracker->Cancel();
    EXPECT_TRUE(TakeInvalid().Equals(CRegion(CRectL(30, 30, 41, 71))));
    EXPECT_TRUE(zoom->zooms.empty());

    std::shared_ptr<Tracker> const left = Start(CPointD(30, 30));
    DragTo(*left, CPointD(50, 50));
    CZoomPane::RemoveObserver(zoom);
    EXPECT_EQ(left->GetObserver(), nullptr);
    Release(*left, CPointD(50, 50));
    EXPECT_TRUE(zoom->zooms.empty());
    EXPECT_EQ(left->GetMarqueeRect(), CRectD());

    // A pane that goes leaves the marquee that observes it, and no other.
    std::shared_ptr<Tracker> const watching = Start(CPointD(5, 5));
    auto* const other = new ZoomView(*root);
    watching->SetObserver(other);
    watching->RemoveObserver(zoom);
    EXPECT_EQ(watching->GetObserver(), other) << "only the pane it names";
    delete other;
    EXPECT_EQ(watching->GetObserver(), nullptr);
    watching->Cancel();
}

// The ants step every 0.05 s of idle time, whoever gives it, from 7 back to
// 0; each step invalidates the marquee's outline (all of a thin one).
TEST_F(CZoomTrackerTest, TheAntsMarchEveryFiftiethOfASecondAndWrap)
{
    std::shared_ptr<Tracker> const tracker = Start(CPointD(30, 30));
    DragTo(*tracker, CPointD(59, 49));
    TakeInvalid();
    CSystemTime const start = CSystemTime::Now();
    struct Row {
        double at;
        unsigned int step;
    } const rows[] = {
        { 0.03, 0 },  { 0.051, 1 }, { 0.06, 1 },  { 0.102, 2 }, { 0.153, 3 }, { 0.204, 4 },
        { 0.255, 5 }, { 0.306, 6 }, { 0.357, 7 }, { 0.408, 0 }, { 0.459, 1 },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.at);
        tracker->HandleIdle(start + row.at);
        EXPECT_EQ(tracker->GetAntStep(), row.step);
    }
    CRegion outline(CRectL(30, 30, 60, 50));
    CRegion::DifferenceF(outline, CRegion(CRectL(31, 31, 59, 49)), outline);
    EXPECT_TRUE(TakeInvalid().Equals(outline));

    DragTo(*tracker, CPointD(31, 60));
    TakeInvalid();
    tracker->HandleIdle(start + 0.6);
    EXPECT_TRUE(TakeInvalid().Equals(CRegion(CRectL(30, 30, 32, 61)))) << "two wide: all of it";
    tracker->Cancel();
}

// A zoom pane's zoom click drags the marquee, its pan click the hand.
TEST_F(CZoomTrackerTest, TheZoomPanesClicksStartTheMarqueeAndTheHand)
{
    CMouseClick click = PressAt(CPointD(30, 30));
    CKeyboardMod command;
    command.SetCommand(true);
    click.SetModifiers(command);
    zoom->Click(click);
    auto const marquee = std::dynamic_pointer_cast<CZoomTracker>(CNonPollingTracker::gNonPollingTracker);
    ASSERT_NE(marquee, nullptr);
    EXPECT_EQ(marquee->Flags() & 0x7F0, CTracker::kAutoScrollX | CTracker::kAutoScrollY | CTracker::kAutoScroll
                                            | CTracker::kIdleEvents | CTracker::kPinMouse);
    marquee->ProcessOSMessage(MouseAt(*zoom, EventType::LeftMouseUp, CPointD(30, 30)));
    ASSERT_EQ(zoom->zooms.size(), 1u);
    EXPECT_EQ(zoom->zooms[0].rect, CRectL(30, 30, 31, 31));

    zoom->PanClick(PressAt(CPointD(30, 30)));
    auto const hand = std::dynamic_pointer_cast<CPanner>(CNonPollingTracker::gNonPollingTracker);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->GetConstraints(), unsigned(CPanner::kPanHorizontal | CPanner::kPanVertical));
    hand->Cancel();
}

// The marquee is drawn over the pane where it lies: white under dashes of 4
// on and 4 off; inside and around it the pane shows; the release erases it.
TEST_F(CZoomTrackerTest, TheMarqueeIsDrawnOverTheViewAndErased)
{
    root->InvalidateView();
    root->Display();
    std::shared_ptr<Tracker> const tracker = Start(CPointD(10, 10));
    DragTo(*tracker, CPointD(49, 29));
    root->Display();
    test::ArgbRaster const drawn = root->Raster();
    // The pane's (0, 0) is the window's (20, 30).
    auto at = [&](test::ArgbRaster const& raster, int x, int y) { return raster.At(20 + x, 30 + y) & 0xFFFFFF; };
    std::vector<std::uint32_t> top;
    for (int x = 10; x < 50; ++x)
        top.push_back(at(drawn, x, 10));
    int dark = 0, white = 0;
    for (std::uint32_t const pixel : top) {
        dark += pixel == 0x000000;
        white += pixel == 0xFFFFFF;
    }
    EXPECT_EQ(dark + white, int(top.size())) << "only dashes and white on the edge";
    EXPECT_GE(dark, 16);
    EXPECT_GE(white, 16);
    EXPECT_EQ(at(drawn, 30, 20), kTeal) << "inside";
    EXPECT_EQ(at(drawn, 30, 35), kTeal) << "below";
    EXPECT_EQ(at(drawn, 9, 10), kTeal) << "left of it";

    Release(*tracker, CPointD(49, 29));
    root->Display();
    test::ArgbRaster const erased = root->Raster();
    for (int x = 10; x < 50; ++x)
        EXPECT_EQ(at(erased, x, 10), kTeal) << x;
}

} // namespace
} // namespace Dravon
