#include "controls/CCustomScrollbar.h"

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CScrollBar.h"
#include "controls/CScrollbarTracker.h"
#include "controls/SliderFixtures.h"
#include "core/CProcess.h"
#include "core/CSystemTime.h"
#include "plat/testing/User.h"
#include "support/WindowEvents.h"
#include "views/CSizeBox.h"
#include "windows/CNonPollingTracker.h"

namespace Dravon {
namespace {

using plat::testing::User;
using test::Numbers;
using test::SentValue;

CObjID const kBarID("test/bar");

// A drawn scroll bar's boxes along its axis: (start, end) of each.
struct Along {
    int from, to;
    friend bool operator==(Along const&, Along const&) = default;
    friend void PrintTo(Along const& a, std::ostream* out) { *out << "[" << a.from << ", " << a.to << ")"; }
};

class CustomScrollbarTest : public test::SliderTest {
protected:
    void SetUp() override
    {
        test::SliderTest::SetUp();
        process.emplace(true);
        MakeRoot(400, 300);
        root->GetOSWindow()->makeKeyAndOrderFront();
        events.emplace(*root);
    }
    void TearDown() override
    {
        User::clear();
        CNonPollingTracker::gNonPollingTracker.reset();
        bar.reset();
        events.reset();
        test::SliderTest::TearDown();
        process.reset();
    }

    // A horizontal bar at (50, 50), `length` × 15.
    CCustomScrollbar& Make(EScrollbarStyle style, double value, double minimum, double maximum, double page,
                           int length = 200)
    {
        bar = std::make_unique<CCustomScrollbar>(*root, CRectL(50, 50, 50 + length, 65), 0, 0, kBarID, style,
                                                 kSlider_Horizontal, value, minimum, maximum, page, true);
        return *bar;
    }
    static Along X(CRectL const& r) { return {r.left, r.right}; }
    plat::ui::Point At(double x, double y) const { return test::ScreenPointOf(*bar, CPointD(x, y)); }
    SentValue Sent(int kind, double value, double previous, double start) const
    {
        return Numbers(kind, value, previous, start, kBarID);
    }

