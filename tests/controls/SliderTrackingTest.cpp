/*
 * Drives sliders and dials through whole mouse gestures and checks the numbered messages their
 * root hears, the values left behind and the state shown on the way. Gestures are lists of steps
 * posted as window events; a press on an enabled control starts a tracker, which stays in
 * CNonPollingTracker::gNonPollingTracker until a release or a cancel ends it. One gesture can
 * therefore be spread over several runs of steps, with checks made while the button is still down.
 * Two tests start trackers by hand instead, because they need the tracker object itself or a
 * tracker of another type.
 */
#include "controls/CSliderTracker.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CAngleSlider.h"
#include "controls/CVeltranoSlider.h"
#include "controls/SliderFixtures.h"
#include "core/CProcess.h"
#include "plat/testing/User.h"
#include "support/TrackerInvariants.h"
#include "support/WindowEvents.h"
#include "windows/CNonPollingTracker.h"
#include "windows/CViewTracker.h"

namespace Dravon {
namespace {

using plat::ui::EventType;
using test::Numbers;
using test::SentValue;

// The messages carry their sender's ID, so the expected values below also check which control
// spoke.
CObjID const kSliderID("test/slider");
CObjID const kDialID("test/dial");

// One step of a gesture of the left button, at a point of the control's.
struct Step {
    // Unscoped, so the values are reached as Step::Press and so on, and can be shortened by the
    // constants before the first test.
    enum Kind { Press, Drag, Release, Cancel } kind;
    // A Cancel step happens at no point and leaves both coordinates at 0.
    double x = 0;
    double y = 0;
};

// Sliders in an active window whose events reach them as a window hands
// them on, on the virtual clock.
class SliderTrackingTest : public test::SliderTest {
protected:
    void SetUp() override
    {
        // The order matters: the base fixture comes first, the process exists before the root is
        // made, and the event feed is built last because it takes the root.
        test::SliderTest::SetUp();
        process.emplace(true);
        MakeRoot(400, 300);
        root->GetOSWindow()->makeKeyAndOrderFront();
        events.emplace(*root);
    }
    void TearDown() override
    {
        // The tracker is held in a global, so one left over from a test that stopped with the
        // button down would otherwise reach into the next test. The rest goes in the reverse order
        // of SetUp: the event feed before the base fixture's teardown, the process after it.
        CNonPollingTracker::gNonPollingTracker.reset();
        events.reset();
        test::SliderTest::TearDown();
        process.reset();
    }

    // A standard horizontal slider at (100, 100), 113 x 12: positions 6 to
    // 106 of its own coordinates for 0 ... 100, the indicator at 56.
    CVeltranoSlider* MakeSlider(double value = 50, EControlOrient orient = kControlOrient_Default)
    {
        // Both frames are 113 long and 12 across, so the indicator travels 100 pixels for 100
        // units. On the horizontal slider value = position - 6, which is how the expected values
        // below come about.
        CRectL const frame = IsVerticalOrient(orient) ? CRectL(100, 100, 112, 213) : CRectL(100, 100, 213, 112);
        return new CVeltranoSlider(*root, frame, 0, 0, kSliderID, kControlSize_Normal, orient, value, 0, 100);
    }
    // A 36 x 36 dial at (100, 100): centre (18, 18) of its own coordinates.
    CAngleSlider* MakeDial(unsigned int options, double range, double value)
    {
        // The arc starts at 0 degrees and spans range degrees, with the values 0 ... 100 spread
        // over it. On a full circle a quarter turn is therefore worth 25, on a half arc 50.
        return new CAngleSlider(*root, CRectL(100, 100, 136, 136), 0, 0, kDialID, options, 0, range, value, 0, 100);
    }

