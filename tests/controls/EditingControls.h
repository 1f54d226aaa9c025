#pragma once

// The field that edits for a control of a dialog: the field itself, or the
// own field of an edit slider or of an editable combo box.

#include "controls/CComboBox.h"
#include "controls/CComboEdit.h"
#include "controls/CEditSlider.h"
#include "controls/CEditString.h"

namespace Dravon::test {

// Null for a control that edits no text.
inline CEditString* FieldOf(CView* control)
{
    if (auto* const slider = dynamic_cast<CEditSlider*>(control))
        return slider->GetEditField();
    if (auto* const box = dynamic_cast<CComboBox*>(control))
        return box->GetEditField();
    return dynamic_cast<CEditString*>(control);
}

} // namespace Dravon::test
