#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CEditNumber.h"
#include "controls/EditFixtures.h"
#include "core/CKeyboardMod.h"
#include "core/CObjID.h"
#include "core/CProcess.h"
#include "core/CSystemTime.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "plat/testing/Alert.h"
#include "windows/CMouseState.h"
#include "windows/CWindowState.h"
#include "windows/WindowFixtures.h"

namespace Dravon {
namespace {

using test::EditRoot;
using test::HeardKey;
using test::HeardValue;
using test::KeyDown;
namespace keys = test::keys;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr int kNotHandled = CProcess::kEventNotHandled;

std::string Text(CEditString const& field) { return field.GetString().AsUTF8(); }

struct Settings {
    unsigned int format = 0;
    int digits = 0;
    double value = 0;
    double minimum = -1000;
    double maximum = 1000;
    bool expressionsDisabled = false;
    CObjID id = CObjID("Test/Number");
    unsigned int textOptions = 0;
};

CEditNumber* MakeNumber(CView& parent, Settings const& s)
{
    return new CEditNumber(parent, CRectL(10, 10, 90, 30), CEditString::DefaultWhiteSpace(), 0, 0, s.id,
                           s.textOptions, test::FieldFont(), kAlign_Default, 0, s.format, s.digits, s.value, s.minimum,
                           s.maximum, 1, 10, s.expressionsDisabled);
}

class CEditNumberTest : public test::UITest {
protected:
    EditRoot root;
};

// A window made in code that holds a number field, deleted whether it was
// opened or not: the field goes while the window is still whole (its
// teardown asks the window for the field editor).
TEST_F(CEditNumberTest, AWindowMadeInCodeGoesWithItsField)
{
    for (bool const opened : {false, true}) {
        SCOPED_TRACE(opened ? "opened" : "never opened");
        auto window = std::make_unique<test::TestWindow>(kWin_Document, kWin_CanTarget | kWin_CanBullseye,
                                                         CWindowState(EWindowState(1), CRectL(100, 100, 300, 200)));
        if (opened)
            window->BuildWindow();
        CEditNumber* const number = MakeNumber(*window, Settings {});
        window->InitializeHierarchy();
        EXPECT_EQ(number->GetWindow(), window.get());
        window.reset();
    }
}

// The formats by example, and the integer format beyond 32 bits.
TEST_F(CEditNumberTest, ValuesAreShownByTheirFormat)
{
    struct Case {
        unsigned int format;
        int digits;
        double value;
        std::string text;
    };
    Case const cases[] = {
        {0, 0, 2.5, "3"},
        {0, 0, -2.5, "-3"},
        {CEditNumber::kIntegerPad, 3, 7, "007"},
        {CEditNumber::kIntegerPad, 2, 123, "123"},
        {CEditNumber::kIntegerPad, 3, -7, "0-7"}, // the zeros go before the whole text
        {CEditNumber::kShowPlus, 0, 3, "+3"},
        {CEditNumber::kShowPlus, 0, 0, "0"},
        {CEditNumber::kDecimalNumber | CEditNumber::kDecimalFixed, 2, 2.5, "2.50"},
        {CEditNumber::kDecimalNumber | CEditNumber::kShowPlus, 2, 0.25, "+0.25"},
        // Beyond 32 bits the rounded value shows whole, every digit of it.
        {0, 0, 5e9 + 0.5, "5000000001"},
        {0, 0, -5e9, "-5000000000"},
        {0, 0, 1.5e19, "15000000000000000000"},
        {0, 0, 1e300, "1" + std::string(300, '0')},
        {0, 0, -1e300, "-1" + std::string(300, '0')},
        // Pad widths count at most 20 digits.
        {CEditNumber::kIntegerPad, 400, 1, "00000000000000000001"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        Settings s;
        s.format = c.format;
        s.digits = c.digits;
        s.value = c.value;
        s.minimum = -1e308;
        s.maximum = 1e308;
        EXPECT_EQ(Text(*MakeNumber(root, s)), c.text);
    }
}

// A whole value of any size set on an integer field reads back from its
// text as itself, also once the user completes the entry with Return: the
// text shows every digit and reading it loses nothing.
TEST_F(CEditNumberTest, AWholeValueOfAnySizeReadsBackAsItself)
{
    struct Case {
        unsigned int format;
        double value;
    } const cases[] = {
        {0, 1e300},
        {0, -1e300},
        {0, std::numeric_limits<double>::max()},
        {0, std::numeric_limits<double>::lowest()},
        {0, 9223372036854775808.0},
        {0, 1.5e19},
        {0, 123456789012345678.0},
        {CEditNumber::kShowPlus, 1e300},
        {CEditNumber::kIntegerPad, 4e18},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in format " << c.format);
        Settings s;
        s.format = c.format;
        s.digits = 3;
        s.minimum = std::numeric_limits<double>::lowest();
        s.maximum = std::numeric_limits<double>::max();
        CEditNumber* const number = MakeNumber(root, s);
        number->SetValue(c.value);
        std::string const text = Text(*number);
        EXPECT_EQ(text.find_first_not_of("+-0123456789"), std::string::npos) << text;
        EXPECT_EQ(double(number->GetValue()), c.value);
        EXPECT_EQ(double(number->RawValue()), c.value);
        EXPECT_TRUE(number->IsValueInRange());
        number->SetEditable(true);
        THandlerInfo event = KeyDown(keys::kReturn, u"\r");
        number->HandleEditStringEvent(event);
        EXPECT_EQ(double(number->GetValue()), c.value);
        EXPECT_EQ(Text(*number), text);
    }
}

// Against the C library: fixed decimals as "%.*f" (where a double holds
// all the digits shown: 15 significant), integers as round() in 64 bits,
// over random values from a fixed seed.
TEST_F(CEditNumberTest, FormatsAgreeWithTheCLibrary)
{
    std::mt19937_64 random(59);
    std::uniform_real_distribution<double> magnitude(-9.0, 12.0);
    std::uniform_int_distribution<int> digitCount(0, 22);
    Settings s;
    s.minimum = -1e308;
    s.maximum = 1e308;
    CEditNumber* const number = MakeNumber(root, s);
    for (int i = 0; i < 400; ++i) {
        double const value = (random() % 2 ? -1 : 1) * std::pow(10.0, magnitude(random));
        int const digits = digitCount(random);
        char expected[512];
        std::snprintf(expected, sizeof expected, "%.*f", std::min(digits, 20), value);
        number->SetFormatDigits(digits);
        number->SetDecimalFormat(true);
        number->SetFixedDecimal(true);
        int const whole = std::max(0, int(std::floor(std::log10(std::fabs(value)))) + 1);
        if (whole + std::min(digits, 20) <= 15)
            EXPECT_EQ(number->ConvertValToStr(value).AsUTF8(), std::string(expected)) << value << " at " << digits;
        number->SetDecimalFormat(false);
        double const rounded = std::round(value);
        std::snprintf(expected, sizeof expected, "%lld",
                      rounded >= 9.2233720368547758e18 ? std::numeric_limits<long long>::max()
                                                       : static_cast<long long>(rounded));
        EXPECT_EQ(number->ConvertValToStr(value).AsUTF8(), std::string(expected)) << value;
    }
}

// The entry's value: arithmetic, the previous value for what is no number,
// and, without expressions, only text that is all number.
TEST_F(CEditNumberTest, EntriesAreReadAsNumbers)
{
    struct Case {
        char const* text;
        bool expressionsDisabled;
        bool valid;
        double value;
    };
    Case const cases[] = {
        {"3*4", false, true, 12},
        {"(2+", false, false, 5},          // unfinished: the previous value
        {"2 + 3 * (4 - 1)", false, true, 11},
        {"1/0", false, true, 3.4028234663852886e38},
        {"10^400-10^400", false, false, 5}, // no number: infinity less infinity
        {"7", true, true, 7},
        {" 7.5 ", true, true, 7.5},
        {"1e3", true, true, 1000},
        {"3*4", true, false, 5},
        {"12abc", true, false, 5},         // pasted words are no number
        {"", true, false, 5},
        {"inf", true, false, 5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        Settings s;
        s.value = 5;
        s.format = CEditNumber::kDecimalNumber;
        s.expressionsDisabled = c.expressionsDisabled;
        s.minimum = -1e300;
        s.maximum = 1e300;
        CEditNumber* const number = MakeNumber(root, s);
        number->SetString(c.text);
        EXPECT_EQ(number->IsNumericEntryValid(), c.valid);
        EXPECT_EQ(double(number->RawValue()), c.value);
    }
}

// The range test works at the precision of the decimal digits, in doubles:
// what is not finite or too large for any integer is out of range.
TEST_F(CEditNumberTest, RangeIsJudgedAtTheFieldsPrecision)
{
    struct Case {
        char const* text;
        int digits;
        bool inRange;
    };
    Case const cases[] = {
        {"12.004", 2, true}, // 1200 <= 1200
        {"12.006", 2, false},
        {"0.996", 2, true},
        {"0.994", 2, false},
        {"12.4", 0, false}, // no digits: exact
        {"12", 0, true},
        {"1/0", 2, false},            // the parser's 3.4e38
        {"10^300", 2, false},
        {"-10^300", 2, false},
        {"12.0000000001", 25, false}, // 25 digits count as 20
        {"12.00000000000000000001", 25, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " at " << c.digits);
        Settings s;
        s.format = CEditNumber::kDecimalNumber;
        s.digits = c.digits;
        s.minimum = 1;
        s.maximum = 12;
        CEditNumber* const number = MakeNumber(root, s);
        number->SetString(c.text);
        EXPECT_EQ(number->IsValueInRange(), c.inRange);
    }

    // Values a callback reads that are not finite are never in range.
    for (double const value : {kNaN, kInfinity, -kInfinity, 1e300}) {
        SCOPED_TRACE(value);
        Settings s;
        s.digits = 2;
        s.minimum = -kInfinity;
        s.maximum = kInfinity;
        CEditNumber* const number = MakeNumber(root, s);
        static double sValue;
        sValue = value;
        number->SetStrToVal(
            [](CEditNumber&, CString const&, CNumber& out, void*) {
                out = sValue;
                return true;
            },
            nullptr);
        EXPECT_EQ(number->IsValueInRange(), value == 1e300);
    }
}

// A value that is no number is stored as the minimum (it used to stay, out
// of every range).
TEST_F(CEditNumberTest, AValueThatIsNoNumberTakesTheMinimum)
{
    Settings s;
    s.minimum = -3;
    s.maximum = 9;
    s.value = kNaN;
    CEditNumber* const number = MakeNumber(root, s);
    EXPECT_EQ(double(number->GetValue()), -3);
    number->SetValue(4);
    number->SetValue(kNaN);
    EXPECT_EQ(Text(*number), "-3");
}

// Stepping clamps, or wraps with the wrap-around format; every step ends,
// whatever the numbers.
TEST_F(CEditNumberTest, SteppingClampsOrWraps)
{
    struct Case {
        char const* name;
        bool wrap;
        double minimum;
        double maximum;
        double value;
        double delta;
        double result;
    };
    Case const cases[] = {
        {"clamped up", false, 0, 100, 90, 20, 100},
        {"clamped down", false, 0, 100, 10, -20, 0},
        {"not a number clamps to the minimum", false, 0, 100, 10, kNaN, 0},
        {"350 + 20 wraps to 10", true, 0, 360, 350, 20, 10},
        {"340 + 20 is the maximum, which wraps to the minimum", true, 0, 360, 340, 20, 0},
        {"10 - 20 wraps to 350", true, 0, 360, 10, -20, 350},
        {"limits the wrong way round", true, 360, 0, 350, 20, 10},
        {"equal limits", true, 5, 5, 5, 3, 5},
        {"not a number wraps to the minimum", true, 0, 360, 10, kNaN, 0},
        {"infinite steps wrap to the minimum", true, 0, 360, 10, kInfinity, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        s.format = c.wrap ? CEditNumber::kWrapAround : 0;
        s.minimum = c.minimum;
        s.maximum = c.maximum;
        s.value = c.value;
        CEditNumber* const number = MakeNumber(root, s);
        EXPECT_EQ(double(number->IncrementValue(c.value, c.delta)), c.result);
    }

    // Huge steps end within the range (the old loop added the range until
    // the offset was not negative: forever, here).
    Settings s;
    s.format = CEditNumber::kWrapAround;
    s.minimum = 0;
    s.maximum = 360;
    CEditNumber* const number = MakeNumber(root, s);
    for (double const delta : {1e300, -1e300, 3.4028234663852886e38, -1e20}) {
        double const stepped = number->IncrementValue(10, delta);
        EXPECT_GE(stepped, 0);
        EXPECT_LT(stepped, 360);
    }
}

// The arrow keys step by the minor increment, with Shift by the major, and
// report code 3 with (new, old, old); a step that changes nothing is
// silent.
TEST_F(CEditNumberTest, ArrowKeysStep)
{
    Settings s;
    s.value = 5;
    s.minimum = 0;
    s.maximum = 20;
    CEditNumber* const number = MakeNumber(root, s);
    number->SetEditable(true);
    root.Forget();
    struct Case {
        THandlerInfo event;
        double value;
    };
    Case const cases[] = {
        {KeyDown(keys::kUp, std::u16string(1, keys::kUpChar)), 6},
        {KeyDown(keys::kUp, std::u16string(1, keys::kUpChar), plat::ui::kModifierShift), 16},
        {KeyDown(keys::kUp, std::u16string(1, keys::kUpChar), plat::ui::kModifierShift), 20},
        {KeyDown(keys::kUp, std::u16string(1, keys::kUpChar)), 20},
        {KeyDown(keys::kDown, std::u16string(1, keys::kDownChar)), 19},
    };
    for (Case c : cases) {
        EXPECT_EQ(number->HandleEditStringEvent(c.event), 0);
        EXPECT_EQ(Text(*number), std::to_string(int(c.value)));
    }
    EXPECT_EQ(root.values, (std::vector<HeardValue>{{3, 6, 5, 5}, {3, 16, 6, 6}, {3, 20, 16, 16}, {3, 19, 20, 20}}));
    EXPECT_TRUE(root.keys.empty());
}

// Keys a number field refuses go on to the dialog instead of beeping.
TEST_F(CEditNumberTest, RefusedKeysGoToTheDialog)
{
    struct Case {
        char const* name;
        double minimum;
        bool expressionsDisabled;
        THandlerInfo event;
        bool taken;
    };
    Case const cases[] = {
        {"a digit", 0, false, KeyDown(keys::kOne, u"1"), true},
        {"a letter", 0, false, KeyDown(keys::kE, u"e"), false},
        {"an operator", 0, false, KeyDown(67, u"*"), true},
        {"an operator without expressions", 0, true, KeyDown(67, u"*"), false},
        {"minus under a negative minimum", -5, true, KeyDown(27, u"-"), true},
        {"minus under a minimum of 0", 0, true, KeyDown(27, u"-"), false},
        {"a decimal point", 0, false, KeyDown(47, u"."), true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EditRoot here;
        Settings s;
        s.minimum = c.minimum;
        s.expressionsDisabled = c.expressionsDisabled;
        CEditNumber* const number = MakeNumber(here, s);
        number->SetEditable(true);
        here.Forget();
        THandlerInfo event = c.event;
        EXPECT_EQ(number->HandleEditStringEvent(event), c.taken ? kNotHandled : 0);
        EXPECT_EQ(here.keys.empty(), c.taken);
    }
}

// Typing past the maximum reports the clamped value; Return then shows the
// out-of-range alert with the limits filled in, corrects the text and keeps
// the focus; with no process in front no alert shows and the entry goes.
TEST_F(CEditNumberTest, AnEntryOutOfRangeIsCorrectedAndAlerted)
{
    CProcess process(false);
    ASSERT_TRUE(process.IsFrontProcess());
    plat::testing::AlertRecorder alerts;
    Settings s;
    s.value = 40;
    s.minimum = 0;
    s.maximum = 100;
    CEditNumber* const number = MakeNumber(root, s);
    number->SetEditable(true);
    root.Forget();

    number->SetString("150");
    number->Changed();
    EXPECT_EQ(root.values, (std::vector<HeardValue>{{4, 100, 40, 40}}));
    number->Changed(); // the number did not change again
    EXPECT_EQ(root.values.size(), 1u);
    root.Forget();

    THandlerInfo event = KeyDown(keys::kReturn, u"\r");
    EXPECT_EQ(number->HandleEditStringEvent(event), 0);
    EXPECT_EQ(Text(*number), "100");
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_NE(alerts.Alerts()[0].message.find("A value between 0 and 100 is"), std::string::npos)
        << alerts.Alerts()[0].message;
    EXPECT_NE(alerts.Alerts()[0].message.find("required. Closest value inserted."), std::string::npos);
    EXPECT_EQ(root.values, (std::vector<HeardValue>{{5, 100, 100, 100}}));
    EXPECT_TRUE(root.commands.empty()); // refused: the key goes no further
    EXPECT_TRUE(number->IsEditable());

    // Not a number: the previous value returns, with the other alert.
    root.Forget();
    number->SetString("(2+");
    EXPECT_FALSE(number->ConfirmSurrender(false));
    EXPECT_EQ(Text(*number), "100");
    ASSERT_EQ(alerts.Alerts().size(), 2u);
    EXPECT_NE(alerts.Alerts()[1].message.find("Invalid numeric entry. A value between 0 and 100 is required.  "
                                              "Previous value inserted."),
              std::string::npos)
        << alerts.Alerts()[1].message;

    // Silently: corrected and let go.
    number->SetString("-5");
    EXPECT_TRUE(number->ConfirmSurrender(true));
    EXPECT_EQ(Text(*number), "0");
    EXPECT_EQ(alerts.Alerts().size(), 2u);

    // Without the alert the corrected entry is accepted like a good one.
    number->SetNoRangeAlert(true);
    number->SetString("300");
    EXPECT_TRUE(number->Entered());
    EXPECT_EQ(Text(*number), "100");
    EXPECT_EQ(alerts.Alerts().size(), 2u);
}

TEST_F(CEditNumberTest, NoAlertShowsWhenTheProcessIsNotInFront)
{
    plat::testing::AlertRecorder alerts;
    Settings s;
    s.minimum = 1;
    s.maximum = 12;
    CEditNumber* const number = MakeNumber(root, s);
    number->SetEditable(true);
    root.Forget();
    number->SetString("150");
    THandlerInfo event = KeyDown(keys::kReturn, u"\r");
    EXPECT_EQ(number->HandleEditStringEvent(event), 0);
    EXPECT_TRUE(alerts.Alerts().empty());
    EXPECT_EQ(Text(*number), "12");
    EXPECT_EQ(root.Codes(), (std::vector<int>{5}));
    EXPECT_EQ(root.commands.size(), 1u);
}

// A mixed field shows no text and keeps its value; a click ends the mixed
// state and reports code 2.
TEST_F(CEditNumberTest, AMixedFieldIsClearedByAClick)
{
    Settings s;
    s.value = 42;
    CEditNumber* const number = MakeNumber(root, s);
    number->SetMixed(true);
    EXPECT_EQ(Text(*number), "");
    number->SetString("7");
    EXPECT_EQ(double(number->GetValue()), 42);
    EXPECT_TRUE(number->IsNumericEntryValid());
    root.Forget();
    number->Click(CMouseClick(CPointD(20, 20), CKeyboardMod(), CSystemTime(), CObjID()));
    EXPECT_FALSE(number->GetMixed());
    EXPECT_EQ(Text(*number), "42");
    EXPECT_EQ(root.values, (std::vector<HeardValue>{{2, 42, 42, 42}}));
    number->Click(CMouseClick(CPointD(20, 20), CKeyboardMod(), CSystemTime(), CObjID()));
    EXPECT_EQ(root.values.size(), 1u);
}

// A scrub reports its beginning, each step (value, value before, start)
// and its end, then code 2 when it changed the value.
TEST_F(CEditNumberTest, ScrubbingReportsEachPhase)
{
    Settings s;
    s.value = 10;
    s.minimum = 0;
    s.maximum = 100;
    CEditNumber* const number = MakeNumber(root, s);
    CMouseState const plain {CPointD(), CKeyboardMod(), CSystemTime()};
    CMouseState const shifted {CPointD(), CKeyboardMod(CKeyboardMod::kShift), CSystemTime()};
    number->ScrubEdit(plain, 0, 6, false);
    number->ScrubEdit(plain, 3, 7, false);
    number->ScrubEdit(shifted, 2, 7, false);
    number->ScrubEdit(plain, 0, 8, false);
    EXPECT_EQ(Text(*number), "33");
    EXPECT_EQ(root.values, (std::vector<HeardValue>{
                               {6, 10, 10, 10}, {7, 13, 10, 10}, {7, 33, 13, 10}, {8, 33, 10, 10}, {2, 33, 10, 10}}));

    // A scrub that ends where it began sends no code 2.
    root.Forget();
    number->ScrubEdit(plain, 0, 6, false);
    number->ScrubEdit(plain, 0, 8, false);
    EXPECT_EQ(root.Codes(), (std::vector<int>{6, 8}));
}

// From a layout: the value, limits, increments, format and digits; never
// multi-line; refused keys go on.
TEST_F(CEditNumberTest, IsBuiltFromALayout)
{
    CPane* const pane = MakeLyxaPane("CEditNumber(width: 40, height: 20, view_id: 'Test/Frame', number_value: 5,"
                                     " number_minimum: 1, number_maximum: 12, increment: 2, decimal_digits: 0,"
                                     " text_multi_line: true, integer_pad: true);",
                                     root, nullptr);
    auto* const number = dynamic_cast<CEditNumber*>(pane);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(double(number->GetMinimum()), 1);
    EXPECT_EQ(double(number->GetMaximum()), 12);
    EXPECT_EQ(double(number->GetMinorInc()), 2);
    EXPECT_EQ(double(number->GetMajorInc()), 20);
    EXPECT_EQ(Text(*number), "5");
    unsigned int const options = number->GetOptions().Get();
    EXPECT_EQ(options & CEditString::kMultiLine, 0u);
    EXPECT_NE(options & CEditString::kIgnoreInvalid, 0u);
    number->Increment(2);
    EXPECT_EQ(Text(*number), "7");
}

} // namespace
} // namespace Dravon
