#include "controls/CScrollBar.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "controls/STRAVELLCocoaScrollBar.h"
#include "controls/SliderFixtures.h"
#include "core/CSystemTime.h"
#include "plat/testing/Theme.h"
#include "plat/testing/User.h"
#include "support/WindowEvents.h"
#include "views/CPane.h"

namespace Dravon {
namespace {

using plat::testing::User;
using test::Numbers;
using test::SentValue;

// A bar's thickness and corner overlap follow the platform theme's scroll
// bar metrics, with the stand-in values where the platform has none; the
// length is fixed.
TEST(CScrollBar, SizesFollowTheThemesScrollBarMetrics)
{
    plat::testing::ScopedThemeMetrics const metrics;
    EXPECT_EQ(CScrollBar::DefaultThickness(), 15);
    EXPECT_EQ(CScrollBar::DefaultOverlap(), 0);
    EXPECT_EQ(CScrollBar::DefaultLength(), 64);

    plat::testing::SetThemeMetric(0, 11);
    plat::testing::SetThemeMetric(9, 1);
    EXPECT_EQ(CScrollBar::DefaultThickness(), 11);
    EXPECT_EQ(CScrollBar::DefaultOverlap(), 1);
    EXPECT_EQ(CScrollBar::DefaultLength(), 64);
}

// The four conversions between values and whole scroll units, on an empty,
// a whole and a fractional range.
TEST(CScrollBar, ConvertsBetweenValuesAndWholeScrollUnits)
{
    struct Case {
        double minimum, maximum, value, page;
        std::int64_t max, units, pageUnits;
        double back; // ScrollToValue(units)
    };
    Case const cases[] = {
        {5, 5, 5, 3, 0, 0, 0, 5},
        {0, 100, 50, 10, 100, 50, 10, 50},
        {0, 100, 33.5, 0.4, 100, 34, 0, 34},
        {-50, 50, -50, 100, 100, 0, 100, -50},
        // Three units span 2.5: 1.25 is 1.5 units, rounded away from zero.
        {0, 2.5, 1.25, 1, 3, 2, 1, 2.5 * 2 / 3},
        {0, 2.5, 2.5, 2.5, 3, 3, 3, 2.5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << "…" << c.maximum << " at " << c.value);
        EXPECT_EQ(CScrollBar::ScrollMax(c.minimum, c.maximum), c.max);
        EXPECT_EQ(CScrollBar::ValueToScroll(c.value, c.minimum, c.maximum), c.units);
        EXPECT_EQ(CScrollBar::ScrollPage(c.page, c.minimum, c.maximum), c.pageUnits);
        EXPECT_DOUBLE_EQ(CScrollBar::ScrollToValue(c.units, c.minimum, c.maximum), c.back);
        double const position = CScrollBar::KnobPosition(c.value, c.minimum, c.maximum);
        EXPECT_GE(position, 0.0);
        EXPECT_LE(position, 1.0) << "the knob stays in its slot on a fractional range";
    }
    // Ranges beyond 64 bits or not a number neither overflow nor trap.
    EXPECT_EQ(CScrollBar::ScrollMax(-1e300, 1e300), INT64_MAX);
    EXPECT_EQ(CScrollBar::ScrollMax(0, NAN), 0);
    EXPECT_EQ(CScrollBar::ValueToScroll(NAN, 0, 100), 0);
    EXPECT_EQ(CScrollBar::ScrollToValue(7, 3, 3), 3);
}

// A scroll bar in a stand-in window: the messages it sends reach the root,
// written down with the clock's time.
class TimedRoot : public test::WindowRoot {
public:
    using WindowRoot::WindowRoot;

    bool HandleValue(CValueMessage const& message) override
    {
        heard.push_back(test::Heard(message));
        times.push_back(CSystemTime::Now());
        return true;
    }

    std::vector<SentValue> heard;
    std::vector<double> times;
};

class NativeScrollBarTest : public test::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        root = std::make_unique<TimedRoot>(300, 100, 100, 100);
        root->Activate();
        root->GetOSWindow()->orderFront();
    }
    void TearDown() override
    {
        User::clear();
        bar.reset();
        root.reset();
        UITest::TearDown();
    }