    // Runs the steps on the view and answers the messages its root heard.
    std::vector<SentValue> Run(CView& view, std::vector<Step> const& steps)
    {
        // Cleared on entry, so the answer holds just the messages of these steps even when they
        // continue a gesture begun by an earlier call.
        root->values.clear();
        for (Step const& step : steps) {
            CPointD const at(step.x, step.y);
            switch (step.kind) {
            case Step::Press:
                test::PostEvent(test::MouseEventAt(view, EventType::LeftMouseDown, at));
                break;
            case Step::Drag:
                test::PostEvent(test::MouseEventAt(view, EventType::LeftMouseDragged, at));
                break;
            case Step::Release:
                test::PostEvent(test::MouseEventAt(view, EventType::LeftMouseUp, at));
                break;
            case Step::Cancel:
                // The local copy shares ownership, so the tracker lives until Cancel returns even
                // though ending it empties the global. Without a running tracker the step does
                // nothing.
                if (auto const tracker = CNonPollingTracker::gNonPollingTracker)
                    tracker->Cancel();
                break;
            }
            // Posting only queues the event, so the events are run after each step to have it
            // handled before the next one is posted. The millisecond is well short of the 0.03 s
            // between idle ticks.
            test::WindowEvents::Run(0.001);
        }
        return root->values;
    }

