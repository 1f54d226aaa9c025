/*
 * Ties an editable combo box's text field to its box by forwarding the editing hooks through mBox,
 * which is the owner given at construction. Ending an edit is the delicate path: the base class
 * finishes first, and the box is told only if it still exists.
 */
#include "controls/CComboEdit.h"

#include "controls/CComboBox.h"
#include "core/CLifeline.h"
#include "windows/CKeyboardMessage.h"
#include "windows/EventIDs.h"

namespace Dravon {

namespace {

constexpr unsigned int kDownArrow = 125;
constexpr unsigned int kUpArrow = 126;

} // namespace

CComboEdit::CComboEdit(CComboBox& owner, CRectL const& frame, CRectL const& whiteSpace,
                       CFlags<unsigned int> viewOptions, CFlags<unsigned int> binding, CObjID id,
                       CFlags<unsigned int> textOptions, CFont const& font, int maxCharacters)
    : CEditString(owner, frame, whiteSpace, viewOptions, binding, id,
                  textOptions.Get() & ~(kText_MultiLine | kText_AutoGrow), font, kAlign_Default, maxCharacters)
    , mBox(&owner)
{
    SetIgnoreYArrows(true);
}

void CComboEdit::DoEditOn() { mBox->DoEditOn(); }

bool CComboEdit::DoEditOff()
{
    // The entry's handler may close the window, and the box with it (this
    // field too, which the box holds).
    CLifeline::CWatch const box = mBox->Watch();
    // Held in a local because the field itself may be gone by the return, when no member can be
    // read.
    bool const entered = CEditString::DoEditOff();
    if (box.Alive())
        mBox->DoEditOff();
    return entered;
}

void CComboEdit::Changed()
{
    if (!Has(kNoChangeMessages))
        mBox->Changed();
}

bool CComboEdit::Entered()
{
    // A nested call answers true without asking the box a second time.
    if (Has(kEntryInProgress))
        return true;
    bool entered = true;
    // The lambda writes to a local by reference, so ReportEntry has to run it before returning; if
    // it is not run, the answer stays true.
    ReportEntry([this, &entered] { entered = mBox->Entered(); });
    return entered;
}

bool CComboEdit::SendEnteredCommand() { return mBox->SendEnteredCommand(); }

bool CComboEdit::IsValidKey(CKeyboardMessage const& message) const { return mBox->IsValidKey(message); }

bool CComboEdit::PreprocessKey(CKeyboardMessage const& message, bool& pass)
{
    if (message.ID() == kMsg_KeyDown
        && (message.Key().KeyCode() == kDownArrow || message.Key().KeyCode() == kUpArrow)) {
        pass = false;
        return true;
    }
    return CEditString::PreprocessKey(message, pass);
}

} // namespace Dravon
