#pragma once

#include "controls/CEditString.h"
#include "core/CNumber.h"

namespace Dravon {

// The numeric entry field: an edit string that holds a number within a
// minimum and a maximum, shows it in one of a few formats and reads typed
// arithmetic back as a number. A mixed field stands for several values: it
// shows no text and keeps its stored value.
//
// So far it reads and shows its value; stepping, scrubbing, the value
// messages and the alerts come with the native controls.
class CEditNumber : public CEditString {
public:
    // Number format.
    enum : unsigned int {
        kDecimalNumber = 0x1,
        kDecimalFixed = 0x2,
        kIntegerPad = 0x4,
        kShowPlus = 0x8,
    };

    // A number field is never multi-line; a key it refuses goes on.
    CEditNumber(CView& parent, CRectL const& frame, CFlags<unsigned int> viewOptions, CFlags<unsigned int> binding,
                CObjID id, CFlags<unsigned int> textOptions, CFlags<unsigned int> numberFormat, int decimalDigits,
                CNumber value, CNumber minimum, CNumber maximum, bool expressionsDisabled);

    // The text for a value: decimal with the decimal digits, or the rounded
    // integer (padded with zeros to the decimal digits), "+" before a
    // positive value when asked.
    virtual CString ConvertValToStr(CNumber const& value) const;
    // The value of a text; `ok` false when it is not a number.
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
    virtual void SetLimits(CNumber const& minimum, CNumber const& maximum);
    virtual void SetValueAndLimits(CNumber const& value, CNumber const& minimum, CNumber const& maximum);
    virtual bool GetMixed() const { return mMixed; }
    virtual void SetMixed(bool mixed);
    // Visible, active and able.
    bool CanScrub() const override;

    // The text's value lies within the limits at the precision of the
    // decimal digits.
    bool IsValueInRange() const;
    // A typed expression's value; `ok` false when it is not one.
    CNumber GetExpressionValue(CString const& text, bool& ok) const;

private:
    CNumber mValue;
    CNumber mMinimum;
    CNumber mMaximum;
    bool mMixed = false;
    CFlags<unsigned int> mFormat;
    int mDecimalDigits;
    bool mExpressionsDisabled;
};

} // namespace Dravon
