#pragma once

#include <functional>
#include <memory>
#include <string>

#include "controls/CSystemControl.h"
#include "core/CString.h"
#include "core/CTimer.h"
#include "graphics/TextOptions.h"
#include "layout/CPaneBuilder.h"

namespace plat::gfx {
class Context;
}
namespace plat::ui {
class Responder;
class TextField;
} // namespace plat::ui

namespace Dravon {

class CColor;
class CKeyboardMessage;
class STRAVELLCocoaEditClipView;
class STRAVELLCocoaScrollView;
class STRAVELLCocoaTextView;
class CMenuMessage;
class CCommandMessage;
struct THandlerInfo;
enum EPos : int;

// The framework's text entry field: a hosted native control that decides
// which keys the field takes and which go on to the dialog, validates an
// entry on Return, Enter or leaving the field, grows with its text, and
// reports editing to its owner with value messages 1 (editing began), 4
// (the user changed the text) and 5 (an entry was accepted) and the
// entered command. Nothing is sent for a field of id 0.
//
// Keys reach the field only from platform events (HandleEditStringEvent);
// the framework's keyboard messages are refused. A handler answers 0 when
// the field consumed the event and kEventNotHandled (-9874) when the
// platform is to process it (insert a character the field accepted).
//
// The field's text and selection live in its native view, made with the
// field (Construct): in the window's content a clip view holds a text field
// (STRAVELLCocoaEditString, edited through the window's field editor while
// it is the first responder), a secure field for a password
// (STRAVELLCocoaSecureEditString), or, for a scrolling field, a scroll view
// whose document is a text view (STRAVELLCocoaTextView). The native view
// hands the field its keys and tells it of each change. Outside a window
// the native views are made all the same and hold the text. Selections
// count characters.
//
// It is also a timer that ticks each second while the field is edited; a
// tick does nothing here.
class CEditString : public CSystemControl, public CTimer {
public:
    using Inherited = CSystemControl;
    // The field's window is its view's, not the timer's.
    using CSystemControl::GetWindow;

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
        kIgnoreEnter = 0x400,
        kIgnoreReturn = 0x800,
        kIgnoreEscape = 0x1000,
        kIgnoreXArrows = 0x2000,
        kIgnoreYArrows = 0x4000,
        kIgnoreInvalid = 0x8000,
        kNoChangeMessages = 0x10000,
        kEntryInProgress = 0x20000,
        kGrowing = 0x40000,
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
    // Value message codes of the field.
    enum : int {
        kEditBegan = 1,
        kTextChanged = 4,
        kEntryDone = 5,
    };

    // The validation of an entry: the field, the user data and whether it
    // may show an alert; false refuses the entry.
    using ValidateProc = bool (*)(CEditString& field, void* data, bool mayAlert);

    // From a layout: frame, "view_options" (tab stop and invalid on
    // activate always), binding, id, "text_font", white space (default
    // 1, 1, 1, 2), "text_align_x" (else "text_align"), "max_characters",
    // the grow settings and the text options.
    CEditString(CView& parent, CExpressView& layout);
    // The grow settings from the layout, the rest given.
    CEditString(CView& parent, CExpressView& layout, CRectL const& frame, CRectL const& whiteSpace,
                CFlags<unsigned int> viewOptions, CFlags<unsigned int> binding, CObjID id,
                CFlags<unsigned int> textOptions, CFont const& font, ETextAlign align, int maxCharacters);
    // Grow settings 0, 3, 128, 1, 3.
    CEditString(CView& parent, CRectL const& frame, CRectL const& whiteSpace, CFlags<unsigned int> viewOptions,
                CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> textOptions, CFont const& font,
                ETextAlign align, int maxCharacters);
    CEditString(CView& parent, CRectL const& frame, CRectL const& whiteSpace, CFlags<unsigned int> viewOptions,
                CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> textOptions, CFont const& font,
                EPos growAnchor, int minGrowWidth, int maxGrowWidth, int minGrowLines, int maxGrowLines,
                ETextAlign align, int maxCharacters);
    ~CEditString() override;

    static CPaneBuilder<CEditString>* GetBuilder();

    CFlags<unsigned int> GetOptions() const { return mOptions; }
    bool IsFramed() const { return Has(kFramed); }
    CRectL const& GetFrameMetrics() const { return mFrameMetrics; }
    CRectL const& GetWhiteSpace() const { return mWhiteSpace; }
    ETextAlign GetAlignment() const { return mAlign; }
    int GetMaxCharacters() const { return mMaxCharacters; }
    EPos GetGrowAnchor() const { return mGrowAnchor; }

