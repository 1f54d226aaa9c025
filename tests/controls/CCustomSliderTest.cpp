/*
 * Tests how a slider turns values into pixel positions and back, and how keys, multi-clicks, the
 * mouse and SetState change it. The fixture puts one CVeltranoSlider into a recording root; the
 * tests act on the slider, then read its value, the messages gathered in root->values or the
 * root's invalid region. Both records build up, so a test clears the messages or calls Display
 * before the step it wants to judge. With the standard frame and limits, value v sits at position
 * 6 + v, local to the slider.
 */
#include "controls/CCustomSlider.h"

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CVeltranoSlider.h"
#include "controls/SliderFixtures.h"
#include "graphics/CRegion.h"
#include "layout/CExpressView.h"
#include "windows/CKeyboardKey.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMouseState.h"
#include "windows/EventIDs.h"
#include "windows/WindowFixtures.h"

namespace Dravon {
namespace {

using test::Numbers;
using test::RecordingRoot;
using test::SentValue;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
CObjID const kSliderID("test/slider");

// A standard slider 113 wide in a window, at (10, 10): with margins of 6 its
// positions run from 6 to 106, one pixel per unit of 0 ... 100.
class CCustomSliderTest : public test::SliderTest {
protected:
    // The base set-up runs first, and the root must exist before Make, which builds the slider
    // inside *root. The start value of 50 puts the indicator at 56, the place several tests below
    // assume.
    void SetUp() override
    {
        test::SliderTest::SetUp();
        MakeRoot(200, 60);
        slider = Make(50, 0, 100);
    }

    // Tests that need a second slider pass CRectL(10, 30, 123, 42): the same width of 113, so the
    // same positions 6 ... 106, but clear of the standard slider, whose bottom is at 22.
    CVeltranoSlider* Make(double value, double minimum, double maximum, CRectL frame = CRectL(10, 10, 123, 22))
    {
        return new CVeltranoSlider(*root, frame, 0, 0, kSliderID, value, minimum, maximum);
    }


    // The point is local to the slider, not to the window: an indicator at position 56 is hit with
    // x = 56, although the slider itself starts at 10 in the window.
    static CMouseClick ClickAt(double x, double y, unsigned int modifiers = 0)
    {
        CKeyboardMod mods;
        mods.Set(modifiers);
        return CMouseClick(CPointD(x, y), mods, CSystemTime(1.0), kID_PrimaryButton);
    }

    // The region is in window coordinates, so expected boxes are local ones shifted by the
    // slider's origin (10, 10). Display empties it, which makes each later reading show only what
    // changed since.
    CRegion Invalid() const
    {
        CRegion invalid;
        root->GetContextInvalid(invalid);
        return invalid;
    }