    // A bar 200 × 15 at (10, 10): arrows of 15 at its ends, a slot of 170.
    CScrollBar& Make(double value, double minimum, double maximum, double page, int orientation = 1, int length = 200)
    {
        CRectL const bounds = orientation == 2 ? CRectL(10, 10, 25, 10 + length) : CRectL(10, 10, 10 + length, 25);
        bar = std::make_unique<CScrollBar>(*root, bounds, 0, 0, CObjID("Test/Bar"), orientation, value, minimum,
                                           maximum, page);
        return *bar;
    }
    STRAVELLCocoaScrollBar& Native() const { return *bar->NativeScrollBar(); }
    // A point of the bar's own (from its top left) on the screen.
    plat::ui::Point At(double x, double y) const
    {
        CRectL view;
        bar->GetView(view);
        return test::ScreenPointOf(*bar, CPointD(view.left + x, view.top + y));
    }
    SentValue Sent(int kind, double value, double previous, double start) const
    {
        return Numbers(kind, value, previous, start, CObjID("Test/Bar"));
    }
    // The values of the kind-7 messages and when they came.
    std::vector<std::pair<double, double>> Steps() const
    {
        std::vector<std::pair<double, double>> steps;
        for (std::size_t i = 0; i < root->heard.size(); ++i)
            if (root->heard[i].kind == 7)
                steps.emplace_back(root->times[i], root->heard[i].value);
        return steps;
    }

    std::unique_ptr<TimedRoot> root;
    std::unique_ptr<CScrollBar> bar;
};

TEST_F(NativeScrollBarTest, ShowsTheNumbersAsKnobPositionAndProportion)
{
    CScrollBar& scrollBar = Make(0, 0, 0, 0);
    ASSERT_NE(scrollBar.NativeScrollBar(), nullptr);
    EXPECT_FALSE(Native().isEnabled()) << "an empty range disables";
    EXPECT_EQ(Native().knobProportion(), 1.0);

    scrollBar.SetParameters(50, 0, 100, 10);
    EXPECT_DOUBLE_EQ(Native().knobProportion(), 10.0 / 110.0);
    EXPECT_DOUBLE_EQ(Native().doubleValue(), 0.5);
    EXPECT_TRUE(Native().isEnabled());

    // Unchanged numbers touch nothing native.
    Native().setNeedsDisplay(false);
    Native().setDoubleValue(0.25);
    Native().setNeedsDisplay(false);
    scrollBar.SetParameters(50, 0, 100, 10);
    EXPECT_EQ(Native().doubleValue(), 0.25);
    EXPECT_FALSE(Native().needsDisplay());

    // A page with the maximum at the minimum shows a full knob, disabled;
    // a fractional range keeps the knob within its slot.
    scrollBar.SetParameters(3, 3, 3, 5);
    EXPECT_FALSE(Native().isEnabled());
    EXPECT_EQ(Native().knobProportion(), 1.0);
    scrollBar.SetParameters(2.5, 0, 2.5, 0);
    EXPECT_EQ(Native().doubleValue(), 1.0);
    EXPECT_TRUE(root->heard.empty()) << "setting numbers sends nothing";

    // The geometry: arrows of the thickness at the ends, the knob at least
    // as long as the bar is thick.
    EXPECT_EQ(Native().rectForPart(plat::ui::Scroller::kDecrementLine), (plat::ui::Rect {{0, 0}, 15, 15}));
    EXPECT_EQ(Native().rectForPart(plat::ui::Scroller::kIncrementLine), (plat::ui::Rect {{185, 0}, 15, 15}));
    EXPECT_EQ(Native().rectForPart(plat::ui::Scroller::kKnob).width, 15);
    EXPECT_EQ(Native().testPart({100, 7}), plat::ui::Scroller::kDecrementPage);
    EXPECT_EQ(Native().testPart({177, 7}), plat::ui::Scroller::kKnob);
}

