#pragma once

#include "controls/CEditString.h"

namespace Dravon {

class CComboBox;

// The text field of an editable combo box: never multi-line, never
// growing, it ignores the up and down arrows (they go on to the box, which
// steps its current item) and hands its editing hooks to the box, which
// finds the item the text names.
class CComboEdit : public CEditString {
public:
    using Inherited = CEditString;

    // The text options given less multi-line and auto-grow.
    CComboEdit(CComboBox& owner, CRectL const& frame, CRectL const& whiteSpace, CFlags<unsigned int> viewOptions,
               CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> textOptions, CFont const& font,
               int maxCharacters);

    CComboBox* GetComboBox() const { return mBox; }

    void DoEditOn() override;
    // The field's own, then the box's.
    bool DoEditOff() override;
    // The box's, unless the field's options keep change (entry) messages
    // back; an entry ended again while the box reports it is not reported
    // again.
    void Changed() override;
    bool Entered() override;
    bool SendEnteredCommand() override;
    bool IsValidKey(CKeyboardMessage const& message) const override;
    // Up and down arrows are taken and not passed on; the rest as a field
    // does.
    bool PreprocessKey(CKeyboardMessage const& message, bool& pass) override;

private:
    CComboBox* mBox;
};

} // namespace Dravon