    // Optional because they can only be built in SetUp. Members are destroyed in reverse order, so
    // events would go before process here too, as in TearDown.
    std::optional<CProcess> process;
    std::optional<test::WindowEvents> events;
};

// Shorthands that let a gesture read as {P, 56, 6} in the tables.
constexpr auto P = Step::Press;
constexpr auto D = Step::Drag;
constexpr auto R = Step::Release;
constexpr auto C = Step::Cancel;

// Each row runs a complete gesture on a fresh slider at 50 and compares the full list of messages,
// so a missing, extra or reordered message fails it.
TEST_F(SliderTrackingTest, ADragReportsEveryStepAndSnapsBackOutsideItsZone)
{
    // Kind 6 opens a gesture and kind 8 closes it. Kind 7 reports each change of value with the
    // value just before it, so a step that changes nothing sends none. Kind 2 comes once on
    // release, and only if the value differs from the start. Kinds 2 and 8 give the start value as
    // the previous one.
    auto const sent = [](int kind, double value, double previous, double start) {
        return Numbers(kind, value, previous, start, kSliderID);
    };
    // A press at 80 gives 80 - 6 = 74. A press at 58 holds the indicator 2 pixels off its position
    // 56, so a drag to 68 puts it at 66, which is 60. The slider covers x 0 ... 112 and y 0 ...
    // 11, and the zone reaches x -100 ... 212 and y -50 ... 61: 213, -101 and 62 are the first
    // points outside. Inside the zone but beyond the track the value is pinned, so 212 gives 100
    // and -100 gives 0.
    struct Row {
        char const* name;
        std::vector<Step> steps;
        std::vector<SentValue> expected;
    } const rows[] = {
        {"a press beside the indicator moves it under the mouse at once",
         {{P, 80, 6}, {R, 80, 6}},
         {sent(6, 50, 50, 50), sent(7, 74, 50, 50), sent(2, 74, 50, 50), sent(8, 74, 50, 50)}},
        {"a press on the indicator keeps the grab offset",
         {{P, 58, 6}, {D, 68, 6}, {R, 68, 6}},
         {sent(6, 50, 50, 50), sent(7, 60, 50, 50), sent(2, 60, 50, 50), sent(8, 60, 50, 50)}},
        {"a still press and release changes nothing", {{P, 56, 6}, {R, 56, 6}}, {sent(6, 50, 50, 50), sent(8, 50, 50, 50)}},
        {"100 past the right end snaps back, returning resumes pinned",
         {{P, 56, 6}, {D, 90, 6}, {D, 213, 6}, {D, 212, 6}, {R, 212, 6}},
         {sent(6, 50, 50, 50), sent(7, 84, 50, 50), sent(7, 50, 84, 50), sent(7, 100, 50, 50), sent(2, 100, 50, 50),
          sent(8, 100, 50, 50)}},
        {"100 before the left end is still in the zone",
         {{P, 56, 6}, {D, -100, 6}, {D, -101, 6}, {R, -101, 6}},
         {sent(6, 50, 50, 50), sent(7, 0, 50, 50), sent(7, 50, 0, 50), sent(8, 50, 50, 50)}},
        {"50 below snaps back, 50 above does not",
         {{P, 56, 6}, {D, 90, -50}, {D, 90, 62}, {D, 90, 61}, {R, 90, 61}},
         {sent(6, 50, 50, 50), sent(7, 84, 50, 50), sent(7, 50, 84, 50), sent(7, 84, 50, 50), sent(2, 84, 50, 50),
          sent(8, 84, 50, 50)}},
        {"a cancel restores the start value without kind 2",
         {{P, 56, 6}, {D, 90, 6}, {C}},
         {sent(6, 50, 50, 50), sent(7, 84, 50, 50), sent(7, 50, 84, 50), sent(8, 50, 50, 50)}},
        {"a cancel before any move", {{P, 80, 6}, {C}},
         {sent(6, 50, 50, 50), sent(7, 74, 50, 50), sent(7, 50, 74, 50), sent(8, 50, 50, 50)}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CVeltranoSlider> const slider(MakeSlider());
        EXPECT_EQ(Run(*slider, row.steps), row.expected);
        EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, nullptr) << "the tracker ended";
        // The last expected message is the closing kind 8, whose value is the one the slider must
        // keep.
        EXPECT_DOUBLE_EQ(slider->GetValue(), row.expected.back().value) << "the value kept";
        EXPECT_EQ(slider->CurrentPosition(), slider->ValueToPosition(slider->GetValue()))
            << "after tracking the indicator stands at the value";
    }
}

// The expected value comes from PositionToValue, so the test holds whichever end of the axis is
// the low one.
TEST_F(SliderTrackingTest, AVerticalSliderFollowsTheMouseDownItsAxis)
{
    for (EControlOrient const orient : {kControlOrient_Vertical, kControlOrient_Right}) {
        SCOPED_TRACE(orient);
        std::unique_ptr<CVeltranoSlider> const slider(MakeSlider(50, orient));
        int low = 0;
        int high = 0;
        slider->GetPositionRange(low, high);
        ASSERT_EQ(high - low, 100);
        // 20 pixels from one end of the 100, away from the indicator in the middle, so the press
        // alone changes the value. The drag to x -49 moves only across the axis and stays inside
        // the zone, so it adds no second kind 7.
        double const at = slider->PositionToValue(low + 20);
        // Across the axis the mouse may stray 50 from the slider's 12.
        EXPECT_EQ(Run(*slider, {{P, 6, double(low + 20)}, {D, -49, double(low + 20)}, {R, -49, double(low + 20)}}),
                  (std::vector<SentValue> {Numbers(6, 50, 50, 50, kSliderID), Numbers(7, at, 50, 50, kSliderID),
                                           Numbers(2, at, 50, 50, kSliderID), Numbers(8, at, 50, 50, kSliderID)}));
        // Guards the expectation above: at 50 the press would change nothing and no kind 7 or 2
        // would be due.
        EXPECT_NE(at, 50);
    }
}

// Splits one gesture over three runs to look at the slider between them: dragging inside the zone,
// outside it, and released.
TEST_F(SliderTrackingTest, TheStateShowsTheGestureAndComesBackAtTheEnd)
{
    std::unique_ptr<CVeltranoSlider> const slider(MakeSlider());
    // Masks out flags that have nothing to do with the gesture, so the comparisons can be exact.
    auto const state = [&] {
        CFlags<unsigned int> flags;
        CNumber value;
        int position = 0;
        slider->GetState(flags, value, position);
        return flags.Get() & (CCustomSlider::kPressed | CCustomSlider::kDragging | CCustomSlider::kTracking);
    };
    Run(*slider, {{P, 56, 6}, {D, 70, 6}});
    auto const tracker = std::dynamic_pointer_cast<CSliderTracker>(CNonPollingTracker::gNonPollingTracker);
    ASSERT_NE(tracker, nullptr) << "the click started a slider tracker";
    EXPECT_EQ(&tracker->GetSlider(), slider.get());
    EXPECT_EQ(state(), CCustomSlider::kPressed | CCustomSlider::kDragging | CCustomSlider::kTracking);
    EXPECT_EQ(slider->CurrentPosition(), 70);
    // y 100 is below the zone's last row, 61, so the indicator returns to 56, the position of the
    // start value 50. The button is still down, so pressed and tracking stay set.
    Run(*slider, {{D, 70, 100}});
    EXPECT_EQ(state(), CCustomSlider::kPressed | CCustomSlider::kTracking) << "snapped back: not dragging";
    EXPECT_EQ(slider->CurrentPosition(), 56);
    Run(*slider, {{R, 70, 100}});
    EXPECT_EQ(state(), 0u);
}

// A map procedure that puts every value on a multiple of 10.
void TensMap(int& position, CNumber& value, bool toValue, CSliderControl const&, int, void*)
{
    // Only the way from position to value is rounded. The way back is left alone, so a value of 60
    // still belongs at position 66.
    if (toValue)
        value = std::round(double(value) / 10) * 10;
}

TEST_F(SliderTrackingTest, WhileTrackingTheIndicatorFollowsThePixelNotTheMappedValue)
{
    std::unique_ptr<CVeltranoSlider> const slider(MakeSlider());
    slider->SetMapProc(&TensMap, nullptr);
    // Position 63 stands for 57, which the map turns into 60. The message carries 60 while the
    // indicator stays under the mouse at 63; on release it moves to 66.
    EXPECT_EQ(Run(*slider, {{P, 56, 6}, {D, 63, 6}}),
              (std::vector<SentValue> {Numbers(6, 50, 50, 50, kSliderID), Numbers(7, 60, 50, 50, kSliderID)}));
    EXPECT_EQ(slider->CurrentPosition(), 63);
    Run(*slider, {{R, 63, 6}});
    EXPECT_EQ(slider->CurrentPosition(), 66) << "the value's own position once the button is up";
}

// Runs the same resting press with and without the request, and checks both the tracker's flag and
// the messages that result.
TEST_F(SliderTrackingTest, IdleTicksAreReportedOnlyWhenTheSliderAsksForThem)
{
    for (bool const wanted : {false, true}) {
        SCOPED_TRACE(wanted);
        std::unique_ptr<CVeltranoSlider> const slider(MakeSlider());
        if (wanted)
            slider->SetWantsTrackIdleMessages();
        Run(*slider, {{P, 56, 6}});
        ASSERT_NE(CNonPollingTracker::gNonPollingTracker, nullptr);
        EXPECT_EQ((CNonPollingTracker::gNonPollingTracker->Flags() & CTracker::kIdleEvents) != 0, wanted);
        // Drops the opening message of the press, so that what follows can only come from the
        // resting mouse.
        root->values.clear();
        test::WindowEvents::Run(0.1);
        int ticks = 0;
        // An idle tick carries no numbers, just its kind and the sender's ID. Comparing the count
        // with the size of the whole list shows that nothing else was sent.
        for (SentValue const& value : root->values)
            ticks += value.kind == 9 && !value.numbers && value.id == kSliderID;
        EXPECT_EQ(int(root->values.size()), ticks) << "only idle ticks while the mouse rests";
        if (wanted)
            EXPECT_GE(ticks, 3) << "a tick every 0.03 s";
        else
            EXPECT_EQ(ticks, 0);
        // Ends the gesture while the slider still exists, since the slider goes at the end of this
        // pass.
        Run(*slider, {{R, 56, 6}});
    }
}

// Position 56 is where the indicator stands at 50. At 90 the first click already moves the
// indicator, so no kind 5 may follow and the multi-click procedure must not be called.
TEST_F(SliderTrackingTest, ADoubleClickRestoresTheDefaultOnlyOnTheIndicator)
{
    struct Row {
        char const* name;
        double x;
        std::vector<SentValue> restored;
        int multiClicks;
    } const rows[] = {
        {"on the indicator", 56, {Numbers(5, 20, 50, 50, kSliderID)}, 1},
        {"on the track beside it: the first click voided the series", 90, {}, 0},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CVeltranoSlider> const slider(MakeSlider());
        slider->SetDoubleClickDefault(20);
        int calls = 0;
        // The count goes through the data pointer because the lambda captures nothing.
        slider->SetMultiClickProc([](CMouseClick const&, unsigned int, CCustomSlider&, void* data) { ++*static_cast<int*>(data); },
                                  &calls);
        root->values.clear();
        plat::testing::User::click(test::ScreenPointOf(*slider, CPointD(row.x, 6)), 0, 2);
        test::WindowEvents::Run(0.1);
        // The clicks bring tracking messages as well, so only the restoring kind 5 is picked out
        // for the comparison.
        std::vector<SentValue> restored;
        for (SentValue const& value : root->values)
            if (value.kind == 5)
                restored.push_back(value);
        EXPECT_EQ(restored, row.restored);
        EXPECT_EQ(calls, row.multiClicks);
        EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, nullptr);
    }
}

// Starts a checked tracker by hand, because a posted press would create the slider's own plain
// one. The later steps still go through window events.
TEST_F(SliderTrackingTest, TrackingEndsOnceHoweverItEnds)
{
    using Tracker = test::Checked<CSliderTracker>;
    std::unique_ptr<CVeltranoSlider> const slider(MakeSlider());
    for (bool const cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "released");
        // On the indicator's position for 50, so there is no grab offset and the drag to 80 gives
        // 74.
        CMouseClick const click(CPointD(56, 6), CKeyboardMod(), CSystemTime::Now(), kID_PrimaryButton, kMsg_MouseDown);
        // The port oriented and clipped for the slider, as the click code
        // leaves it.
        slider->Orient();
        slider->ClipView();
        // Kept outside the lambda so that the tracker survives its end and can be asked how it
        // ended.
        std::shared_ptr<Tracker> tracker;
        CCoalescedTracker::Start([&] {
            tracker = std::make_shared<Tracker>(*slider);
            tracker->SetOriginalClick(click);
            return tracker;
        });
        Run(*slider, {{D, 80, 6}, cancel ? Step {C} : Step {R, 80, 6}});
        EXPECT_TRUE(test::EndedOnce(*tracker, *tracker));
        EXPECT_EQ(tracker->EndedCancelled(), cancel);
        EXPECT_DOUBLE_EQ(slider->GetValue(), cancel ? 50 : 74);
        // The released pass leaves 74 behind. The cancelled pass needs the indicator back at 56,
        // where its click is made.
        slider->SetValueAndLimits(50, 0, 100);
    }
}

