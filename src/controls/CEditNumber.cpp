#include "controls/CEditNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "controls/MathParser.h"
#include "core/NumberFormatting.h"
#include "core/NumericUtilities.h"

namespace Dravon {

namespace {

// What a division by zero in a typed expression reads as.
constexpr double kDivisionByZero = 3.4028234663852886e38;

bool Differs(double a, double b) { return std::isnan(a) || std::isnan(b) || a != b; }

// Powers of ten that fit a 64-bit integer.
constexpr int kMostDigits = 18;

// trunc(value * scale + 0.5) in 64 bits, saturated where the product leaves
// their range (a NaN counts as 0).
std::int64_t Scaled(double value, std::int64_t scale)
{
    double const scaled = std::trunc(value * static_cast<double>(scale) + 0.5);
    if (std::isnan(scaled))
        return 0;
    if (scaled >= 9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::max();
    if (scaled <= -9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(scaled);
}

} // namespace

CEditNumber::CEditNumber(CView& parent, CRectL const& frame, CFlags<unsigned int> viewOptions,
                         CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> textOptions,
                         CFlags<unsigned int> numberFormat, int decimalDigits, CNumber value, CNumber minimum,
                         CNumber maximum, bool expressionsDisabled)
    : CEditString(parent, frame, viewOptions, binding, id, textOptions.Get() & ~kText_MultiLine)
    , mMinimum(minimum)
    , mMaximum(maximum)
    , mFormat(numberFormat)
    , mDecimalDigits(decimalDigits)
    , mExpressionsDisabled(expressionsDisabled)
{
    SetOptionBits(kIgnoreInvalid, true);
    SetValue(value);
}

CString CEditNumber::ConvertValToStr(CNumber const& value) const
{
    unsigned int const format = mFormat.Get();
    std::string text;
    if ((format & kDecimalNumber) != 0) {
        text = FloatToLocalizedString(value, mDecimalDigits, (format & kDecimalFixed) != 0).AsUTF8();
    } else {
        text = std::to_string(static_cast<std::int32_t>(RoundF(value)));
        if ((format & kIntegerPad) != 0 && static_cast<int>(text.size()) < mDecimalDigits)
            text.insert(0, std::string(static_cast<std::size_t>(mDecimalDigits) - text.size(), '0'));
    }
    if ((format & kShowPlus) != 0 && value > 0)
        text.insert(0, "+");
    return CString(text.c_str());
}

CNumber CEditNumber::ConvertStrToVal(CString const& text, bool& ok) const
{
    if (mExpressionsDisabled) {
        ok = true;
        return LocalizedStringToFloat(text);
    }
    CNumber const value = GetExpressionValue(text, ok);
    return ok ? value : mValue;
}

CNumber CEditNumber::GetExpressionValue(CString const& text, bool& ok) const
{
    ok = true;
    CString expression = text;
    DelocalizeNumericExpression(expression);
    MathParser::Result const result = MathParser::evaluate_expression(
        expression.AsUTF8(), MathParser::angles_in_degrees, std::numeric_limits<double>::quiet_NaN());
    if (result.status == MathParser::evaluation_error && result.evaluation_error_type == MathParser::division_by_zero)
        return kDivisionByZero;
    if (result.status != MathParser::success) {
        ok = false;
        return 0;
    }
    return result.value;
}

CNumber CEditNumber::RawValue() const
{
    if (mMixed)
        return mValue;
    bool ok = false;
    CNumber const value = ConvertStrToVal(GetString(), ok);
    return ok ? value : mValue;
}

CNumber CEditNumber::GetValue()
{
    mValue = RawValue();
    mValue.Pin(mMinimum, mMaximum);
    return mValue;
}

void CEditNumber::SetValue(CNumber const& value)
{
    mValue = value;
    mValue.Pin(mMinimum, mMaximum);
    SetString(mMixed ? CString() : ConvertValToStr(mValue));
}

void CEditNumber::SetMinimum(CNumber const& minimum)
{
    if (!Differs(minimum, mMinimum))
        return;
    mMinimum = minimum;
    SetValue(mValue);
}

void CEditNumber::SetMaximum(CNumber const& maximum)
{
    if (!Differs(maximum, mMaximum))
        return;
    mMaximum = maximum;
    SetValue(mValue);
}

void CEditNumber::SetLimits(CNumber const& minimum, CNumber const& maximum)
{
    if (!Differs(minimum, mMinimum) && !Differs(maximum, mMaximum))
        return;
    mMinimum = minimum;
    mMaximum = maximum;
    SetValue(mValue);
}

void CEditNumber::SetValueAndLimits(CNumber const& value, CNumber const& minimum, CNumber const& maximum)
{
    mMinimum = minimum;
    mMaximum = maximum;
    SetValue(value);
}

void CEditNumber::SetMixed(bool mixed)
{
    mMixed = mixed;
    SetValue(mValue);
}

bool CEditNumber::CanScrub() const { return IsVisible() && IsActive() && IsAble(); }

bool CEditNumber::IsValueInRange() const
{
    double const value = RawValue();
    if (mDecimalDigits < 1)
        return mMinimum <= value && value <= mMaximum;
    std::int64_t scale = 1;
    for (int digit = 0; digit < std::min(mDecimalDigits, kMostDigits); ++digit)
        scale *= 10;
    std::int64_t const scaled = Scaled(value, scale);
    return scaled <= Scaled(mMaximum, scale) && scaled >= Scaled(mMinimum, scale);
}

} // namespace Dravon