    virtual bool IsEditable() const { return Has(kEditing); }
    virtual void SetEditable(bool editable);

    // The native view's text.
    virtual CString GetString() const;
    // With `localise`, a "$$$/" key becomes its text. The same text does
    // nothing; a new one sends no value message. `flag` is not used here.
    virtual void SetString(CString const& text, bool localise = false, bool flag = false);
    virtual int StringLength() const { return static_cast<int>(GetString().Count()); }
    // No limit, or fewer characters than it once the selection is replaced.
    virtual bool CanFitMoreCharacters() const;

    virtual bool HasSelection() const;
    // Character offsets: start, end.
    virtual void GetSelection(int& start, int& end) const;
    // Selects [start, end) within the text; start == end puts the caret at
    // the text's start.
    virtual void SetSelection(int start, int end);
    virtual void SelectAll() { SetSelection(0, 0x7FFFFFFF); }
    // Makes the native view its window's first responder when it is in a
    // window and is not.
    virtual void StartEdit();
    // Selects all.
    void BullseyeSelect() override { SelectAll(); }

    virtual bool DoesAutoGrow() const { return Has(kAutoGrow); }
    virtual void SetAutoGrow(bool on);
    virtual void SetAutoGrowOptions(EPos anchor, int minWidth, int maxWidth, int minLines, int maxLines);

    virtual void SetValidateCallback(ValidateProc callback, void* data);
    virtual void ClearValidateCallback() { SetValidateCallback(nullptr, nullptr); }

    virtual void SetReturnIsEnter(bool on) { SetOptionBits(kReturnIsEnter, on); }
    virtual void SetIgnoreFKeys(bool on) { SetOptionBits(kIgnoreFKeys, on); }
    virtual void SetNoRangeAlert(bool on) { SetOptionBits(kNoRangeAlert, on); }
    virtual void SetNoInvalidValueAlert(bool on) { SetOptionBits(kNoInvalidValueAlert, on); }
    virtual void SetIgnoreTab(bool on) { SetOptionBits(kIgnoreTab, on); }
    virtual void SetIgnoreEnter(bool on) { SetOptionBits(kIgnoreEnter, on); }
    virtual void SetIgnoreReturn(bool on) { SetOptionBits(kIgnoreReturn, on); }
    virtual void SetIgnoreEscape(bool on) { SetOptionBits(kIgnoreEscape, on); }
    virtual void SetIgnoreXArrows(bool on) { SetOptionBits(kIgnoreXArrows, on); }
    virtual void SetIgnoreYArrows(bool on) { SetOptionBits(kIgnoreYArrows, on); }
    virtual void SetIgnoreInvalid(bool on) { SetOptionBits(kIgnoreInvalid, on); }
    // The platform's alignment; the stored one stays.
    virtual void SetAlignment(ETextAlign align);
    ETextAlign GetShownAlignment() const { return mShownAlign; }

    // Clipboard and undo, through the platform's in-process pasteboard and
    // the native view's (or its editor's) undo.
    virtual bool CanUndo() const { return !Has(kReadOnly); }
    virtual bool CanPaste() const { return !Has(kReadOnly); }
    virtual void DoUndo();
    virtual void DoCut();
    virtual void DoCopy();
    virtual void DoPaste();
    virtual void DoClear();

    // The Edit menu and its commands, only while editing.
    bool HandleMenu(CMenuMessage const& message) override;
    bool HandleCommand(CCommandMessage const& message) override;
    // Keys come from platform events only.
    bool ReceiveKeyboard(CKeyboardMessage const&) override { return false; }
    bool HandleKeyboard(CKeyboardMessage const&) override { return false; }
    // A platform event of the field's editor, by its type (see the class
    // comment). What a handler throws is reported and the event counts as
    // handled.
    virtual int HandleEditStringEvent(THandlerInfo& info);

    // Text, background and selection colours by the field's state; true.
    virtual bool GetTextColors(CColor& text, CColor& background, CColor& selection) const;

    // Value message 1.
    virtual void DoEditOn();
    // Entered.
    virtual bool DoEditOff() { return Entered(); }
    // Editing begins when the field is active; all is selected.
    void Bullseye_Activate() override;
    void Bullseye_Deactivate() override;
    void Keyboard_Activate() override {}
    virtual void DoFire() {}

    // Value message 4 unless change messages are off.
    virtual void Changed();
    // Validates the entry (the callback) and sends value message 5; false
    // when refused. The message's handler may close the window, and this
    // field with it: nothing of the field is touched after.
    virtual bool Entered();
    // The entered command; whether some messenger handled it.
    virtual bool SendEnteredCommand();

