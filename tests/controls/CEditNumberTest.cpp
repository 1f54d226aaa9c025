#include <string>

#include <gtest/gtest.h>

#include "controls/CEditNumber.h"
#include "core/CObjID.h"

namespace Dravon {
namespace {

std::string Text(CEditString const& field) { return field.GetString().AsUTF8(); }

class CEditNumberTest : public testing::Test {
protected:
    CEditNumberTest() : root(nullptr, nullptr, CRectL(0, 0, 200, 100), 0, 0, 0, 0, CObjID()) {}

    CEditNumber* Field(unsigned int format, int digits, double value, double minimum = -1000,
                       double maximum = 1000, bool expressionsDisabled = false)
    {
        return new CEditNumber(root, CRectL(0, 0, 60, 20), 0, 0, CObjID(), 0, format, digits, value, minimum,
                               maximum, expressionsDisabled);
    }

    CView root;
};

// The text a value is shown as, by format.
TEST_F(CEditNumberTest, ValuesAreShownByTheirFormat)
{
    struct Case {
        unsigned int format;
        int digits;
        double value;
        char const* text;
    };
    Case const cases[] = {
        {0, 0, 2.5, "3"},
        {0, 0, -2.5, "-3"},
        {CEditNumber::kIntegerPad, 3, 7, "007"},
        {CEditNumber::kIntegerPad, 2, 123, "123"},
        {CEditNumber::kShowPlus, 0, 3, "+3"},
        {CEditNumber::kShowPlus, 0, 0, "0"},
        {CEditNumber::kDecimalNumber | CEditNumber::kDecimalFixed, 2, 2.5, "2.50"},
        {CEditNumber::kDecimalNumber | CEditNumber::kShowPlus, 2, 0.25, "+0.25"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Text(*Field(c.format, c.digits, c.value)), c.text);
    }
}

// The value stays within the limits; typed text is read back, arithmetic
// included, and text that is no number leaves the stored value.
TEST_F(CEditNumberTest, TheValueIsPinnedAndReadFromTheText)
{
    CEditNumber* const field = Field(CEditNumber::kDecimalNumber, 1, 50, 0, 100);
    field->SetValue(250);
    EXPECT_EQ(double(field->GetValue()), 100);
    EXPECT_EQ(Text(*field), "100");
    field->SetString("2*3+0.5");
    EXPECT_EQ(double(field->GetValue()), 6.5);
    field->SetString("banana");
    EXPECT_EQ(double(field->GetValue()), 6.5);
    field->SetString("-7");
    EXPECT_FALSE(field->IsValueInRange());
    EXPECT_EQ(double(field->GetValue()), 0);

    // Narrower limits pin the value at once.
    field->SetValue(80);
    field->SetLimits(10, 20);
    EXPECT_EQ(double(field->GetValue()), 20);
}

// In range at the precision of the decimal digits: 100.04 is 100.0 there.
TEST_F(CEditNumberTest, RangeIsJudgedAtTheFieldsPrecision)
{
    CEditNumber* const field = Field(CEditNumber::kDecimalNumber, 1, 0, 0, 100, true);
    struct Case {
        char const* text;
        bool inRange;
    };
    Case const cases[] = {{"100.04", true}, {"100.06", false}, {"-0.04", true}, {"-0.16", false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        field->SetString(c.text);
        EXPECT_EQ(field->IsValueInRange(), c.inRange);
    }
}

// A mixed field shows no text and keeps its stored value.
TEST_F(CEditNumberTest, AMixedFieldShowsNothingAndKeepsItsValue)
{
    CEditNumber* const field = Field(0, 0, 42);
    field->SetMixed(true);
    EXPECT_EQ(Text(*field), "");
    EXPECT_EQ(double(field->GetValue()), 42);
    field->SetMixed(false);
    EXPECT_EQ(Text(*field), "42");
}

// The selection stays within the text, its end never before its start.
TEST_F(CEditNumberTest, TheSelectionStaysWithinTheText)
{
    auto* const field = new CEditString(root, CRectL(0, 0, 60, 20), 0, 0, CObjID(), 0);
    field->SetString("hello");
    struct Case {
        int start;
        int end;
        int wantStart;
        int wantEnd;
    };
    Case const cases[] = {{1, 3, 1, 3}, {-2, 9, 0, 5}, {4, 2, 4, 4}, {7, 8, 5, 5}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ", " << c.end);
        field->SetSelection(c.start, c.end);
        int start = -1;
        int end = -1;
        field->GetSelection(start, end);
        EXPECT_EQ(start, c.wantStart);
        EXPECT_EQ(end, c.wantEnd);
        EXPECT_EQ(field->HasSelection(), c.wantStart != c.wantEnd);
    }
    field->SetSelection(2, 5);
    field->SetString("hi");
    int start = -1;
    int end = -1;
    field->GetSelection(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 2);
}

} // namespace
} // namespace Dravon
