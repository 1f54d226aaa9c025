#include "controls/CEditString.h"

#include <algorithm>

#include "core/CProcess.h"
#include "core/CStrPos.h"

namespace Dravon {

namespace {

// Text option -> edit option. Framed is the absence of its text option.
struct OptionMapping {
    unsigned int text;
    unsigned int edit;
};

OptionMapping const kMappings[] = {
    {CEditString::kText_MultiLine, CEditString::kMultiLine},
    {CEditString::kText_AutoGrow, CEditString::kAutoGrow},
    {CEditString::kText_ReadOnly, CEditString::kReadOnly},
    {CEditString::kText_Password, CEditString::kPassword},
    {CEditString::kText_CanScroll, CEditString::kScrolling},
    {CEditString::kText_ReturnIsEnter, CEditString::kReturnIsEnter},
    {CEditString::kText_IgnoreFKeys, CEditString::kIgnoreFKeys},
    {CEditString::kText_NoRangeAlert, CEditString::kNoRangeAlert},
    {CEditString::kText_NoInvalidValueAlert, CEditString::kNoInvalidValueAlert},
};

unsigned int EditOptions(unsigned int text)
{
    unsigned int edit = CEditString::kIgnoreTab | CEditString::kIgnoreEscape;
    for (OptionMapping const& mapping : kMappings) {
        if ((text & mapping.text) != 0)
            edit |= mapping.edit;
    }
    if ((text & CEditString::kText_Unframed) == 0)
        edit |= CEditString::kFramed;
    return edit;
}

} // namespace

CEditString::CEditString(CView& parent, CRectL const& frame, CFlags<unsigned int> viewOptions,
                         CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> textOptions)
    : CPane(parent, frame, viewOptions, binding, id)
    , mOptions(EditOptions(textOptions.Get()))
{
}

void CEditString::SetOptionBits(unsigned int bits, bool on)
{
    mOptions.Set(on ? mOptions.Get() | bits : mOptions.Get() & ~bits);
}

void CEditString::SetEditable(bool editable) { SetOptionBits(kEditing, editable); }

void CEditString::SetString(CString const& text)
{
    mText = text;
    SetSelection(mSelectionStart, mSelectionEnd);
}

void CEditString::GetSelection(int& start, int& end) const
{
    start = mSelectionStart;
    end = mSelectionEnd;
}

void CEditString::SetSelection(int start, int end)
{
    int const length = static_cast<int>(mText.Count());
    mSelectionStart = std::clamp(start, 0, length);
    mSelectionEnd = std::clamp(end, mSelectionStart, length);
}

void CEditString::DoClear()
{
    if (!HasSelection() || (mOptions.Get() & kReadOnly) != 0)
        return;
    int const caret = mSelectionStart;
    mText.Remove(CStrPos(mText, static_cast<unsigned int>(caret)),
                 static_cast<unsigned int>(mSelectionEnd - mSelectionStart));
    SetSelection(caret, caret);
}

void CEditString::SelectAll() { SetSelection(0, static_cast<int>(mText.Count())); }

bool CEditString::ShouldInsertNewLine() const
{
    unsigned int const options = mOptions.Get();
    return (options & kMultiLine) != 0 && (options & kReturnIsEnter) == 0;
}

int CEditString::HandleEditStringEvent(THandlerInfo&) { return CProcess::kEventNotHandled; }

} // namespace Dravon
