#pragma once

#include "controls/CEditString.h"
#include "core/CNumber.h"

namespace Dravon {

class CMouseState;

// The numeric entry field: an edit string that holds a number within a
// minimum and a maximum, shows it in one of a few formats, reads typed
// arithmetic back as a number, steps it with the arrow keys or by
// scrubbing, and corrects an entry that is out of range or no number,
// telling the user in an alert. A mixed field stands for several values:
// it shows no text and keeps its stored value.
//
// Its value messages (besides 1, editing began) carry three numbers (new,
// old, start): 2 a mixed field was clicked or a scrub changed the value, 3
// a step, 4 typing changed the number, 5 an entry was completed, 6, 7 and 8
// a scrub began, stepped and ended.
//
// The arithmetic is done in doubles throughout: entries that are not
// finite, or too large for any integer, are out of range or invalid, and
// stepping ends whatever the value.
class CEditNumber : public CEditString {
public:
    using Inherited = CEditString;

    // Number format.
    enum : unsigned int {
        kDecimalNumber = 0x1,
        kDecimalFixed = 0x2,
        kIntegerPad = 0x4,
        kShowPlus = 0x8,
        kWrapAround = 0x10,
    };
    // Value message codes of number fields.
    enum : int {
        kValueSet = 2,
        kValueStepped = 3,
        kScrubBegan = 6,
        kScrubStep = 7,
        kScrubEnded = 8,
    };

    // The text for a value; true when the callback made it.
    using ValToStrProc = bool (*)(CEditNumber& field, CString& text, CNumber const& value, void* data);
    // The value of a text; true when the callback read it.
    using StrToValProc = bool (*)(CEditNumber& field, CString const& text, CNumber& value, void* data);

    // From a layout: as an edit string, then "number_value", the limits,
    // the increments, "number_format", "decimal_digits" and "disable_expr".
    CEditNumber(CView& parent, CExpressView& layout);
    // A number field is never multi-line; a key it refuses goes on.
    CEditNumber(CView& parent, CRectL const& frame, CRectL const& whiteSpace, CFlags<unsigned int> viewOptions,
                CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> textOptions, CFont const& font,
                ETextAlign align, int maxCharacters, CFlags<unsigned int> numberFormat, int decimalDigits,
                CNumber value, CNumber minimum, CNumber maximum, CNumber minorIncrement, CNumber majorIncrement,
                bool expressionsDisabled);

    static CPaneBuilder<CEditNumber>* GetBuilder();

    // The built-in formatter: decimal with the decimal digits, or the
    // rounded integer (padded with zeros to the decimal digits), "+" before
    // a positive value when asked.
    virtual CString ConvertValToStr(CNumber const& value) const;
    // The value of a text; `ok` false when it is not a number (the stored
    // value is answered then).
    virtual CNumber ConvertStrToVal(CString const& text, bool& ok) const;
    // The value the text stands for now, the stored one when it stands for
    // none (or the field is mixed).
    virtual CNumber RawValue() const;
    // Stores the text's value, within the limits, and answers it.
    virtual CNumber GetValue();
    virtual CNumber GetMinimum() const { return mMinimum; }
    virtual CNumber GetMaximum() const { return mMaximum; }
    // Stores the value within the limits and shows it.
    virtual void SetValue(CNumber const& value);
    virtual void SetMinimum(CNumber const& minimum);
    virtual void SetMaximum(CNumber const& maximum);
    virtual bool GetMixed() const { return mMixed; }
    virtual void SetMixed(bool mixed);
    virtual void SetLimits(CNumber const& minimum, CNumber const& maximum);
    virtual void SetValueAndLimits(CNumber const& value, CNumber const& minimum, CNumber const& maximum);
    virtual void SetDecimalFormat(bool on) { SetFormatBit(kDecimalNumber, on); }
    virtual void SetFixedDecimal(bool on) { SetFormatBit(kDecimalFixed, on); }
    virtual void SetIntegerPad(bool on) { SetFormatBit(kIntegerPad, on); }
    virtual void SetShowPlus(bool on) { SetFormatBit(kShowPlus, on); }
    virtual void SetFormatDigits(int digits);
    virtual void SetMinorInc(CNumber const& increment) { mMinorInc = increment; }
    virtual void SetMajorInc(CNumber const& increment) { mMajorInc = increment; }
    // The value stepped by delta: clamped to the limits, or wrapped around
    // them with the wrap-around format.
    virtual CNumber IncrementValue(CNumber const& value, CNumber const& delta) const;
    virtual void Increment(CNumber const& delta);
    virtual void Decrement(CNumber const& delta) { Increment(-double(delta)); }
    // Kind 6 begins a scrub, 7 steps by amount times an increment, 8 ends.
    virtual void ScrubEdit(CMouseState const& state, double amount, int kind, bool takeFocus);