    CVeltranoSlider* slider = nullptr;
};

TEST_F(CCustomSliderTest, ValuesMapLinearlyOntoWholePixels)
{
    // One unit is one pixel, so only fractions test the rounding: 33.5 goes to 34 and lands on 6 +
    // 34 = 40, while 33.4 goes to 33 and lands on 39.
    struct Row {
        char const* name;
        double value;
        int position;
    } const rows[] = {
        {"the minimum at the low end", 0, 6},
        {"the maximum at the high end", 100, 106},
        {"halfway", 50, 56},
        {"halves round away from zero", 33.5, 40},
        {"below a half rounds down", 33.4, 39},
        {"below the minimum: not clamped", -10, -4},
        {"not a number: the low end", kNaN, 6},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(slider->ValueToPosition(row.value), row.position);
    }
    struct Back {
        int position;
        double value;
    } const backs[] = {{6, 0}, {106, 100}, {56, 50}, {0, -6}, {200, 194}};
    for (Back const& back : backs) {
        SCOPED_TRACE(back.position);
        EXPECT_EQ(double(slider->PositionToValue(back.position)), back.value) << "unrounded, not clamped";
    }
    // Neither mapping clamps by itself, as -10 giving -4 and 200 giving 194 show. PinPosition is
    // the separate step that holds a position within 6 ... 106.
    EXPECT_EQ(slider->PinPosition(-50), 6);
    EXPECT_EQ(slider->PinPosition(500), 106);
}

TEST_F(CCustomSliderTest, DegenerateAndHugeLimitsNeverMakeIntegersOfWildDoubles)
{
    // Converting a NaN or a far too large double to an int is undefined in C++, so an empty,
    // infinite or NaN range must be caught before the conversion. Each of these sliders answers
    // with its low end, 6, whatever the value.
    struct Row {
        char const* name;
        double minimum;
        double maximum;
        double value;
    } const rows[] = {
        {"minimum equal to the maximum", 5, 5, 5},
        {"limits beyond them", -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), 0},
        {"limits that are not numbers", kNaN, kNaN, kNaN},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CVeltranoSlider* const odd = Make(row.value, row.minimum, row.maximum, CRectL(10, 30, 123, 42));
        for (double value : {row.value, row.minimum, row.maximum, 1e300, -1e300, kNaN})
            EXPECT_EQ(odd->ValueToPosition(value), 6) << value;
        EXPECT_EQ(odd->CurrentPosition(), 6);
        // The slider leaves the root before it is deleted, so the root is not left with a dead
        // child when the next row adds another.
        root->RemoveChild(odd);
        delete odd;
    }
    // Far outside sane limits a position is pinned, not wrapped.
    EXPECT_GE(slider->ValueToPosition(1e300), 106);
    EXPECT_LE(slider->ValueToPosition(-1e300), 6);