    // Whether a key goes to the dialog instead of the field.
    virtual bool IsPassKey(CKeyboardMessage const& message) const;
    virtual bool IsValidKey(CKeyboardMessage const&) const { return true; }
    // The field's own key commands and Return or Enter; whether it handled
    // the key, `pass` when it is to go on nevertheless.
    virtual bool PreprocessKey(CKeyboardMessage const& message, bool& pass);

    // Platform event handlers: 0 handled, kEventNotHandled not.
    // The native view takes the press; a left press that gave the field
    // the focus reaches the pane too, as a click (Click), and is then left
    // to the platform.
    virtual int HandleMouseDown(THandlerInfo& info);
    virtual int HandleRawKey(THandlerInfo& info);
    virtual int HandleRawKeyDown(THandlerInfo& info) { return HandleRawKey(info); }
    virtual int HandleRawKeyRepeat(THandlerInfo& info) { return HandleRawKey(info); }
    virtual int HandleRawKeyUp(THandlerInfo& info) { return HandleRawKey(info); }
    virtual int HandleRawKeyModifiersChanged(THandlerInfo& info) { return HandleDefaultEvent(info); }
    virtual int HandleHotKeyPressed(THandlerInfo& info) { return HandleDefaultEvent(info); }
    virtual int HandleHotKeyReleased(THandlerInfo& info) { return HandleDefaultEvent(info); }
    virtual int HandleTextInputUpdateActiveInputArea(THandlerInfo& info);
    virtual int HandleTextInputUnicodeForKeyEvent(THandlerInfo& info);
    virtual int HandleTextInputOffsetToPos(THandlerInfo& info) { return HandleDefaultEvent(info); }
    virtual int HandleTextInputPosToOffset(THandlerInfo& info) { return HandleDefaultEvent(info); }
    virtual int HandleTextInputShowHideBottomWindow(THandlerInfo& info) { return HandleDefaultEvent(info); }
    virtual int HandleTextInputGetSelectedText(THandlerInfo& info) { return HandleDefaultEvent(info); }
    virtual int HandleDefaultEvent(THandlerInfo& info);

    // The theme's 3DContent brush, from the pane's origin.
    CBrush GetEraser(CPointL* origin) const override;
    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override;
    void Draw(CViewState const& state) override;
    void Click(CMouseClick const&) override {}
    void SetFont(CFont const& font) override;
    // The view's adjustment, then the native views placed over the pane
    // (the field's frame setter places the clip view), shown while some
    // part of the pane can be seen.
    void AdjustView(CRectL const& frameDelta) override;
    // The native views unbound and taken out of the window.
    void DestructPane() override;

    // -- The native views

    // The text field or secure field; null for a scrolling field.
    plat::ui::TextField* GetNativeField() const { return mField; }
    // The text view of a scrolling field; else null.
    STRAVELLCocoaTextView* GetNativeTextView() const { return mTextView.get(); }
    STRAVELLCocoaScrollView* GetNativeScrollView() const { return mScroll.get(); }
    std::shared_ptr<STRAVELLCocoaEditClipView> const& GetClipView() const { return mClip; }
    // The platform window of the field's root; null when it has none.
    plat::ui::Window* GetFieldOSWindow() const { return GetOSWindowOfPane(); }
    // The bounds of the pane's visible part in the window content.
    plat::ui::Rect VisibleFrame() const;
    // A native field's frame moved in by a framed field's room: right by
    // the frame's left less 1 and down by its top, smaller by the frame
    // less the white space.
    void MoveIntoFrame(plat::ui::Rect& frame) const;
    // The field's colours to its native view (and selected text to the
    // window's field editor), which is marked for display.
    void UpdateWidgetColors();

    // Grows the field with its text (see SyncAutoGrow in the source).
    void SyncAutoGrow();
    // Return types a line break: the multi-line option.
    bool ShouldInsertNewLine() const { return Has(kMultiLine); }
    // Grows, then Changed.
    void TextChanged();
    // Without `accepted`, the entered command.
    void EndEditing(bool accepted);
    bool ShouldEndEditing() { return Entered(); }
    CFont Font() const { return GetFont(); }
    void GetFont(CFont& font) const { font = GetFont(); }
    using CSystemControl::GetFont;