// Holding the end arrow: a step at once, then after 0.25, 0.1667, 0.1111 s
// and so on; once the delay would fall under 1/60 s a step every poll,
// growing by 1.25 a step.
TEST_F(NativeScrollBarTest, HoldingAnArrowStepsFasterAndFaster)
{
    Make(0, 0, 1000, 10);
    User::press(At(192, 7));
    User::wait(1.0);
    User::release();
    test::WindowEvents::Run(2.0);

    ASSERT_GE(root->heard.size(), 4u);
    EXPECT_EQ(root->heard.front(), Sent(6, 0, 0, 0));
    EXPECT_EQ(root->heard[1], Sent(7, 1, 0, 0));
    EXPECT_EQ(root->heard[2], Sent(2, 1, 0, 0));
    std::vector<std::pair<double, double>> const steps = Steps();
    ASSERT_GE(steps.size(), 12u);
    double const delays[] = {0.25, 0.25 / 1.5, 0.25 / 2.25, 0.25 / 3.375};
    double expected = steps[0].first;
    for (int i = 0; i < 4; ++i) {
        expected += delays[i];
        EXPECT_NEAR(steps[i + 1].first, expected, 1.0 / 60 + 1e-9) << "step " << i + 1;
        EXPECT_EQ(steps[i + 1].second, i + 2) << "one unit a step while slow";
        expected = steps[i + 1].first;
    }
    // Every poll at the end, each step 1.25 times the one before.
    std::size_t const n = steps.size();
    EXPECT_NEAR(steps[n - 1].first - steps[n - 2].first, 1.0 / 60, 1e-6);
    double const last = steps[n - 1].second - steps[n - 2].second;
    double const before = steps[n - 2].second - steps[n - 3].second;
    EXPECT_NEAR(last / before, 1.25, 1e-9);
    EXPECT_EQ(root->heard.back().kind, 8);
    EXPECT_EQ(root->heard.back().value, bar->GetValue());
    EXPECT_FALSE(Native().isHighlighted()) << "the release takes the highlight away";
}

// Moving from one arrow to the other steps back at once; at the minimum
// nothing more is sent; a page click at the end sends nothing.
TEST_F(NativeScrollBarTest, SwitchingArrowsStepsAtOnceAndTheEndsStop)
{
    Make(0, 0, 100, 10);
    User::press(At(192, 7));
    User::wait(0.1);
    User::moveTo(At(7, 7));
    User::wait(0.5);
    User::release();
    test::WindowEvents::Run(1.0);
    EXPECT_EQ(root->heard, (std::vector<SentValue> {Sent(6, 0, 0, 0), Sent(7, 1, 0, 0), Sent(2, 1, 0, 0),
                                                    Sent(7, 0, 1, 0), Sent(2, 0, 1, 1), Sent(8, 0, 0, 0)}));

    // A page click does not repeat; at the end of the range (the platform's
    // knob left mid-slot) it sends nothing.
    root->heard.clear();
    bar->SetValue(100);
    User::press(At(60, 7));
    User::wait(1.0);
    User::release();
    test::WindowEvents::Run(1.5);
    bar->SetValue(100);
    Native().setDoubleValue(0.5);
    User::click(At(150, 7));
    test::WindowEvents::Run(1.0);
    EXPECT_EQ(root->heard, (std::vector<SentValue> {Sent(2, 90, 100, 100)}));
}

// The knob follows the mouse past the end and back only from where it left
// its slot; a drag ending where it began still settles.
TEST_F(NativeScrollBarTest, TheKnobFollowsTheMouseAlongTheBar)
{
    Make(50, 0, 100, 10);
    // Slot 170, knob 15.45: travel 154.55, the knob from 92.3 to 107.7.
    double const travel = 170 - 170.0 / 11;
    User::press(At(100, 7));
    User::moveTo(At(100 + 0.1 * travel, 7));
    User::moveTo(At(400, 7));
    User::moveTo(At(250, 7));
    User::moveTo(At(100 + 0.4 * travel, 7));
    User::release();
    test::WindowEvents::Run(1.0);
    EXPECT_EQ(root->heard, (std::vector<SentValue> {Sent(6, 50, 50, 50), Sent(7, 60, 50, 50), Sent(7, 100, 60, 50),
                                                    Sent(7, 90, 100, 50), Sent(2, 90, 50, 50),
                                                    Sent(8, 90, 90, 50)}));

    root->heard.clear();
    double const knob = 15 + 0.9 * travel + 7;
    User::press(At(knob, 7));
    User::moveTo(At(knob - 30, 7));
    User::moveTo(At(knob, 7));
    User::release();
    test::WindowEvents::Run(1.0);
    ASSERT_EQ(root->heard.size(), 5u);
    EXPECT_EQ(root->heard[3], Sent(2, 90, 90, 90));
    EXPECT_EQ(root->heard[4], Sent(8, 90, 90, 90));
}

