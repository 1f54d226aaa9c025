/*
 * Checks a round dial's geometry, its value limits and its life in a window. Values map to
 * positions in degrees along an arc that starts at the offset and runs counter-clockwise from the
 * right unless kClockwise is set, and mouse points go the other way, through a position to a
 * value. An arc shorter than a full turn leaves a gap, and positions in it snap to an end. Dials
 * made in code come from Make, under the fixture's root, which records the value messages they
 * send. The last tests build dials from layout text instead, to check options, defaults and font
 * scaling.
 */
#include "controls/CAngleSlider.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "controls/SliderFixtures.h"
#include "layout/CExpressView.h"
#include "windows/CMouseState.h"

namespace Dravon {
namespace {

using test::Numbers;
using test::RecordingRoot;
using test::SentValue;

// Comparisons with a not-a-number are false, so a plain clamp would let one through; the rows
// using these two constants require a finite position or value to come out.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
CObjID const kDialID("test/dial");

class CAngleSliderTest : public test::SliderTest {
protected:
    void SetUp() override
    {
        test::SliderTest::SetUp();
        // The dial's far edges lie at 46, inside 120 by 60, so the redraw test can compare the
        // invalid region with the whole frame.
        MakeRoot(120, 60);
    }

    // A 36 x 36 dial at (10, 10): centre (18, 18), hand radius 10.2.
    CAngleSlider* Make(unsigned int options, double offset, double range, double value, double minimum,
                       double maximum)
    {
        // The root must exist by now, since it is the parent. The two zeros before the id stay
        // fixed; the tests vary only what follows it.
        return new CAngleSlider(*root, CRectL(10, 10, 46, 46), 0, 0, kDialID, options, offset, range, value, minimum,
                                maximum);
    }

};

// Position is the value's share of the range, plus the offset: 25 of 100 over 360 is 90 degrees,
// and an offset of 450 counts as 90, so the hand ends at 180, on the left. End points round to the
// nearest unit: 18 - 10.2 = 7.8 gives 8, where truncating would give 7.
TEST_F(CAngleSliderTest, TheHandPointsAlongTheArc)
{
    struct Row {
        char const* name;
        unsigned int options;
        double offset;
        double value;
        CPointL end;
    } const rows[] = {
        {"0 points right", 0, 0, 0, {28, 18}},
        {"25 points straight up", 0, 0, 25, {18, 8}},
        {"50 to the left", 0, 0, 50, {8, 18}},
        {"75 down", 0, 0, 75, {18, 28}},
        {"clockwise, 25 points down", CAngleSlider::kClockwise, 0, 25, {18, 28}},
        {"an offset of 90 turns 0 up", 0, 90, 0, {18, 8}},
        {"an offset of 450 is 90", 0, 450, 25, {8, 18}},
        {"a negative offset", 0, -90, 25, {28, 18}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CAngleSlider* const dial = Make(row.options, row.offset, 360, row.value, 0, 100);
        EXPECT_EQ(dial->HandEnd(), row.end);
    }
}

// Points are in the dial's own coordinates, with y growing downwards. (18.7, 18.2) is within a
// unit of the centre and gives 0, though its exact angle would be about 344. With a range of 180
// the gap is the lower half: (30, 25) lies near 330 degrees and snaps to 0, (6, 25) near 210 and
// snaps to 180.
TEST_F(CAngleSliderTest, MousePointsTurnIntoPositionsOnTheArc)
{
    struct Row {
        char const* name;
        unsigned int options;
        double offset;
        double range;
        CPointD point;
        double position;
        double value;
    } const rows[] = {
        {"right of the centre", 0, 0, 360, {30, 18}, 0, 0},
        {"above", 0, 0, 360, {18, 2.9}, 90, 25},
        {"the centre itself", 0, 0, 360, {18.7, 18.2}, 0, 0},
        {"clockwise: below is a quarter", CAngleSlider::kClockwise, 0, 360, {18, 30}, 90, 25},
        {"with an offset of 90, above is 0", 0, 90, 360, {18, 2}, 0, 0},
        {"range 180: the upper half as it is", 0, 0, 180, {4, 18}, 180, 100},
        {"range 180: straight down snaps to 180", 0, 0, 180, {18, 30}, 180, 100},
        {"range 180: below right snaps to 0", 0, 0, 180, {30, 25}, 0, 0},
        {"range 180: below left snaps to 180", 0, 0, 180, {6, 25}, 180, 100},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CAngleSlider* const dial = Make(row.options, row.offset, row.range, 0, 0, 100);
        double const position = dial->PositionOfPoint(row.point);
        EXPECT_NEAR(position, row.position, 1e-9);
        EXPECT_NEAR(double(dial->PositionToValue(position)), row.value, 1e-9);
    }
}

TEST_F(CAngleSliderTest, PositionsSnapOutOfTheGapToTheNearerEnd)
{
    // The gap runs from 180 to 360 with its middle at 270, and a tie there goes to the end of the
    // arc. Angles are first brought into one turn: -90 becomes 270 and so 180, while -1 becomes
    // 359 and so 0.
    CAngleSlider* const dial = Make(0, 0, 180, 0, 0, 100);
    struct Row {
        double angle;
        double pinned;
    } const rows[] = {
        {0, 0},     {90, 90},     {180, 180},  {181, 180},  {270, 180}, {270.001, 0},
        {359, 0},   {-90, 180},   {450, 90},   {-1, 0},     {kNaN, 0},  {kInfinity, 0},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.angle);
        EXPECT_DOUBLE_EQ(dial->PinPosition(row.angle), row.pinned);
    }
    // A full circle has no gap, so 359.5 stays where it is, and whole turns such as 720 come back
    // to 0.
    CAngleSlider* const full = Make(0, 0, 360, 0, 0, 100);
    EXPECT_DOUBLE_EQ(full->PinPosition(359.5), 359.5);
    EXPECT_DOUBLE_EQ(full->PinPosition(720), 0);
}

// Wrapping adds or takes away whole spans: 1030 loses ten spans of 100 and leaves 30. The maximum
// itself must not wrap to the minimum, or a dial could never hold 100. Infinity has no remainder,
// so it wraps to the minimum, but pinning can still place it at the maximum.
TEST_F(CAngleSliderTest, ValuesWrapOrPinIntoTheLimits)
{
    struct Row {
        char const* name;
        unsigned int options;
        double minimum;
        double maximum;
        double value;
        double pinned;
    } const rows[] = {
        {"inside stays", 0, 0, 100, 40, 40},
        {"the maximum stays", 0, 0, 100, 100, 100},
        {"above wraps", 0, 0, 100, 110, 10},
        {"below wraps", 0, 0, 100, -30, 70},
        {"far above wraps", 0, 0, 100, 1030, 30},
        {"reversed limits wrap the same", 0, 100, 0, 110, 10},
        {"pinned above", CAngleSlider::kPinValue, 0, 100, 110, 100},
        {"pinned below", CAngleSlider::kPinValue, 0, 100, -5, 0},
        {"equal limits: the minimum", 0, 7, 7, 50, 7},
        {"not a number: the minimum", 0, 0, 100, kNaN, 0},
        {"pinned, not a number: the minimum", CAngleSlider::kPinValue, 0, 100, kNaN, 0},
        {"infinite: the minimum", 0, 0, 100, kInfinity, 0},
        {"pinned, infinite: the maximum", CAngleSlider::kPinValue, 0, 100, kInfinity, 100},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CAngleSlider* const dial = Make(row.options, 0, 360, row.value, row.minimum, row.maximum);
        // The constructor has to apply the same rule as PinValue, so a dial never starts with a
        // value outside its limits.
        EXPECT_DOUBLE_EQ(double(dial->GetValue()), row.pinned) << "checked when made";
        EXPECT_DOUBLE_EQ(double(dial->PinValue(row.value)), row.pinned);
    }
}

TEST_F(CAngleSliderTest, StepsWrapOrStopAndReportKindThree)
{
    // Starting at 100, a step of 10 reaches 110 and wraps to 10; taking 20 away gives -10, which
    // wraps to 90.
    CAngleSlider* const wrapping = Make(0, 0, 360, 100, 0, 100);
    wrapping->Increment(10);
    EXPECT_DOUBLE_EQ(double(wrapping->GetValue()), 10);
    wrapping->Decrement(20);
    EXPECT_DOUBLE_EQ(double(wrapping->GetValue()), 90);
    wrapping->Increment(-5);
    EXPECT_DOUBLE_EQ(double(wrapping->GetValue()), 85) << "the step keeps its sign";
    // A step is complete in itself, so its message carries the value before it twice, after the
    // new one.
    EXPECT_EQ(root->values, (std::vector<SentValue> {Numbers(3, 10, 100, 100, kDialID),
                                                     Numbers(3, 90, 10, 10, kDialID),
                                                     Numbers(3, 85, 90, 90, kDialID)}));

    // The root's record spans the whole test, so the first dial's three messages must go before
    // the checks for silence.
    root->values.clear();
    CAngleSlider* const pinned = Make(CAngleSlider::kPinValue, 0, 360, 100, 0, 100);
    pinned->Increment(10);
    EXPECT_DOUBLE_EQ(double(pinned->GetValue()), 100);
    EXPECT_TRUE(root->values.empty()) << "no change, no message";
    pinned->Increment(100);
    EXPECT_TRUE(root->values.empty());

    // Equal limits leave a span of zero, with no scale between value and position, so each
    // conversion needs a fixed answer: position 0 and value 3.
    CAngleSlider* const flat = Make(0, 0, 360, 3, 3, 3);
    flat->Increment(1);
    EXPECT_DOUBLE_EQ(double(flat->GetValue()), 3);
    EXPECT_DOUBLE_EQ(flat->ValueToPosition(3), 0) << "every value at the start";
    EXPECT_DOUBLE_EQ(double(flat->PositionToValue(200)), 3);
    EXPECT_TRUE(root->values.empty());
}

TEST_F(CAngleSliderTest, StateAndRolloverRedrawTheDial)
{
    CAngleSlider* const dial = Make(0, 0, 180, 50, 0, 100);
    // Painting first clears what making the dial left invalid, so the region read next comes from
    // SetState alone.
    root->Display();
    CRegion invalid;
    dial->SetState(0, 50, 0, true);
    root->GetContextInvalid(invalid);
    EXPECT_TRUE(invalid.IsEmpty()) << "nothing changed";

    dial->SetState(0, 130, 0, true);
    EXPECT_DOUBLE_EQ(double(dial->GetValue()), 30) << "wrapped, not clamped";
    root->GetContextInvalid(invalid);
    EXPECT_TRUE(invalid.Equals(CRegion(CRectL(10, 10, 46, 46))));
    root->Display();

    // Value and position are stored separately: 30 would stand at 54 degrees on this arc, yet the
    // 270 given here is kept, snapped to 180.
    dial->SetState(CAngleSlider::kTracking, 30, 270, true);
    CFlags<unsigned int> flags;
    CNumber value;
    double position = 0;
    dial->GetState(flags, value, position);
    EXPECT_EQ(flags.Get(), CAngleSlider::kTracking);
    EXPECT_DOUBLE_EQ(position, 180) << "the stored position, snapped out of the gap";

    // Rollover is added to the flags and removed again without disturbing tracking, so the mouse
    // may come and go during a drag.
    dial->MouseEnter(CMouseState(CPointD(18, 18), CKeyboardMod(), CSystemTime()));
    dial->GetState(flags, value, position);
    EXPECT_EQ(flags.Get(), CAngleSlider::kTracking | CAngleSlider::kRollover);
    dial->MouseLeave();
    dial->GetState(flags, value, position);
    EXPECT_EQ(flags.Get(), CAngleSlider::kTracking);

    // The track is the whole square, corners included, with its right edge excluded: 35.9 is
    // inside and 36 is not. A drag has no such bounds, so it goes on wherever the mouse is.
    EXPECT_TRUE(dial->InTrack(CPointD(0, 0)));
    EXPECT_TRUE(dial->InTrack(CPointD(35.9, 35.9)));
    EXPECT_FALSE(dial->InTrack(CPointD(36, 10)));
    EXPECT_TRUE(dial->InDrag(CPointD(-500, 900)));
}

TEST_F(CAngleSliderTest, TheLayoutBuildsAndMeasuresTheDial)
{
    // The text leaves out width and height to get the 36 square, and gives values that need
    // correcting: the offset 405 loses a turn and becomes 45, and the pinned 120 stops at 100,
    // where wrapping would give 20.
    auto* const dial = dynamic_cast<CAngleSlider*>(MakeLyxaPane(
        "CAngleSlider(view_id: 'test/dial', slider_value: 120, slider_maximum: 100, "
        "angle_slider_options: kAngleSlider_CW, angle_slider_pin_value: true, angle_offset: 405, "
        "angle_range: -20);",
        *root, nullptr));
    ASSERT_NE(dial, nullptr);
    CRectL frame;
    dial->GetEnclosureView(frame);
    EXPECT_EQ(frame.right - frame.left, 36);
    EXPECT_EQ(frame.bottom - frame.top, 36);
    EXPECT_EQ(dial->GetOptions().Get(), CAngleSlider::kClockwise | CAngleSlider::kPinValue);
    EXPECT_DOUBLE_EQ(dial->GetOffset(), 45);
    EXPECT_DOUBLE_EQ(dial->GetRange(), 0) << "a negative range gives 0";
    EXPECT_DOUBLE_EQ(double(dial->GetValue()), 100) << "pinned";
    EXPECT_EQ(dial->GetMinSize(), CPointL(36, 36));
    EXPECT_EQ(dial->GetDefaultSize(), CPointL(36, 36));

    auto* const plain = dynamic_cast<CAngleSlider*>(MakeLyxaPane("CAngleSlider(width: 50);", *root, nullptr));
    ASSERT_NE(plain, nullptr);
    EXPECT_DOUBLE_EQ(plain->GetRange(), 360);
    EXPECT_EQ(plain->GetOptions().Get(), 0u);
}

// The dial's builder measuring at the scale a test sets, under a name of
// its own.
double gScale = 1.0;

class ScaledDialBuilder : public CPaneBuilder<CAngleSlider> {
public:
    using CPaneBuilder<CAngleSlider>::CPaneBuilder;
    // The scale is read at each measure, so one registered builder serves all the rows.
    void Measure(CContext& context, CExpressView& view) override { MeasureAtScale(context, view, gScale); }
};

// Built at namespace scope, so the name is registered before a test runs; it must match the one in
// the rows' layout text.
ScaledDialBuilder const gScaledDialBuilder("TestScaledDial");

// Scaled sizes round to whole units: a width of 21 at 1.5 is 31.5 and becomes 32, while the height
// left out is 36 x 1.5 = 54. Scales below 1 never shrink the dial.
TEST_F(CAngleSliderTest, TheMeasureScalesWithTheFontScale)
{
    struct Row {
        char const* name;
        char const* text;
        double scale;
        CPointL size;
    } const rows[] = {
        {"scale 1", "TestScaledDial();", 1.0, {36, 36}},
        {"scale 1.5", "TestScaledDial();", 1.5, {54, 54}},
        {"a given width is scaled too", "TestScaledDial(width: 21);", 1.5, {32, 54}},
        {"below 1 counts as 1", "TestScaledDial();", 0.5, {36, 36}},
        {"not a number counts as 1", "TestScaledDial();", kNaN, {36, 36}},
        {"no_scale_ui_for_font", "TestScaledDial(no_scale_ui_for_font: true);", 1.5, {36, 36}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        gScale = row.scale;
        CPane* const dial = MakeLyxaPane(row.text, *root, nullptr);
        ASSERT_NE(dynamic_cast<CAngleSlider*>(dial), nullptr);
        CRectL frame;
        dial->GetEnclosureView(frame);
        EXPECT_EQ(CPointL(frame.right - frame.left, frame.bottom - frame.top), row.size);
    }
    // The scale outlives the test, and a later layout using this builder would otherwise measure
    // at the last row's 1.5.
    gScale = 1.0;
}

} // namespace
} // namespace Dravon