    static CRectL DefaultWhiteSpace() { return CRectL(1, 1, 1, 2); }
    // The frame around a field's text, (left, top, right, bottom), that
    // other controls inset their own text by too.
    static CRectL DefaultFrameSize() { return CRectL(2, 2, 2, 2); }
    static int DefaultWidth(bool framed) { return framed ? 6 : 2; }
    static int DefaultHeight(CFontMetrics const& metrics, int lines, bool framed);
    // The text's room ("text_width", at least a digit; "text_digits"
    // digits; "text_characters" widest characters) with the frame, the
    // white space and 2.
    static int CalcDefaultWidth(CExpressView& layout, CSystemPort& port, CFont const& font,
                                CFontMetrics const& metrics, CRectL const& frame, CRectL const& whiteSpace);
    static int CalcDefaultHeight(CExpressView& layout, CFontMetrics const& metrics, CRectL const& frame,
                                 CRectL const& whiteSpace);
    void MacEditRects(CRectL& text, CRectL& view) const;
    static unsigned int MacEditAlign(ETextAlign align);


protected:
    void SetOptionBits(unsigned int bits, bool on);
    bool Has(unsigned int bits) const { return (mOptions.Get() & bits) != 0; }
    // Sends a value message with the code unless the id is 0.
    void SendCode(int code);
    // Runs `report` (what tells of a completed entry) with the entry marked
    // in progress: an entry ended again meanwhile (the report's handler
    // closes the window, which takes the focus from this field, and the
    // field with it) is not reported again. Nothing of the field is touched
    // once it went; answers whether it still stands.
    bool ReportEntry(std::function<void()> const& report);
    // Offers a key the field passes on to the view's keyboard handling
    // (Tab navigation), then to the supervisor: whether one of them took
    // it.
    bool PassKeyOn(CKeyboardMessage const& message);
    bool MayAlert() const;

    void DoEnable() override;
    void DoDisable() override;
    void DoActivate() override;
    void DoDeactivate() override;
    void DoFire(CSystemTime now, CSystemTime elapsed) override { DoFire(); }

private:
    void Construct();
    // The native view's text, selection (UTF-16 units) and the user's
    // replacement of the selection.
    std::u16string NativeText() const;
    void SetNativeText(std::u16string const& units);
    void GetNativeSelection(std::size_t& start, std::size_t& end) const;
    void SetNativeSelection(std::size_t start, std::size_t end);
    // Replaces the selection as typing does; nothing when read-only.
    void ReplaceSelection(CString const& text);
    // The native view as its window's first responder names it.
    plat::ui::Responder* NativeResponder() const;
    // Another view kept its window's keyboard when the native view asked
    // for it.
    bool NativeRefusedFocus() const;
    // The field whose native view the responder is; null for none.
    static CEditString* FieldOfResponder(plat::ui::Responder* responder);
    // A line of the text wide, with the frame's room: (0, 0) without a port.
    CPointL SizeFor(CString const& text) const;

    CFlags<unsigned int> mOptions;
    CRectL mFrameMetrics;
    CRectL mWhiteSpace;
    ETextAlign mAlign;
    ETextAlign mShownAlign;
    int mMaxCharacters;
    EPos mGrowAnchor;
    int mMinGrowWidth;
    int mMaxGrowWidth;
    int mMinGrowLines;
    int mMaxGrowLines;
    ValidateProc mValidate = nullptr;
    void* mValidateData = nullptr;

    std::shared_ptr<STRAVELLCocoaEditClipView> mClip;
    plat::ui::TextField* mField = nullptr;
    std::shared_ptr<STRAVELLCocoaScrollView> mScroll;
    std::shared_ptr<STRAVELLCocoaTextView> mTextView;
};

// The edit commands a key gives: Command-X, -C, -V and -A, and, unless
// function keys are ignored, F2, F3 and F4 (cut, copy, paste).
enum class EEditKey { kNone, kCut, kCopy, kPaste, kSelectAll };
EEditKey EditKeyOf(CKeyboardMessage const& message, bool functionKeys);

// Runs the command on what edits text (a field, or a control with one):
// a paste only when it can; whether there was a command.
template <class Editor>
bool RunEditKey(Editor& editor, EEditKey key)
{
    switch (key) {
    case EEditKey::kCut:
        editor.DoCut();
        return true;
    case EEditKey::kCopy:
        editor.DoCopy();
        return true;
    case EEditKey::kPaste:
        if (editor.CanPaste())
            editor.DoPaste();
        return true;
    case EEditKey::kSelectAll:
        editor.SelectAll();
        return true;
    case EEditKey::kNone:
        break;
    }
    return false;
}

// "CEditString" builds with the layout constructor; it measures a width or
// height the layout leaves open from the font (see the source).
template <>
class CPaneBuilder<CEditString> : public CPaneBuilder<CSystemControl> {
public:
    using CPaneBuilder<CSystemControl>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
