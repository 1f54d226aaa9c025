#pragma once

#include "controls/CSystemButton.h"

namespace Dravon {

class STRAVELLCocoaPushButton;

// The platform's push button of dialogs: a click on it, or its key, sends
// a command with the button's own id. It may be its window's OK button
// (pressed by Return) and its cancel button (pressed by Escape), and shows
// itself as the default button while its window says so. It keeps no value.
//
// Its native control is made when it is built in a window, and it registers
// with its window then: a dialog is built before its content. Without a
// window it has no native control, draws nothing and sends nothing.
class CPushButton : public CSystemButton {
public:
    using Inherited = CSystemButton;

    // From a layout: "default_button" (else "ok_button"), "cancel_button",
    // "button_kind" (a push button), "button_label" and
    // "push_button_font". It never draws buffered.
    CPushButton(CView& parent, CExpressView& layout);
    // In code: a push-kind button; the "view_draw_buffer" option is dropped.
    CPushButton(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                CObjID id, CFont const& font, CString const& title, bool okButton, bool cancelButton);
    // DestructPane.
    ~CPushButton() override;

    // The builder registered as "CPushButton": a button from the layout.
    static CPaneBuilder<CPushButton>* GetBuilder();

    // The outset of every push button: the room the platform's push button
    // draws outside its frame.
    static CRectL DefaultOutset();

    virtual bool IsOKButton() const { return mOKButton; }
    virtual bool IsCancelButton() const { return mCancelButton; }
    // The window takes this button as its only OK (cancel) button; nothing
    // without a window.
    virtual void MakeOKButton();
    virtual void MakeCancelButton();
    // Each stores the flag only.
    virtual void SetOKButton(bool ok) { mOKButton = ok; }
    virtual void SetCancelButton(bool cancel) { mCancelButton = cancel; }
    // Shows the button as the window's default button (Return presses it)
    // or not. Only a change does anything, and only with a native control:
    // showing makes it the platform window's default button; not showing
    // takes that from it when it has it.
    virtual void SetDefaultState(bool on);
    bool GetDefaultState() const { return mDefaultState; }
    // A call-to-action button: of that kind, an OK or cancel button, or a
    // push button beside one among its parent's children.
    bool IsButtonInCTAGroup() const;

    // A push button has no value: off, always.
    EButtonValue GetValue() const override { return kButtonOff; }
    void SetValue(EButtonValue value) override {}
    // What lies behind the pane (the platform button leaves the outset
    // clear), then the host's drawing.
    void Draw(CViewState const& state) override;
    // Sends the command with the button's id, the modifiers and the time.
    void ButtonClicked(CKeyboardMod const& modifiers, CSystemTime const& time) override;

    // Leaves its window's push buttons and unbinds its native control
    // before the host's tear-down.
    void DestructPane() override;

protected:
    // Makes the native control when the button is in a window: placed at
    // the frame shrunk by the outset, titled, enabled while active and
    // able, given Return when it is the OK button or else Escape when it is
    // the cancel button; then the button registers with its window.
    void Construct(CString const& title);

private:
    STRAVELLCocoaPushButton* NativeButton() const;

    bool mOKButton;
    bool mCancelButton;
    bool mDefaultState = false;
    bool mRegistered = false;
};

} // namespace Dravon