    std::optional<CProcess> process;
    std::optional<test::WindowEvents> events;
    std::unique_ptr<CCustomScrollbar> bar;
};

// The boxes of each style: arrows at the ends, the thumb at least its
// style's minimum, half the trough when the page equals the span.
TEST_F(CustomScrollbarTest, BoxesFollowTheStyleAndTheNumbers)
{
    struct Row {
        EScrollbarStyle style;
        double value, page;
        Along start, trough, thumb, end;
    } const rows[] = {
        {kScrollbarStyle_Default, 0, 0, {0, 18}, {18, 182}, {18, 36}, {182, 200}},
        {kScrollbarStyle_Outline, 100, 0, {0, 18}, {18, 182}, {164, 182}, {182, 200}},
        {kScrollbarStyle_Kavro, 0, 0, {0, 14}, {14, 186}, {14, 29}, {186, 200}},
        {kScrollbarStyle_KavroMini, 50, 0, {0, 10}, {10, 190}, {96, 104}, {190, 200}},
        // Page = span: half of the trough (164 → 82), in the middle at 50.
        {kScrollbarStyle_Default, 50, 100, {0, 18}, {18, 182}, {59, 141}, {182, 200}},
        {kScrollbarStyle_KavroMini, 0, 100, {0, 10}, {10, 190}, {10, 100}, {190, 200}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << "style " << row.style << " value " << row.value << " page " << row.page);
        CCustomScrollbar& scrollbar = Make(row.style, row.value, 0, 100, row.page);
        CRectL trough, thumb, start, end;
        scrollbar.GetBoxes(&trough, &thumb, &start, &end);
        EXPECT_EQ(X(start), row.start);
        EXPECT_EQ(X(trough), row.trough);
        EXPECT_EQ(X(thumb), row.thumb);
        EXPECT_EQ(X(end), row.end);
        EXPECT_EQ(thumb.top, 0);
        EXPECT_EQ(thumb.bottom, 15);
        EXPECT_EQ(scrollbar.ValueToPosition(row.value), row.thumb.from - row.trough.from);
    }
}

TEST_F(CustomScrollbarTest, EmptyReversedShortAndNonFiniteNumbers)
{
    CCustomScrollbar& scrollbar = Make(kScrollbarStyle_Default, 0, 0, 100, 0);
    CRectL trough, thumb, start, end;
    // A reversed range works mirrored: the maximum's thumb at the end.
    scrollbar.CalcBoxes(20, 100, 20, 0, &trough, &thumb, &start, &end);
    EXPECT_EQ(X(thumb), (Along {164, 182}));
    scrollbar.CalcBoxes(100, 100, 20, 0, &trough, &thumb, nullptr, nullptr);
    EXPECT_EQ(X(thumb), (Along {18, 36}));
    // Empty ranges and numbers that are not finite: empty boxes.
    for (auto const& numbers : std::vector<std::array<double, 4>> {
             {5, 5, 5, 10}, {NAN, 0, 100, 0}, {0, 0, INFINITY, 0}, {0, 0, 100, NAN}, {0, -INFINITY, 100, 0}}) {
        scrollbar.CalcBoxes(numbers[0], numbers[1], numbers[2], numbers[3], &trough, &thumb, &start, &end);
        for (CRectL const& box : {trough, thumb, start, end})
            EXPECT_EQ(box, CRectL());
    }
    // A trough of 4 (40 long) with a small page: the thumb keeps its 18.
    CCustomScrollbar& stubby = Make(kScrollbarStyle_Default, 0, 0, 100, 1, 40);
    stubby.GetBoxes(&trough, &thumb, nullptr, nullptr);
    EXPECT_EQ(X(trough), (Along {18, 22}));
    EXPECT_EQ(X(thumb).to - X(thumb).from, 18);

    // Thumb positions back to values: integral, clamped.
    CCustomScrollbar& whole = Make(kScrollbarStyle_Default, 0, 0, 100, 0);
    EXPECT_EQ(whole.PositionToValue(0), 0);
    EXPECT_EQ(whole.PositionToValue(73), 50);
    EXPECT_EQ(whole.PositionToValue(146), 100);
    EXPECT_EQ(whole.PositionToValue(-9), 0);
    EXPECT_EQ(whole.PositionToValue(999), 100);
    EXPECT_EQ(whole.PositionToValue(1), 1) << "0.68 rounds to a whole value";
}

// Holding the end arrow: a step at the press, the next 0.333 s later, then
// after half of each wait, down to the idle ticks' rate.
TEST_F(CustomScrollbarTest, HeldArrowsRepeatAtHalvingIntervals)
{
    Make(kScrollbarStyle_Default, 0, 0, 100, 10);
    User::press(At(190, 7));
    User::wait(1.0);
    User::release();
    double const pressed = CSystemTime::Now();
    std::vector<double> stepTimes;
    // The clock of each kind-7 message: read as they arrive.
    std::size_t seen = 0;
    for (int tick = 0; tick < 150; ++tick) {
        test::WindowEvents::Run(0.01);
        for (; seen < root->values.size(); ++seen)
            if (root->values[seen].kind == 7)
                stepTimes.push_back(CSystemTime::Now() - pressed);
    }
    ASSERT_GE(stepTimes.size(), 5u);
    EXPECT_LT(stepTimes[0], 0.02) << "a step at the press";
    EXPECT_NEAR(stepTimes[1], 0.333, 0.035);
    EXPECT_NEAR(stepTimes[2] - stepTimes[1], 0.1665, 0.035);
    EXPECT_NEAR(stepTimes[3] - stepTimes[2], 0.08325, 0.035);
    EXPECT_EQ(root->values.front(), Sent(6, 0, 0, 0));
    EXPECT_EQ(root->values[1], Sent(7, 1, 0, 0));
    EXPECT_EQ(root->values.back().kind, 8);
    EXPECT_EQ(bar->GetPressedPart(), kScrollbarPart_None);
}

// A page click next to the thumb that brings the thumb under the mouse
// stops at once; the thumb follows the mouse; a cancel goes back.
TEST_F(CustomScrollbarTest, PagesStopUnderTheMouseAndCancelGoesBack)
{
    // Thumb 18..36 at 0; page after at 40 moves it by 10 (to 34..52).
    Make(kScrollbarStyle_Default, 0, 0, 100, 0);
    User::press(At(40, 7));
    User::wait(1.0);
    User::release();
    test::WindowEvents::Run(1.5);
    EXPECT_EQ(root->values, (std::vector<SentValue> {Sent(6, 0, 0, 0), Sent(7, 10, 0, 0), Sent(2, 10, 0, 0),
                                                     Sent(8, 10, 0, 0)}));

    // The thumb: 146 pixels of travel for 100.
    root->values.clear();
    User::press(At(40, 7));
    User::moveTo(At(40 + 73, 7));
    test::WindowEvents::Run(0.2);
    EXPECT_EQ(bar->GetValue(), 60);
    ASSERT_NE(CNonPollingTracker::gNonPollingTracker, nullptr);
    CNonPollingTracker::gNonPollingTracker->Cancel();
    EXPECT_EQ(bar->GetValue(), 10);
    EXPECT_EQ(root->values, (std::vector<SentValue> {Sent(6, 10, 10, 10), Sent(7, 60, 10, 10), Sent(7, 10, 60, 10),
                                                     Sent(8, 10, 10, 10)}));
    User::release();
    test::WindowEvents::Run(0.2);
}

// An empty range ignores clicks and rollover; sizes by style.
TEST_F(CustomScrollbarTest, EmptyRangesIgnoreTheMouseAndSizesFollowTheStyle)
{
    Make(kScrollbarStyle_Default, 5, 5, 5, 0);
    User::moveTo(At(100, 7));
    User::click(At(100, 7));
    test::WindowEvents::Run(0.5);
    EXPECT_TRUE(root->values.empty());
    EXPECT_EQ(bar->GetRolloverPart(), kScrollbarPart_None);

    EXPECT_EQ(CCustomScrollbar::DefaultThickness(kScrollbarStyle_KavroMini), 11);
    EXPECT_EQ(CCustomScrollbar::DefaultThickness(kScrollbarStyle_Kavro), 15);
    EXPECT_EQ(CCustomScrollbar::DefaultThickness(kScrollbarStyle_Outline), CSizeBox::DefaultWidth());
    EXPECT_EQ(CCustomScrollbar::DefaultThickness(kScrollbarStyle_Default), CScrollBar::DefaultThickness());
    EXPECT_EQ(CCustomScrollbar::DefaultLength(kScrollbarStyle_Kavro), 64);
    EXPECT_EQ(CCustomScrollbar::DefaultOverlap(kScrollbarStyle_Kavro), 0);
    EXPECT_EQ(CCustomScrollbar::DefaultOverlap(kScrollbarStyle_Default), CScrollBar::DefaultOverlap());
    EXPECT_EQ(bar->GetMinSize(), CPointL(CScrollBar::DefaultLength(), CScrollBar::DefaultThickness()));
}

} // namespace
} // namespace Dravon
