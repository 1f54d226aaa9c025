/*
 * Carries values, scrubs and focus between a compound control and its number field, which may be
 * null except in ShowSliderValue. ScrubField goes through FocusField first, so a refused focus
 * stops the scrub before the number changes.
 */
#include "controls/NumberFieldControls.h"

#include "controls/CEditNumber.h"
#include "views/CView.h"

namespace Dravon {

void ShowSliderValue(CEditNumber& field, CNumber value)
{
    field.SetMixed(false);
    field.SetValue(value);
    field.SelectAll();
    field.InvalidateAll();
}

bool FocusField(CEditNumber* field)
{
    if (field && field->CanBullseye() && !field->IsBullseye())
        return field->BecomeBullseyeWithSelect(field->DoesSupressSurrenders());
    // A field that cannot take the focus, or has it already, counts as success, so ScrubField
    // still scrubs it.
    return true;
}

void ScrubField(CView const& control, CEditNumber* field, CMouseState const& state, double delta, int phase)
{
    if (!field)
        return;
    bool const takeFocus = !control.NoFocusOnClick();
    if (takeFocus && !FocusField(field))
        return;
    field->ScrubEdit(state, delta, phase, takeFocus);
}

CMessenger* FieldBullseye(CView& control, CEditNumber* field, bool retire)
{
    if (!control.NoFocusOnClick() && field && field->CanBullseye())
        return field;
    if (control.CanBullseye())
        return &control;
    if (!retire)
        return nullptr;
    CMessenger* const owner = control.GetOwner();
    return owner ? owner->GetRetireBullseye() : nullptr;
}

} // namespace Dravon
