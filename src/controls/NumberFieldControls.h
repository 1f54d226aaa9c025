#pragma once

#include "core/CNumber.h"

namespace Dravon {

class CEditNumber;
class CMessenger;
class CMouseState;
class CView;

// What the compound number controls (the edit slider and the edit popup
// slider) do alike with their number field.

// A value that came from the control's slider: the field is no longer
// mixed, shows it all selected and is redrawn.
void ShowSliderValue(CEditNumber& field, CNumber value);
// The field takes the focus, selecting its text, when it can and has it
// not (with its own suppress-surrenders setting); whether the focus is
// where it should be. True without a field.
bool FocusField(CEditNumber* field);
// A label's scrub of the control: the field takes the focus first unless
// the control takes none on clicks (nothing is scrubbed when it refuses),
// then steps its number. Nothing without a field.
void ScrubField(CView const& control, CEditNumber* field, CMouseState const& state, double delta, int phase);
// Who takes the focus for the control: the field when it can, unless the
// control takes none on clicks; else the control itself when it can; else
// null, or with `retire` what the control's owner retires to.
CMessenger* FieldBullseye(CView& control, CEditNumber* field, bool retire);

} // namespace Dravon