    // A range of zero has no fraction to scale by, so the way back gives the one value there is,
    // 5, for positions inside and outside the slider alike.
    CVeltranoSlider* const flat = Make(5, 5, 5, CRectL(10, 30, 123, 42));
    for (int position : {-100, 6, 56, 106, 1000})
        EXPECT_EQ(double(flat->PositionToValue(position)), 5) << position;
}

// Limits so far apart that their difference overflows a double still map
// linearly onto the positions and back, exactly at both ends.
TEST_F(CCustomSliderTest, LimitsAsFarApartAsTheDoublesReachMapBothWays)
{
    double const most = std::numeric_limits<double>::max();
    struct Row {
        char const* name;
        double minimum;
        double maximum;
    } const rows[] = {
        {"-1e308 ... 1e308", -1e308, 1e308},
        {"the whole of the doubles", -most, most},
        {"0 ... 1e308: the range times the span overflows", 0, 1e308},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CVeltranoSlider* const wide = Make(row.minimum, row.minimum, row.maximum, CRectL(10, 30, 123, 42));
        // The middle and the quarter are built without maximum - minimum, which is infinite in the
        // first two rows: 1e308 - -1e308 passes the largest double, about 1.8e308. In the first
        // row the quarter is -7.5e307 + 2.5e307 = -5e307, a quarter of the 100 pixels along, so 6
        // + 25 = 31.
        double const middle = row.minimum / 2 + row.maximum / 2;
        double const quarter = row.minimum * 0.75 + row.maximum * 0.25;
        EXPECT_EQ(wide->ValueToPosition(row.minimum), 6);
        EXPECT_EQ(wide->ValueToPosition(quarter), 31);
        EXPECT_EQ(wide->ValueToPosition(middle), 56);
        EXPECT_EQ(wide->ValueToPosition(row.maximum), 106);
        EXPECT_EQ(double(wide->PositionToValue(6)), row.minimum) << "not a NaN";
        EXPECT_EQ(double(wide->PositionToValue(106)), row.maximum) << "not infinite";
        EXPECT_DOUBLE_EQ(double(wide->PositionToValue(56)), middle);
        EXPECT_DOUBLE_EQ(double(wide->PositionToValue(31)), quarter);
        // Every position gives a value within the limits, rising.
        double previous = row.minimum;
        // Position 6 has already given the minimum, so the walk starts one pixel further.
        // Comparing each value with the one before catches a mapping that is right at the ends but
        // flat or falling between them.
        for (int position = 7; position <= 106; ++position) {
            double const value = wide->PositionToValue(position);
            ASSERT_TRUE(std::isfinite(value)) << position;
            EXPECT_GT(value, previous) << position;
            previous = value;
        }
        root->RemoveChild(wide);
        delete wide;
    }
}

// A map procedure that bends positions and values as the test says, and
// records what it was called with.
struct MapCall {
    int position;
    double value;
    bool toValue;
    int length;
};

// What Bend is to do and what it has seen. A result counts only while its flag is set, so a row
// can also leave the slider's own linear mapping in place.
struct MapScript {
    int positionResult = 0; // used when `setPosition`
    bool setPosition = false;
    double valueResult = 0; // used when `setValue`
    bool setValue = false;
    std::vector<MapCall> calls;
};

// One procedure serves both directions: with toValue false it may replace the position, with
// toValue true the value. The arguments are recorded before they are changed, so `calls` holds
// what the slider passed in, not what Bend handed back.
void Bend(int& position, CNumber& value, bool toValue, CSliderControl const&, int length, void* data)
{
    auto& script = *static_cast<MapScript*>(data);
    script.calls.push_back({position, value, toValue, length});
    if (!toValue && script.setPosition)
        position = script.positionResult;
    if (toValue && script.setValue)
        value = script.valueResult;
}

TEST_F(CCustomSliderTest, AMapProcedureBendsTheMappingWithinTheRange)
{
    MapScript script;
    slider->SetMapProc(&Bend, &script);
    // positionResult is an offset from the low end, not a position: 25 ends at 6 + 25 = 31.
    // Offsets outside 0 ... 100 are held to the ends, so -5 gives 6 and 1000 gives 106.
    struct Row {
        char const* name;
        bool setPosition;
        int positionResult;
        double value;
        int position;
    } const rows[] = {
        {"left alone: the linear place", false, 0, 50, 56},
        {"moved", true, 25, 50, 31},
        {"below the range: the low end", true, -5, 50, 6},
        {"beyond the range: the high end", true, 1000, 50, 106},
        {"at its end", true, 100, 0, 106},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // A new MapScript also empties `calls`, which the check for exactly one call needs. The
        // slider was given the address of `script`, so assigning to it takes effect without
        // another SetMapProc.
        script = MapScript {row.positionResult, row.setPosition};
        EXPECT_EQ(slider->ValueToPosition(row.value), row.position);
        ASSERT_EQ(script.calls.size(), 1u);
        EXPECT_EQ(script.calls[0].position, int(row.value)) << "the unmapped offset from the low end";
        EXPECT_EQ(script.calls[0].value, row.value);
        EXPECT_FALSE(script.calls[0].toValue);
        EXPECT_EQ(script.calls[0].length, 100);
    }

    // With a procedure set the value is clamped, unlike the plain way back: position 300 hands in
    // the offset 294 and gives 100, not 294.
    struct Back {
        char const* name;
        bool setValue;
        double valueResult;
        int position;
        double value;
    } const backs[] = {
        {"left alone", false, 0, 56, 50},
        {"bent", true, 80, 56, 80},
        {"bent past the maximum: clamped", true, 180, 56, 100},
        {"bent below the minimum: clamped", true, -3, 56, 0},
        {"bent to no number: the minimum", true, kNaN, 56, 0},
        {"from a position outside: clamped", false, 0, 300, 100},
    };
    for (Back const& back : backs) {
        SCOPED_TRACE(back.name);
        script = MapScript {};
        script.setValue = back.setValue;
        script.valueResult = back.valueResult;
        EXPECT_EQ(double(slider->PositionToValue(back.position)), back.value);
        ASSERT_EQ(script.calls.size(), 1u);
        EXPECT_EQ(script.calls[0].position, back.position - 6);
        EXPECT_TRUE(script.calls[0].toValue);
    }

    // Without a procedure its data is dropped as well.
    slider->SetMapProc(nullptr, &script);
    // The last row left one call on record. It has to go first, or an empty list below could not
    // show that Bend is no longer called.
    script.calls.clear();
    EXPECT_EQ(slider->ValueToPosition(50), 56);
    EXPECT_TRUE(script.calls.empty());
}

TEST_F(CCustomSliderTest, ArrowKeysStepByAHundredthOfTheRange)
{
    // The raise to 1 depends on the range as well as on the hundredth: range 10 has 0.1 raised to
    // 1, while ranges 4 and 5 keep 0.04 and 0.05. Range 300 already steps by 3 and needs no raise.
    struct Row {
        char const* name;
        double minimum;
        double maximum;
        double step;
    } const rows[] = {
        {"range 10: a hundredth raised to 1", 0, 10, 1.0},
        {"range 4: a hundredth", 0, 4, 0.04},
        {"range 300: a hundredth", -100, 200, 3.0},
        {"range 5 exactly: not raised", 0, 5, 0.05},
        {"a range beyond the doubles: a hundredth of it", -1e308, 1e308, 2e306},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        double const middle = row.minimum / 2 + row.maximum / 2;
        slider->SetValueAndLimits(middle, row.minimum, row.maximum);
        EXPECT_DOUBLE_EQ(double(slider->KeyStep()), row.step);
        root->values.clear();
        // 124 and 126 step up, 123 and 125 step down. For 0 ... 10 the value runs 5, 6, 7, 6, 5,
        // and each key sends one message of kind 3, hence the four counted below.
        ASSERT_TRUE(slider->HandleKeyboard(test::KeyDownMessage(124)));
        EXPECT_DOUBLE_EQ(double(slider->GetValue()), middle + row.step) << "right";
        ASSERT_TRUE(slider->HandleKeyboard(test::KeyDownMessage(126)));
        EXPECT_DOUBLE_EQ(double(slider->GetValue()), middle + 2 * row.step) << "up";
        ASSERT_TRUE(slider->HandleKeyboard(test::KeyDownMessage(123)));
        ASSERT_TRUE(slider->HandleKeyboard(test::KeyDownMessage(125)));
        EXPECT_DOUBLE_EQ(double(slider->GetValue()), middle) << "left and down";
        ASSERT_EQ(root->values.size(), 4u);
        EXPECT_EQ(root->values[0].kind, 3);
        EXPECT_DOUBLE_EQ(root->values[0].value, middle + row.step);
        EXPECT_DOUBLE_EQ(root->values[0].previous, middle);
        EXPECT_DOUBLE_EQ(root->values[0].start, middle);
    }
}

TEST_F(CCustomSliderTest, KeysAtTheEndsOrWithoutTheSliderActiveChangeNothing)
{
    slider->SetValue(100);
    EXPECT_TRUE(slider->HandleKeyboard(test::KeyDownMessage(124))) << "consumed";
    EXPECT_TRUE(root->values.empty()) << "nothing to report at the maximum";
    EXPECT_FALSE(slider->HandleKeyboard(test::KeyDownMessage(36))) << "Return is not the slider's";
    slider->Decrement(kNaN);
    EXPECT_EQ(double(slider->GetValue()), 100) << "a step that is not a number goes nowhere";

    // The left key would take 100 to 99 if it were heard, so an unchanged value means something
    // here; the right key could not tell at the maximum. Each state is undone before the next is
    // set, so inactive, disabled and hidden are tried one at a time.
    root->Deactivate();
    EXPECT_FALSE(slider->HandleKeyboard(test::KeyDownMessage(123)));
    root->Activate();
    slider->Disable();
    EXPECT_FALSE(slider->HandleKeyboard(test::KeyDownMessage(123)));
    slider->Enable();
    slider->Hide();
    EXPECT_FALSE(slider->HandleKeyboard(test::KeyDownMessage(123)));
    EXPECT_EQ(double(slider->GetValue()), 100);
    EXPECT_TRUE(root->values.empty());
}

TEST_F(CCustomSliderTest, SetValueAndLimitsChecksAndRedrawsOnlyAChange)
{
    // The first drawing leaves nothing invalid, so the region read after the call below comes from
    // that call alone.
    root->Display();
    // The limits are settled before the value: the maximum 3 is raised to 10, and then the value 5
    // is clamped into 10 ... 10.
    slider->SetValueAndLimits(5, 10, 3);
    EXPECT_EQ(double(slider->GetValue()), 10);
    EXPECT_EQ(double(slider->GetMinimum()), 10);
    EXPECT_EQ(double(slider->GetMaximum()), 10) << "raised to the minimum";
    EXPECT_FALSE(Invalid().IsEmpty());
    root->Display();
    slider->SetValueAndLimits(10, 10, 10);
    EXPECT_TRUE(Invalid().IsEmpty()) << "nothing changed";
    slider->SetValueAndLimits(kNaN, 10, 10);
    EXPECT_TRUE(Invalid().IsEmpty()) << "not a number is the minimum, as before";
    EXPECT_TRUE(root->values.empty()) << "no message";
}

TEST_F(CCustomSliderTest, SetStateRedrawsTheIndicatorsPlacesOrTheWholeSlider)
{
    root->Display();
    ASSERT_TRUE(Invalid().IsEmpty());

    // 50 -> 60: the indicators at 56 and 66 (local x 51 ... 72, y 3 ... 12)
    // grown by 5, within the slider, in the window.
    slider->SetState(0, 60, 0, true);
    EXPECT_EQ(double(slider->GetValue()), 60);
    // The grown box would run from y = -2 to 17; cut to the slider's height of 12 and shifted by
    // 10 it is 10 ... 22. Across, 51 ... 72 grows to 46 ... 77.
    EXPECT_TRUE(Invalid().Equals(CRegion(CRectL(10 + 46, 10, 10 + 77, 22)))) << testing::PrintToString(Invalid().GetBounds());
    root->Display();

    // A value beyond the maximum is clamped; no move, nothing to draw.
    slider->SetState(0, 100, 0, true);
    // Draws away the move from 60 to 100, so that the next reading shows only what the value 250
    // caused.
    root->Display();
    slider->SetState(0, 250, 0, true);
    EXPECT_EQ(double(slider->GetValue()), 100);
    EXPECT_TRUE(Invalid().IsEmpty());

    // A flag that changes redraws the whole slider and keeps other bits.
    slider->SetState(CCustomSlider::kTracking | 0x100, 100, 300, true);
    EXPECT_TRUE(Invalid().Equals(CRegion(CRectL(10, 10, 123, 22))));
    CFlags<unsigned int> flags;
    CNumber value;
    int position = 0;
    slider->GetState(flags, value, position);
    EXPECT_EQ(flags.Get(), CCustomSlider::kTracking) << "only the four state bits are taken";
    EXPECT_EQ(position, 106) << "while tracking, the stored position, pinned";
    root->Display();

    // While tracking, the stored position moves the indicator, not the value.
    slider->SetState(CCustomSlider::kTracking, 100, 20, true);
    // The value 100 alone would put the indicator at 106; with kTracking set the stored 20 wins.
    EXPECT_EQ(slider->CurrentPosition(), 20);
    CRegion moved;
    // At 20 the indicator spans 15 ... 26, grown 10 ... 31. At 106 it spans 101 ... 112, grown 96
    // ... 117 and cut to the width of 113. The two boxes do not touch, so the expected region is
    // their union and not one box around both.
    CRegion::UnionF(CRegion(CRectL(10 + 10, 10, 10 + 31, 22)), CRegion(CRectL(10 + 96, 10, 10 + 113, 22)), moved);
    EXPECT_TRUE(Invalid().Equals(moved)) << "the indicators at 106 and 20, grown by 5";
}

TEST_F(CCustomSliderTest, RolloverFollowsTheMouse)
{
    root->Display();
    CMouseState const over(CPointD(56, 6), CKeyboardMod(), CSystemTime());
    // Entering sets the flag and redraws, moving with the flag already set redraws nothing, and
    // leaving clears the flag without touching the value.
    slider->MouseEnter(over);
    CFlags<unsigned int> flags;
    CNumber value;
    int position = 0;
    slider->GetState(flags, value, position);
    EXPECT_EQ(flags.Get(), CCustomSlider::kRollover);
    EXPECT_FALSE(Invalid().IsEmpty());
    root->Display();
    slider->MouseMove(over);
    EXPECT_TRUE(Invalid().IsEmpty()) << "already over";
    slider->MouseLeave();
    slider->GetState(flags, value, position);
    EXPECT_EQ(flags.Get(), 0u);
    EXPECT_EQ(double(value), 50);
}

struct MultiCall {
    unsigned int count;
    double x;
    double valueThen;
};

// The value is read while the click is still being handled; that is how the test can tell that the
// procedure runs before the default is restored.
void RecordMultiClick(CMouseClick const& click, unsigned int count, CCustomSlider& slider, void* data)
{
    static_cast<std::vector<MultiCall>*>(data)->push_back({count, click.Where().x, slider.GetValue()});
}

TEST_F(CCustomSliderTest, ADoubleClickOnTheIndicatorRestoresTheDefault)
{
    std::vector<MultiCall> calls;
    slider->SetMultiClickProc(&RecordMultiClick, &calls);
    slider->SetDoubleClickDefault(20);
    slider->SetShiftDoubleClickDefault(80);
    // The indicator at 56 spans x 51 ... 61 and y 3 ... 11.
    struct Row {
        // Each x is meant against the indicator at `before` + 6. Value 20 puts it at 26, so 20 + 6
        // hits; value 80 puts it at 86, spanning 81 ... 91, so the click at 20 only meets the
        // track.
        char const* name;
        double x;
        unsigned int count;
        unsigned int modifiers;
        double before;
        double after;
        std::vector<SentValue> sent;
    } const rows[] = {
        {"on the indicator", 56, 2, 0, 50, 20, {Numbers(5, 20, 50, 50, kSliderID)}},
        {"with Shift: the shift default", 20 + 6, 2, CKeyboardMod::kShift, 20, 80, {Numbers(5, 80, 20, 20, kSliderID)}},
        {"on the track beside it", 20, 2, 0, 80, 80, {}},
        {"a triple click", 80 + 6, 3, 0, 80, 80, {}},
        {"already at the default", 20 + 6, 2, 0, 20, 20, {}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // This places the indicator for the row's click. Both records are emptied afterwards, so
        // they hold nothing but what the click itself causes.
        slider->SetValue(row.before);
        root->values.clear();
        calls.clear();
        slider->MultiClick(ClickAt(row.x, 6, row.modifiers), row.count);
        EXPECT_EQ(double(slider->GetValue()), row.after);
        EXPECT_EQ(root->values, row.sent);
        ASSERT_EQ(calls.size(), 1u) << "the procedure hears every multi-click";
        EXPECT_EQ(calls[0].count, row.count);
        EXPECT_EQ(calls[0].valueThen, row.before) << "before the default is restored";
    }

    // Without a default nothing is restored; the shift default alone does
    // nothing either, and a default outside the limits is clamped.
    slider->ClearDoubleClickDefault();
    // The shift default of 80 is still set at this point, yet the Shift double click leaves 50: it
    // counts only beside a plain default.
    slider->SetValue(50);
    slider->MultiClick(ClickAt(56, 6, CKeyboardMod::kShift), 2);
    EXPECT_EQ(double(slider->GetValue()), 50);
    slider->SetDoubleClickDefault(400);
    slider->ClearShiftDoubleClickDefault();
    // With the shift default cleared, a Shift double click falls back to the plain default, and
    // 400 is clamped to 100.
    slider->MultiClick(ClickAt(56, 6, CKeyboardMod::kShift), 2);
    EXPECT_EQ(double(slider->GetValue()), 100);
}

TEST_F(CCustomSliderTest, HitTestsFloorTheMousePoint)
{
    // The indicator at 56: x 51 ... 61, y 3 ... 11 (local).
    struct Row {
        // The indicator takes whole pixels: 50.9 counts as 50 and misses, 61.99 counts as 61 and
        // hits. Track and drag drop the fraction toward zero, which shows only below zero: -0.5
        // becomes 0 and is on the track, -100.5 becomes -100 and still drags, while -101 does not.
        // The drag area ends 100 beyond the sides and 50 below the slider: 113 + 100 = 213 and 12
        // + 50 = 62 are the first pixels outside.
        double x;
        double y;
        bool indicator;
        bool track;
        bool drag;
    } const rows[] = {
        {56, 6, true, true, true},
        {50.9, 6, false, true, true},
        {51, 3, true, true, true},
        {61.99, 11.99, true, true, true},
        {62, 6, false, true, true},
        {20, -0.5, false, true, true}, // the hit band truncates toward zero
        {-100, 6, false, false, true},
        {-100.5, 6, false, false, true},
        {-101, 6, false, false, false},
        {212.9, 61.9, false, false, true},
        {213, 6, false, false, false},
        {56, 62, false, false, false},
        {kNaN, kNaN, false, true, true}, // (0, 0)
        {1e300, 6, false, false, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << row.x << ", " << row.y);
        EXPECT_EQ(slider->InIndicator(CPointD(row.x, row.y)), row.indicator);
        EXPECT_EQ(slider->InTrack(CPointD(row.x, row.y)), row.track);
        EXPECT_EQ(slider->InDrag(CPointD(row.x, row.y)), row.drag);
    }
}

TEST_F(CCustomSliderTest, TheLayoutNameBuildsNothingButTheSkinnedSliderReadsTheKeys)
{
    EXPECT_EQ(MakeLyxaPane("CCustomSlider(width: 60, height: 12);", *root, nullptr), nullptr);

    // The cast gives null for a pane of another class just as for no pane at all, so the one
    // assert below covers both.
    auto* const built = dynamic_cast<CVeltranoSlider*>(MakeLyxaPane(
        "CVeltranoSlider(view_id: 'test/built', width: 60, height: 20, number_value: 3, number_minimum: 1, "
        "slider_maximum: 9, slider_default: 4, control_size: kControlSize_Large, "
        "control_orient: kControlOrient_Right);",
        *root, nullptr));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(double(built->GetValue()), 3);
    EXPECT_EQ(double(built->GetMinimum()), 1);
    EXPECT_EQ(double(built->GetMaximum()), 9);
    EXPECT_EQ(built->GetSize(), kControlSize_Large);
    EXPECT_TRUE(built->IsVertical());
    EXPECT_TRUE(built->IsFlipped());
    EXPECT_EQ(built->ID(), CObjID("test/built"));
    root->InitializeHierarchy();
    // This slider is vertical, so its position runs along y and the 4 lies across it. The click
    // must land on the indicator, or the value would stay at 3.
    built->MultiClick(ClickAt(4, built->CurrentPosition()), 2);
    EXPECT_EQ(double(built->GetValue()), 4) << "slider_default is the double-click default";
}

TEST_F(CCustomSliderTest, OrientationsTellAxisAndSide)
{
    // Right and Down are the flipped sides; Left and Up read the same as plain vertical and
    // horizontal. The number 9, which is none of the named orientations here, behaves like
    // horizontal.
    struct Row {
        EControlOrient orient;
        bool vertical;
        bool flipped;
    } const rows[] = {
        {kControlOrient_Default, false, false}, {kControlOrient_Horizontal, false, false},
        {kControlOrient_Vertical, true, false}, {kControlOrient_Left, true, false},
        {kControlOrient_Right, true, true},     {kControlOrient_Up, false, false},
        {kControlOrient_Down, false, true},     {EControlOrient(9), false, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.orient);
        auto const* oriented = new CVeltranoSlider(*root, CRectL(0, 30, 20, 50), 0, 0, CObjID(), kControlSize_Normal,
                                                   row.orient, 0, 0, 1);
        EXPECT_EQ(oriented->IsVertical(), row.vertical);
        EXPECT_EQ(oriented->IsHorizontal(), !row.vertical);
        EXPECT_EQ(oriented->IsFlipped(), row.flipped);
    }
}

} // namespace
} // namespace Dravon