// A pane that hears the ends of its children's tracking.
class DisposeRecorder : public CPane {
public:
    using CPane::CPane;
    // Keeps the bare pointer for comparing identity; it doesn't keep the tracker alive.
    void TrackDispose(CViewTracker* tracker) override { disposed.push_back(tracker); }
    std::vector<CViewTracker*> disposed;
};

TEST_F(SliderTrackingTest, AViewTrackersEndReachesTheSlidersParentButTheSliderTrackersDoesNot)
{
    auto* const parent = new DisposeRecorder(*root, CRectL(50, 50, 300, 200), 0, 0, CObjID());
    // 113 x 12 like the fixture's sliders, so x 56 is again the indicator at 50.
    auto* const slider = new CVeltranoSlider(*parent, CRectL(10, 10, 123, 22), 0, 0, kSliderID, 50, 0, 100);
    Run(*slider, {{P, 56, 6}, {R, 56, 6}});
    EXPECT_TRUE(parent->disposed.empty()) << "the slider's own tracker";

    // A press carried into the slider from elsewhere, as a popup does.
    slider->Orient();
    slider->ClipView();
    // Holding the returned pointer keeps the tracker alive past its end, so the address the parent
    // recorded still belongs to this object when the two are compared.
    std::shared_ptr<CNonPollingTracker> const tracker = CCoalescedTracker::Start([&] {
        auto made = std::make_shared<CViewTracker>(*slider, 0u, nullptr, 0);
        made->SetOriginalClick(
            CMouseClick(CPointD(56, 6), CKeyboardMod(), CSystemTime::Now(), kID_PrimaryButton, kMsg_MouseDown));
        return made;
    });
    Run(*slider, {{D, 90, 6}, {R, 90, 6}});
    EXPECT_EQ(parent->disposed, std::vector<CViewTracker*> {static_cast<CViewTracker*>(tracker.get())});
    EXPECT_DOUBLE_EQ(slider->GetValue(), 50) << "a view tracker leaves the value alone";
}