    virtual void GetValToStr(ValToStrProc& callback, void*& data) const;
    virtual void SetValToStr(ValToStrProc callback, void* data);
    virtual void ClearValToStr() { SetValToStr(nullptr, nullptr); }
    virtual void GetStrToVal(StrToValProc& callback, void*& data) const;
    virtual void SetStrToVal(StrToValProc callback, void* data);
    virtual void ClearStrToVal() { SetStrToVal(nullptr, nullptr); }

    // Before the focus leaves: an entry out of range or no number is
    // corrected, alerted and (when alerted) keeps the focus.
    bool ConfirmSurrender(bool silent) override;
    virtual bool AlertOutOfRange();
    virtual bool AlertInvalidNumericEntry();

    void Click(CMouseClick const& click) override;
    // A press that ends the mixed state is spent on it: the value now shown
    // is selected, so that what the user types replaces it.
    int HandleMouseDown(THandlerInfo& info) override;
    // Visible, active and able.
    bool CanScrub() const override;
    void Scrub(CMouseState const& state, double delta, int phase) override { ScrubEdit(state, delta, phase, true); }
    // The text read again, clamped and shown formatted; nothing selected.
    void BullseyeSelect() override;
    void Changed() override;
    // The entry completed (value message 5); an entry ended again while
    // that message goes out (ReportEntry) is not reported again.
    bool Entered() override;
    bool IsValidKey(CKeyboardMessage const& message) const override;
    bool PreprocessKey(CKeyboardMessage const& message, bool& pass) override;

    // The text's value lies within the limits at the precision of the
    // decimal digits.
    bool IsValueInRange() const;
    bool IsNumericEntryValid() const;
    // A typed expression's value; `ok` false when it is not one.
    CNumber GetExpressionValue(CString const& text, bool& ok) const;
    // Shows the alert when the process is in front and the field can be
    // used; whether it was shown.
    bool Alert(CString const& message, CString const& title);

    CFlags<unsigned int> GetFormat() const { return mFormat; }
    int GetDecimalDigits() const { return mDecimalDigits; }
    CNumber GetMinorInc() const { return mMinorInc; }
    CNumber GetMajorInc() const { return mMajorInc; }
    bool ExpressionsDisabled() const { return mExpressionsDisabled; }

private:
    void SetFormatBit(unsigned int bit, bool on);
    // Sends a number message unless the id is 0.
    void SendNumber(int code, CNumber const& newValue, CNumber const& oldValue, CNumber const& startValue);
    void SendNumber(CMouseState const& state, int code, CNumber const& newValue, CNumber const& oldValue,
                    CNumber const& startValue);
    // Makes the platform view first responder again after an alert.
    void KeepFocus();

    CNumber mValue;
    CNumber mMinimum;
    CNumber mMaximum;
    bool mMixed = false;
    CNumber mMinorInc;
    CNumber mMajorInc;
    CNumber mScrubStart;
    CFlags<unsigned int> mFormat;
    int mDecimalDigits;
    ValToStrProc mValToStr = nullptr;
    void* mValToStrData = nullptr;
    StrToValProc mStrToVal = nullptr;
    void* mStrToValData = nullptr;
    bool mExpressionsDisabled;
};

} // namespace Dravon