// Arrow steps that round to nothing step by the increment itself, and a
// knob that fills its slot does not drag.
TEST_F(NativeScrollBarTest, SmallIncrementsStepAndFullKnobsStay)
{
    CScrollBar& scrollBar = Make(0, 0, 1, 0);
    scrollBar.SetButtonInc(0.25);
    User::click(At(192, 7));
    test::WindowEvents::Run(0.5);
    EXPECT_EQ(scrollBar.GetValue(), 0.25);

    // Between arrows of 15 a slot of 10 holds a knob of 10: no travel.
    CScrollBar& stubby = Make(5, 0, 10, 1, 1, 40);
    root->heard.clear();
    User::drag(At(20, 7), At(39, 7));
    test::WindowEvents::Run(0.5);
    EXPECT_EQ(stubby.GetValue(), 5);
    EXPECT_EQ(root->heard, (std::vector<SentValue> {Sent(6, 5, 5, 5), Sent(2, 5, 5, 5), Sent(8, 5, 5, 5)}));
}

// The bar shows over the window's content: reaching past its enclosure, it
// draws only the part inside it and leaves the window beyond as it was.
TEST_F(NativeScrollBarTest, DrawsOnlyWhereItShows)
{
    auto* const enclosure = new CPane(*root, CRectL(10, 10, 110, 40), 0, 0, CObjID());
    auto* const clipped = new CScrollBar(*enclosure, CRectL(0, 5, 200, 20), 0, 0, CObjID("Test/Bar"), 1, 0, 0, 100,
                                         10);
    ASSERT_NE(clipped->NativeScrollBar(), nullptr);
    ASSERT_FALSE(clipped->NativeScrollBar()->isHidden());
    root->InvalidateAll();
    root->Display();
    test::ArgbRaster const raster = root->Raster();
    std::uint32_t const background = raster.At(250, 80);
    // Along the bar's middle row: its slot inside the enclosure, the window
    // beyond it.
    EXPECT_NE(raster.At(80, 22), background) << "the slot inside";
    for (int x : {110, 150, 205})
        EXPECT_EQ(raster.At(x, 22), background) << "at " << x;
}

// Tracking reported as actions: begin, changes by part, end.
TEST_F(NativeScrollBarTest, ActionsReportTrackingByPart)
{
    CScrollBar& scrollBar = Make(50, 0, 100, 10);
    CScrollBar::TScrollValues values;
    values.start = values.lastSent = values.current = 50;
    CScrollBar::TScrollTrack track;
    track.startPart = CScrollBar::kScrollPart_DownButton;
    auto const act = [&](int action, short part) {
        scrollBar.HandleAction(CSystemControl::ETrackAction(action), values, &track, part);
    };
    act(1, 0);
    act(2, CScrollBar::kScrollPart_DownButton);
    act(2, CScrollBar::kScrollPart_PageDown);
    act(2, 99);
    act(4, 0);
    act(3, 0);
    EXPECT_EQ(root->heard, (std::vector<SentValue> {Sent(6, 50, 50, 50), Sent(7, 51, 50, 50), Sent(2, 51, 50, 50),
                                                    Sent(7, 61, 51, 50), Sent(2, 61, 51, 51),
                                                    Sent(8, 61, 61, 50)}));
    EXPECT_EQ(track.lastPart, 99);

    // The indicator: the native knob's units, and a settling 2 at the end.
    root->heard.clear();
    values.start = values.lastSent = values.current = 61;
    track = {};
    track.lastUnits = 61;
    track.startPart = CScrollBar::kScrollPart_Indicator;
    Native().setDoubleValue(0.7);
    act(2, CScrollBar::kScrollPart_Indicator);
    act(3, 0);
    EXPECT_EQ(root->heard, (std::vector<SentValue> {Sent(7, 70, 61, 61), Sent(2, 70, 61, 61), Sent(8, 70, 70, 61)}));
}

} // namespace
} // namespace Dravon