TEST_F(SliderTrackingTest, AnInactiveOrDisabledSliderStartsNoTracker)
{
    std::unique_ptr<CVeltranoSlider> const slider(MakeSlider());
    slider->Disable();
    // On an enabled slider the press at 80 would send kind 6 and move the value to 74. Here the
    // list must stay empty and the value untouched.
    EXPECT_TRUE(Run(*slider, {{P, 80, 6}, {D, 90, 6}, {R, 90, 6}}).empty());
    EXPECT_DOUBLE_EQ(slider->GetValue(), 50);
}

// Unlike the straight slider, the dial has no zone to leave: only the direction from its centre
// (18, 18) counts, not the distance.
TEST_F(SliderTrackingTest, TheDialTurnsToTheMouseWhereverItGoes)
{
    auto const sent = [](int kind, double value, double previous, double start) {
        return Numbers(kind, value, previous, start, kDialID);
    };
    // Angles run from the right, counterclockwise unless the option says otherwise. Up is 90 of
    // 360 degrees, so 25; left is 50 and down 75. The drag from (5, 18) to (-300, 18) keeps the
    // direction and so sends nothing. On the half arc up is 90 of 180, so 50, while down lies off
    // the arc and gives its end, 100.
    struct Row {
        char const* name;
        unsigned int options;
        double range;
        std::vector<Step> steps;
        std::vector<SentValue> expected;
    } const rows[] = {
        {"up is 25, left 50, and far away it still follows",
         0,
         360,
         {{P, 18, 5}, {D, 5, 18}, {D, -300, 18}, {D, 18, 400}, {R, 18, 400}},
         {sent(6, 0, 0, 0), sent(7, 25, 0, 0), sent(7, 50, 25, 0), sent(7, 75, 50, 0), sent(2, 75, 0, 0),
          sent(8, 75, 0, 0)}},
        {"clockwise, down is 25", CAngleSlider::kClockwise, 360, {{P, 18, 31}, {R, 18, 31}},
         {sent(6, 0, 0, 0), sent(7, 25, 0, 0), sent(2, 25, 0, 0), sent(8, 25, 0, 0)}},
        {"on a half arc straight down snaps to its end",
         0,
         180,
         {{P, 18, 5}, {D, 18, 31}, {R, 18, 31}},
         {sent(6, 0, 0, 0), sent(7, 50, 0, 0), sent(7, 100, 50, 0), sent(2, 100, 0, 0), sent(8, 100, 0, 0)}},
        {"a cancel turns it back", 0, 360, {{P, 5, 18}, {C}},
         {sent(6, 0, 0, 0), sent(7, 50, 0, 0), sent(7, 0, 50, 0), sent(8, 0, 0, 0)}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CAngleSlider> const dial(MakeDial(row.options, row.range, 0));
        EXPECT_EQ(Run(*dial, row.steps), row.expected);
        EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, nullptr);
        EXPECT_DOUBLE_EQ(dial->GetValue(), row.expected.back().value);
        CFlags<unsigned int> flags;
        CNumber value;
        double position = 0;
        dial->GetState(flags, value, position);
        // However the gesture ended, none of its flags may remain set.
        EXPECT_EQ(flags.Get() & (CAngleSlider::kPressed | CAngleSlider::kDragging | CAngleSlider::kTracking), 0u);
    }
}

} // namespace
} // namespace Dravon
