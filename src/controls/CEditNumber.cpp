/*
 * Keeps a number and its editable text in step within a minimum and a maximum. Text becomes a
 * number in RawValue, through a callback if one answers, else through the expression parser or the
 * plain number reader; SetValue goes the other way, pinning the number and rewriting the text.
 * mValue is the last accepted number and the fallback whenever the text cannot be read. Because
 * SetValue replaces the text, the range and validity checks in Entered and ConfirmSurrender have
 * to run before it. Arrow keys and scrubbing step mValue directly and then report the change in
 * value messages.
 */
#include "controls/CEditNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "controls/MathParser.h"
#include "core/CKeyboardMod.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "core/NumberFormatting.h"
#include "core/NumericUtilities.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMouseState.h"
#include "windows/CSystemAlert.h"
#include "windows/CWindow.h"
#include "windows/EventIDs.h"
#include "windows/WindowIDs.h"

namespace Dravon {

namespace {

CPaneBuilder<CEditNumber> gBuilder("CEditNumber");

// What a division by zero in a typed expression reads as: the largest
// single-precision float.
constexpr double kDivisionByZero = 3.4028234663852886e38;

// Decimal digits beyond these add nothing a double can hold; more would
// only size text without end or scale the range test past every value.
constexpr int kMostDigits = 20;

// The framework's key numbers of X, C and V, and the arrows' key codes.
constexpr unsigned int kKeyC = 12;
constexpr unsigned int kKeyV = 31;
constexpr unsigned int kKeyX = 33;
constexpr unsigned int kCodeDown = 125;
constexpr unsigned int kCodeUp = 126;

// A NaN differs from everything, itself included, so a setter that tests with this never skips one
// as unchanged.
bool Differs(double a, double b) { return std::isnan(a) || std::isnan(b) || a != b; }

// Caps only the top; a count of zero or below passes through as it is.
int Digits(int digits) { return std::min(digits, kMostDigits); }

// The value within the limits; a value that is no number takes the
// minimum, as no comparison would move it.
CNumber Pinned(CNumber value, CNumber const& minimum, CNumber const& maximum)
{
    if (std::isnan(double(value)))
        return minimum;
    return value.Pin(minimum, maximum);
}

// The rounded value in decimal: as a 32-bit integer while it is one, else
// as all the digits of the whole number, the fewest that read back as this
// very value, so that reading the text never changes a value the field
// holds. A NaN shows as 0; an infinity, which no text reads back as, as the
// largest 64-bit integer of its sign.
std::string IntegerText(double value)
{
    double const rounded = RoundF(value);
    if (std::isnan(rounded))
        return "0";
    // Casting a double outside these bounds to a 32-bit integer is undefined, so larger values
    // such as 3e9 take the longer way below.
    if (rounded >= -2147483648.0 && rounded <= 2147483647.0)
        return std::to_string(static_cast<std::int32_t>(rounded));
    if (std::isinf(rounded))
        return std::to_string(rounded > 0 ? std::numeric_limits<std::int64_t>::max()
                                          : std::numeric_limits<std::int64_t>::min());
    // The shortest digits that read back as the value, then the zeros that
    // make it whole: 1e300 shows as 1 and 300 zeros, not as the exact
    // binary value's 301 digits.
    char shortest[32];
    // Scientific form with the shortest digits: 3000000000 is written as 3e+09. A sign, 17 digits,
    // a point and a three-digit exponent fit easily in the buffer.
    auto const [end, error]
        = std::to_chars(shortest, shortest + sizeof shortest, rounded, std::chars_format::scientific);
    if (error != std::errc())
        return "0";
    std::string const written(shortest, end);
    std::size_t const mark = written.find('e');
    std::string text;
    // Drops the point but keeps a leading minus, so -1.25e+10 leaves -125.
    for (char const c : written.substr(0, mark))
        if (c != '.')
            text += c;
    int const exponent = std::stoi(written.substr(mark + 1));
    // Counts the digits after the first, leaving out the minus. For -125 that is 2, and exponent
    // 10 then asks for 8 zeros, giving -12500000000.
    int const significant = static_cast<int>(text.size()) - (text[0] == '-' ? 2 : 1);
    // A whole value never has more significant digits than its exponent
    // gives room for.
    text.append(static_cast<std::size_t>(std::max(exponent - significant, 0)), '0');
    return text;
}

// The whole text, blanks around it aside, as one finite number in the C
// locale's notation; false for anything else.
bool WholeNumber(std::string const& text, double& value)
{
    std::size_t first = text.find_first_not_of(" \t");
    std::size_t const last = text.find_last_not_of(" \t");
    if (first == std::string::npos)
        return false;
    // std::from_chars takes no leading plus, yet the field itself may write one, so a single one
    // is skipped here.
    if (text[first] == '+')
        ++first;
    char const* const begin = text.data() + first;
    char const* const end = text.data() + last + 1;
    // A lone plus leaves nothing to read, and a second plus is refused.
    if (begin >= end || *begin == '+')
        return false;
    auto const [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
    // Reading must stop exactly at the end, or a number followed by words would count. The last
    // test is needed because std::from_chars also accepts the words inf and nan.
    return error == std::errc() && stop == end && std::isfinite(value);
}

} // namespace

CEditNumber::CEditNumber(CView& parent, CExpressView& layout)
    : CEditString(parent, layout, LyxaFrame(layout, &parent), LyxaWhiteSpace(layout, DefaultWhiteSpace()),
                  LyxaViewOptions(layout, 0, kView_TabStop | kView_InvalidOnActivate, 0),
                  LyxaViewBinding(layout, 0, 0, 0), LyxaViewID(layout, CObjID()),
                  LyxaTextOptions(layout, 0, 0, kText_MultiLine), LyxaTextFont(layout),
                  LyxaTextAlignX(layout, LyxaTextAlign(layout, kAlign_Default)), LyxaMaxCharacters(layout, 0)),
      mMinimum(LyxaNumberMin(layout, -2147483648.0)), mMaximum(LyxaNumberMax(layout, 2147483647.0)),
      mMinorInc(LyxaMinorIncrement(layout, LyxaIncrement(layout, 1.0))), mMajorInc(LyxaMajorIncrement(layout)),
      mFormat(LyxaNumberFormat(layout, 0, 0, 0)), mDecimalDigits(LyxaDecimalDigits(layout, 2)),
      mExpressionsDisabled(LyxaDisableExpr(layout, false))
{
    SetOptionBits(kIgnoreInvalid, true);
    // Has to come last: it pins to the limits and writes the text in the format, all of which the
    // initialisers must have set.
    SetValue(LyxaNumberValue(layout, 0));
}

// The multi-line option is masked out of whatever the caller passes, so the number stays on one
// line.
CEditNumber::CEditNumber(CView& parent, CRectL const& frame, CRectL const& whiteSpace,
                         CFlags<unsigned int> viewOptions, CFlags<unsigned int> binding, CObjID id,
                         CFlags<unsigned int> textOptions, CFont const& font, ETextAlign align, int maxCharacters,
                         CFlags<unsigned int> numberFormat, int decimalDigits, CNumber value, CNumber minimum,
                         CNumber maximum, CNumber minorIncrement, CNumber majorIncrement, bool expressionsDisabled)
    : CEditString(parent, frame, whiteSpace, viewOptions, binding, id, textOptions.Get() & ~kText_MultiLine, font,
                  align, maxCharacters),
      mMinimum(minimum), mMaximum(maximum), mMinorInc(minorIncrement), mMajorInc(majorIncrement),
      mFormat(numberFormat), mDecimalDigits(decimalDigits), mExpressionsDisabled(expressionsDisabled)
{
    SetOptionBits(kIgnoreInvalid, true);
    SetValue(value);
}

CPaneBuilder<CEditNumber>* CEditNumber::GetBuilder() { return &gBuilder; }

// -- Text and value

CString CEditNumber::ConvertValToStr(CNumber const& value) const
{
    // mDecimalDigits has two roles: the number of decimals in the decimal format, and the least
    // width of the text when an integer is padded.
    unsigned int const format = mFormat.Get();
    std::string text;
    if ((format & kDecimalNumber) != 0) {
        text = FloatToLocalizedString(value, Digits(mDecimalDigits), (format & kDecimalFixed) != 0).AsUTF8();
    } else {
        text = IntegerText(value);
        if ((format & kIntegerPad) != 0 && static_cast<int>(text.size()) < Digits(mDecimalDigits))
            text.insert(0, std::string(static_cast<std::size_t>(Digits(mDecimalDigits)) - text.size(), '0'));
    }
    // Added after the padding, so the plus does not count towards the width: 7 padded to three
    // digits shows as +007. Zero gets no plus.
    if ((format & kShowPlus) != 0 && value > 0)
        text.insert(0, "+");
    return CString(text.c_str());
}

CNumber CEditNumber::ConvertStrToVal(CString const& text, bool& ok) const
{
    if (mExpressionsDisabled) {
        // Only a text that is all number counts: pasted words are no 0.
        CString plain = text;
        // Works on a copy because the conversion edits its argument, and WholeNumber reads only
        // the C locale's notation.
        DelocalizeNumericExpression(plain);
        double value = 0;
        ok = WholeNumber(plain.AsUTF8(), value);
        return ok ? CNumber(value) : mValue;
    }
    CNumber const value = GetExpressionValue(text, ok);
    // On failure the caller gets the last accepted number along with ok false, never the 0 that
    // GetExpressionValue returns.
    return ok ? value : mValue;
}

CNumber CEditNumber::GetExpressionValue(CString const& text, bool& ok) const
{
    ok = true;
    CString expression = text;
    DelocalizeNumericExpression(expression);
    MathParser::Result const result = MathParser::evaluate_expression(
        expression.AsUTF8(), MathParser::angles_in_degrees, std::numeric_limits<double>::quiet_NaN());
    // Counts as a successful reading. With limits 0 to 100, 1/0 is therefore out of range, not
    // invalid, and is pinned to 100.
    if (result.status == MathParser::evaluation_error && result.evaluation_error_type == MathParser::division_by_zero)
        return kDivisionByZero;
    // An expression that comes to no number (infinity less infinity) is
    // not one either.
    if (result.status != MathParser::success || std::isnan(result.value)) {
        // The 0 returned here is a mere filler; callers must look at ok before using it.
        ok = false;
        return 0;
    }
    return result.value;
}

CNumber CEditNumber::RawValue() const
{
    // A mixed field shows an empty text, which says nothing about the number, so the kept value
    // stands.
    if (mMixed)
        return mValue;
    // The callback has the first word; when it answers false the field reads the text itself. The
    // const_cast is there because the callback takes a field it may change, while this method is
    // const. The result is not pinned, since IsValueInRange needs the number as entered.
    if (mStrToVal) {
        CNumber value = mValue;
        if (mStrToVal(const_cast<CEditNumber&>(*this), GetString(), value, mStrToValData))
            return value;
    }
    bool ok = false;
    CNumber const value = ConvertStrToVal(GetString(), ok);
    return ok ? value : mValue;
}

CNumber CEditNumber::GetValue()
{
    // Reading also updates mValue, so a caller that needs the old number must copy it first, as
    // Changed does. The text is left alone: with limits 0 to 100 a typed 150 returns 100 while the
    // field still shows 150.
    mValue = Pinned(RawValue(), mMinimum, mMaximum);
    return mValue;
}

void CEditNumber::SetValue(CNumber const& value)
{
    // Stored before the text is made, so that a callback looking at the field finds the new
    // number.
    mValue = Pinned(value, mMinimum, mMaximum);
    CString text;
    // A mixed field gets the empty text. Otherwise the callback may write it, and when there is
    // none or it declines, the field's own format is used.
    if (!mMixed && !(mValToStr && mValToStr(*this, text, mValue, mValToStrData)))
        text = ConvertValToStr(mValue);
    // Must be fetched before SetString replaces it; the comparison below lets a focused field
    // restart its edit only when the text really changed.
    CString const shown = GetString();
    SetString(text, false, false);
    if (IsBullseye() && shown.NotEquals(text))
        StartEdit();
}

void CEditNumber::SetMinimum(CNumber const& minimum)
{
    // An unchanged limit returns early, which also leaves a half-typed text untouched.
    if (!Differs(minimum, mMinimum))
        return;
    mMinimum = minimum;
    // Pins the kept number again and rewrites the text from it: a value of 5 becomes 10 when the
    // minimum rises to 10. No message is sent.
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
    // Both limits are in place before the value is pinned. Moving from 0 to 10 up to 20 to 30 with
    // separate calls would for a moment pin between 20 and 10.
    mMinimum = minimum;
    mMaximum = maximum;
    SetValue(mValue);
}

void CEditNumber::SetValueAndLimits(CNumber const& value, CNumber const& minimum, CNumber const& maximum)
{
    // The limits go first, or the new value would be pinned to the old ones: 50 would be cut to 10
    // when 0 to 10 widens to 0 to 100.
    mMinimum = minimum;
    mMaximum = maximum;
    SetValue(value);
}

void CEditNumber::SetFormatBit(unsigned int bit, bool on)
{
    unsigned int const format = on ? mFormat.Get() | bit : mFormat.Get() & ~bit;
    if (format == mFormat.Get())
        return;
    // Takes in what has been typed before the format changes, since SetValue then rewrites the
    // text. The limit setters, by contrast, work from mValue.
    CNumber const value = GetValue();
    mFormat.Set(format);
    SetValue(value);
}

void CEditNumber::SetFormatDigits(int digits)
{
    if (digits == mDecimalDigits)
        return;
    // Read while the old digit count still holds. The number comes from the text, so decimals that
    // were not shown do not come back when the count is raised.
    CNumber const value = GetValue();
    mDecimalDigits = digits;
    SetValue(value);
}

void CEditNumber::SetMixed(bool mixed)
{
    if (mixed != mMixed) {
        // Set before the focus is given up, so that whatever runs on the way out already sees a
        // mixed field.
        mMixed = mixed;
        if (mixed && IsBullseye()) {
            if (CWindow* const window = GetWindow())
                window->BecomeBullseye(false);
        }
    }
    SetTargeting(true, true, !mMixed);
    // Empties the text of a mixed field, or brings back the number that mValue kept meanwhile.
    SetValue(mValue);
}

void CEditNumber::GetValToStr(ValToStrProc& callback, void*& data) const
{
    callback = mValToStr;
    data = mValToStrData;
}

void CEditNumber::SetValToStr(ValToStrProc callback, void* data)
{
    // Only stores the pair; the shown text stays as it is until the next SetValue.
    mValToStr = callback;
    mValToStrData = data;
}

void CEditNumber::GetStrToVal(StrToValProc& callback, void*& data) const
{
    callback = mStrToVal;
    data = mStrToValData;
}

void CEditNumber::SetStrToVal(StrToValProc callback, void* data)
{
    mStrToVal = callback;
    mStrToValData = data;
}

// -- Validity

bool CEditNumber::IsValueInRange() const
{
    // Asks for the raw number, as the pinned one from GetValue would nearly always pass.
    double const value = RawValue();
    if (!std::isfinite(value))
        return false;
    double const minimum = mMinimum;
    double const maximum = mMaximum;
    // Without decimals the numbers are compared as they are, so a typed fraction beyond the
    // maximum is out of range.
    if (mDecimalDigits < 1)
        return minimum <= value && value <= maximum;
    // Compared at the field's precision, in doubles: no entry is too large
    // to scale.
    double const scale = std::pow(10.0, Digits(mDecimalDigits));
    // Rounds value and limits alike to the shown digits. With two digits and a maximum of 1, an
    // entry of 1.004 scales to 100 and passes, while 1.006 scales to 101 and fails.
    double const scaled = std::trunc(value * scale + 0.5);
    return scaled <= std::trunc(maximum * scale + 0.5) && scaled >= std::trunc(minimum * scale + 0.5);
}

bool CEditNumber::IsNumericEntryValid() const
{
    if (mMixed)
        return true;
    if (mStrToVal) {
        CNumber value = mValue;
        // Only the answer matters here; the number the callback writes is dropped.
        if (mStrToVal(const_cast<CEditNumber&>(*this), GetString(), value, mStrToValData))
            return true;
    }
    bool ok = false;
    ConvertStrToVal(GetString(), ok);
    return ok;
}

bool CEditNumber::Entered()
{
    // Both answers must be taken before SetValue, which replaces the text they judge. With limits
    // 0 to 100 a typed 150 is noted as out of range and then shown as 100.
    bool const inRange = IsValueInRange();
    bool const valid = IsNumericEntryValid();
    SetValue(RawValue());
    // Alert sets this flag while it is up, so an entry arriving meanwhile corrects the text but
    // raises no second alert and sends no report.
    if (Has(kEntryInProgress))
        return true;
    bool result = true;
    // Text that cannot be read falls back to the last accepted number, which is normally in range,
    // and so reaches the second branch. The result is false only if an alert was really shown.
    if (!inRange)
        result = !AlertOutOfRange();
    else if (!valid)
        result = !AlertInvalidNumericEntry();
    // Reported even after an alert, with the corrected number in all three places.
    ReportEntry([this] { SendNumber(kEntryDone, mValue, mValue, mValue); });
    return result;
}

void CEditNumber::KeepFocus()
{
    // The platform view is the window's first responder again; without one
    // the framework focus stays where it is anyway.
    StartEdit();
}

bool CEditNumber::ConfirmSurrender(bool silent)
{
    // Answers whether the focus may leave. The value is corrected in any case; only an alert that
    // was shown holds the focus, while a silent call or a suppressed alert lets it go.
    if (!IsValueInRange()) {
        SetValue(RawValue());
        if (silent)
            return true;
        if (AlertOutOfRange()) {
            KeepFocus();
            return false;
        }
        return true;
    }
    if (!mMixed && !IsNumericEntryValid()) {
        // RawValue could not read the text, so the last accepted number is put back.
        SetValue(mValue);
        if (silent)
            return true;
        if (AlertInvalidNumericEntry()) {
            KeepFocus();
            return false;
        }
        return true;
    }
    SetValue(mValue);
    return true;
}

bool CEditNumber::AlertOutOfRange()
{
    // False means that no alert was shown, which callers take as leave to go on.
    if (Has(kNoRangeAlert))
        return false;
    return Alert(CString("$$$/Dravon/Alert/OutOfRange/Message=A value between ^0 and ^1 is^rrequired. Closest value "
                         "inserted."),
                 CString("$$$/Dravon/Alert/OutOfRange/Title=Out of Range"));
}

bool CEditNumber::AlertInvalidNumericEntry()
{
    if (Has(kNoInvalidValueAlert))
        return false;
    return Alert(CString("$$$/Dravon/Alert/InvalidNumericEntry/Message=Invalid numeric entry. A value between ^0 and "
                         "^1 is required.  Previous value inserted."),
                 CString("$$$/Dravon/Alert/InvalidNumericEntry/Title=Invalid Numeric Entry"));
}

bool CEditNumber::Alert(CString const& message, CString const& title)
{
    if (!MayAlert())
        return false;
    void* owner = nullptr;
    if (CWindow* const window = GetWindow())
        owner = window->GetOSWindow();
    // Remembers which of the two flags were already set. While the alert runs both are on, so
    // Changed and Entered do not report or raise another one.
    unsigned int const saved = GetOptions().Get() & (kNoChangeMessages | kEntryInProgress);
    SetOptionBits(kNoChangeMessages | kEntryInProgress, true);
    CString shownTitle;
    if (CProcess* const process = CProcess::Get())
        process->GetProcessName(shownTitle);
    // The process name is the preferred title; the given one serves when there is no process or it
    // has no name.
    if (shownTitle.IsEmpty())
        shownTitle = title;
    shownTitle.ConvertYarlet();
    CString shownMessage = message;
    shownMessage.ConvertYarlet();
    // The limits are filled in after the text is converted, and in the field's own number format,
    // so they read as the field would write them.
    shownMessage.ReplaceHatParam(0, ConvertValToStr(mMinimum));
    shownMessage.ReplaceHatParam(1, ConvertValToStr(mMaximum));
    CSystemAlert().Run(EAlertStyle(0), EAlertIcon(4), EAlertMode(0), shownMessage, CString(), shownTitle, kAlert_OK,
                       owner);
    // Clears both flags, then sets again only those that were on before, so an alert raised with
    // change messages already off leaves them off.
    SetOptionBits(kNoChangeMessages | kEntryInProgress, false);
    SetOptionBits(saved, true);
    return true;
}

// -- Typing and keys

void CEditNumber::Changed()
{
    if (Has(kNoChangeMessages) || ID() == CObjID())
        return;
    // Copied first, because GetValue overwrites mValue.
    CNumber const old = mValue;
    CNumber const now = GetValue();
    // Text that cannot be read yet gives the old number and so sends nothing. The text itself is
    // not rewritten, which leaves the user's typing undisturbed.
    if (Differs(now, old))
        SendNumber(kTextChanged, now, old, old);
}

bool CEditNumber::IsValidKey(CKeyboardMessage const& message) const
{
    if (!CEditString::IsValidKey(message))
        return false;
    CKeyboardKey const& key = message.Key();
    if (key.IsControlChar() || key.IsDigit() || key.IsArrowKey())
        return true;
    CKeyboardMod const command(CKeyboardMod::kCommand);
    if (message.MatchesKeyCommand(kKeyV, command, false) || message.MatchesKeyCommand(kKeyC, command, false) ||
        message.MatchesKeyCommand(kKeyX, command, false))
        return true;
    unsigned int const format = mFormat.Get();
    // With expressions on, points, operators and parentheses pass even in an integer field,
    // because the result is judged, not the typed form.
    if (!mExpressionsDisabled && (key.IsDecimal() || key.IsNumericOperator() || key.IsParanthesis()))
        return true;
    if ((format & kDecimalNumber) != 0 && key.IsDecimal())
        return true;
    // Without expressions a sign passes only where it can matter: a plus if the format shows one
    // and the maximum is not negative, a minus if the minimum is below zero.
    if (key.Character() == '+' && (format & kShowPlus) != 0 && mMaximum >= 0)
        return true;
    return key.Character() == '-' && mMinimum < 0;
}

bool CEditNumber::PreprocessKey(CKeyboardMessage const& message, bool& pass)
{
    if (message.ID() == kMsg_KeyDown) {
        unsigned int const code = message.Key().KeyCode();
        if (code == kCodeDown || code == kCodeUp) {
            // Up and down step the number and go no further, so the text editor does not also move
            // its caret.
            pass = false;
            bool const shift = (message.Modifiers().Get() & CKeyboardMod::kShift) != 0;
            CNumber const step = shift ? mMajorInc : mMinorInc;
            if (code == kCodeUp)
                Increment(step);
            else
                Decrement(step);
            return true;
        }
    }
    return CEditString::PreprocessKey(message, pass);
}

// -- Stepping and scrubbing

CNumber CEditNumber::IncrementValue(CNumber const& value, CNumber const& delta) const
{
    double const minimum = mMinimum;
    double const maximum = mMaximum;
    double const sum = double(value) + double(delta);
    // Without wrapping, the sum stops at the limits, and a sum that is no number gives the
    // minimum.
    if ((mFormat.Get() & kWrapAround) == 0) {
        if (std::isnan(sum))
            return mMinimum;
        CNumber result = sum;
        result.Pin(mMinimum, mMaximum);
        return std::isnan(double(result)) ? mMinimum : result;
    }
    // Equal limits leave a range of zero, for which fmod has no answer. A NaN limit gets past this
    // test and is caught by the finiteness test below.
    if (!(maximum != minimum))
        return mMinimum;
    // The limits may be given in reverse order, so the lower one is sought out and the range taken
    // without its sign.
    double const low = std::min(minimum, maximum);
    double const range = std::fabs(maximum - minimum);
    // fmod instead of adding the range until the offset is not negative:
    // that loop never ends for a NaN or when the offset dwarfs the range.
    double const offset = sum - low;
    if (!std::isfinite(offset) || !std::isfinite(range))
        return mMinimum;
    // With limits 0 to 360, 350 plus 20 gives offset 370 and so 10, while 10 less 20 gives -10,
    // which the next step lifts to 350. The maximum itself wraps: 360 becomes 0.
    double wrapped = std::fmod(offset, range);
    if (wrapped < 0)
        wrapped += range;
    // Adding the range to a tiny negative remainder can round to the full range, which must count
    // as the low end.
    if (wrapped >= range)
        wrapped = 0;
    return low + wrapped;
}

void CEditNumber::Increment(CNumber const& delta)
{
    CNumber const old = mValue;
    CNumber const stepped = IncrementValue(mValue, delta);
    // A step that is stopped by a limit changes nothing and reports nothing.
    if (!Differs(stepped, old))
        return;
    SetValue(stepped);
    if (IsVisible())
        InvalidateContent();
    // Steps are reported whatever the id, as scrubs are.
    SendValue(CValMsg<CNumber>(this, ID(), kValueStepped, mValue, old, old));
}

void CEditNumber::ScrubEdit(CMouseState const& state, double amount, int kind, bool takeFocus)
{
    // Any kind other than a step or the end marks a new start, which later messages carry as their
    // start value.
    if (kind != kScrubStep && kind != kScrubEnded)
        mScrubStart = mValue;
    // If the focus is wanted but refused, the scrub has no effect and sends no message.
    if (takeFocus && CanBullseye() && !IsBullseye() && !BecomeBullseyeWithSelect(false))
        return;
    if (kind == kScrubEnded) {
        // The end's handler may close the window, and this field with it.
        CLifeline::CWatch const field = Watch();
        SendNumber(state, kScrubEnded, mValue, mScrubStart, mScrubStart);
        // Alive is tested first, since after the handler has run even reading mValue may touch a
        // field that is gone. The final value is sent only if the whole scrub changed it.
        if (field.Alive() && Differs(mValue, mScrubStart))
            SendNumber(state, kValueSet, mValue, mScrubStart, mScrubStart);
        return;
    }
    if (kind == kScrubBegan) {
        SendNumber(state, kScrubBegan, mValue, mValue, mValue);
        return;
    }
    bool const shift = (state.Modifiers().Get() & CKeyboardMod::kShift) != 0;
    // The amount counts increments: 3 with a minor increment of 0.5 moves by 1.5, and Shift takes
    // the major increment instead.
    CNumber const delta = amount * double(shift ? mMajorInc : mMinorInc);
    CNumber const before = mValue;
    CNumber const stepped = IncrementValue(mValue, delta);
    if (Differs(stepped, mValue)) {
        SetValue(stepped);
        if (IsVisible())
            InvalidateContent();
    }
    // Sent even when a limit held the value still; the new and previous numbers are then equal.
    SendNumber(state, kind, mValue, before, mScrubStart);
}

void CEditNumber::Click(CMouseClick const& click)
{
    // The first click on a mixed field only brings its number back and reports it; the text editor
    // does not see that click.
    if (IsAble() && IsActive() && mMixed) {
        SetMixed(false);
        InvalidateAll();
        SendNumber(kValueSet, mValue, mValue, mValue);
        return;
    }
    CEditString::Click(click);
}

int CEditNumber::HandleMouseDown(THandlerInfo& info)
{
    // Noted beforehand, because handling the press may end the mixed state. If it did, the whole
    // number is selected, ready to be typed over.
    bool const wasMixed = mMixed;
    int const status = CEditString::HandleMouseDown(info);
    if (!wasMixed || mMixed)
        return status;
    SelectAll();
    return 0;
}

bool CEditNumber::CanScrub() const { return IsVisible() && IsActive() && IsAble(); }

// Reads the text and writes it back, so a typed expression is replaced by its pinned result in the
// field's format.
void CEditNumber::BullseyeSelect() { SetValue(GetValue()); }

void CEditNumber::SendNumber(int code, CNumber const& newValue, CNumber const& oldValue, CNumber const& startValue)
{
    // A field without an id stays silent here. The overload below, used for scrubbing, has no such
    // test and takes modifiers and time from the mouse state.
    if (ID() == CObjID())
        return;
    SendValue(CValMsg<CNumber>(this, ID(), code, newValue, oldValue, startValue));
}

void CEditNumber::SendNumber(CMouseState const& state, int code, CNumber const& newValue, CNumber const& oldValue,
                             CNumber const& startValue)
{
    SendValue(CValMsg<CNumber>(this, state.Modifiers(), state.Time(), ID(), code, newValue, oldValue, startValue));
}

} // namespace Dravon
