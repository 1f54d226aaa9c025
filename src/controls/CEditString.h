#pragma once

#include "core/CString.h"
#include "views/CPane.h"

namespace Dravon {

struct THandlerInfo;

// The framework's text entry field. So far it keeps its text, its selection
// and its options itself; the platform's text field that will hold the text
// and the selection, and the keyboard handling around it, come with the
// native controls. Its window's field editor (STRAVELLCocoaFieldEditor)
// calls the editing operations below for the keys it is given.
class CEditString : public CPane {
public:
    // Edit options.
    enum : unsigned int {
        kEditing = 0x1,
        kMultiLine = 0x2,
        kAutoGrow = 0x4,
        kFramed = 0x8,
        kReadOnly = 0x10,
        kPassword = 0x20,
        kScrolling = 0x40,
        kReturnIsEnter = 0x80,
        kIgnoreFKeys = 0x100,
        kIgnoreTab = 0x200,
        kIgnoreEscape = 0x1000,
        kIgnoreInvalid = 0x8000,
        kNoRangeAlert = 0x80000,
        kNoInvalidValueAlert = 0x100000,
    };
    // Text options (the layout's "text_options").
    enum : unsigned int {
        kText_MultiLine = 0x1,
        kText_AutoGrow = 0x2,
        kText_Unframed = 0x4,
        kText_ReadOnly = 0x8,
        kText_Password = 0x10,
        kText_CanScroll = 0x20,
        kText_ReturnIsEnter = 0x40,
        kText_IgnoreFKeys = 0x80,
        kText_NoRangeAlert = 0x100,
        kText_NoInvalidValueAlert = 0x200,
    };

    // The text options map onto the edit options; a new field passes Tab
    // and Escape on, and is framed unless the text options say unframed.
    CEditString(CView& parent, CRectL const& frame, CFlags<unsigned int> viewOptions, CFlags<unsigned int> binding,
                CObjID id, CFlags<unsigned int> textOptions);

    // The frame around a field's text, (left, top, right, bottom), that
    // other controls inset their own text by.
    static CRectL DefaultFrameSize() { return CRectL(2, 2, 2, 2); }

    CFlags<unsigned int> GetOptions() const { return mOptions; }
    bool IsFramed() const { return (mOptions.Get() & kFramed) != 0; }

    virtual bool IsEditable() const { return (mOptions.Get() & kEditing) != 0; }
    virtual void SetEditable(bool editable);
    virtual CString GetString() const { return mText; }
    // The selection is kept within the new text.
    virtual void SetString(CString const& text);
    virtual bool HasSelection() const { return mSelectionStart != mSelectionEnd; }
    // Character offsets: start, end.
    virtual void GetSelection(int& start, int& end) const;
    // Clamped to the text; an end before the start is taken as the start.
    virtual void SetSelection(int start, int end);
    virtual bool CanUndo() const { return (mOptions.Get() & kReadOnly) == 0; }
    virtual bool CanPaste() const { return (mOptions.Get() & kReadOnly) == 0; }

    // Editing. The clipboard's operations need the platform's field, which
    // holds the clipboard's side: nothing here yet. Clearing takes the
    // selection out of the text; selecting all selects the whole text.
    virtual void DoCut() {}
    virtual void DoCopy() {}
    virtual void DoPaste() {}
    virtual void DoClear();
    virtual void SelectAll();
    // Whether Return types a line break: a multi-line field where Return is
    // not Enter.
    virtual bool ShouldInsertNewLine() const;
    // A key event of the field, from its window's field editor; the
    // platform's status, kEventNotHandled (-9874) for a key it leaves to
    // the editor (every key, here).
    virtual int HandleEditStringEvent(THandlerInfo& info);
    // Editing starts again in the window's field editor; nothing without
    // the platform's field.
    virtual void StartEdit() {}

protected:
    void SetOptionBits(unsigned int bits, bool on);

private:
    CFlags<unsigned int> mOptions;
    CString mText;
    int mSelectionStart = 0;
    int mSelectionEnd = 0;
};

} // namespace Dravon
