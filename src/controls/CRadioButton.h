#pragma once

#include "controls/CSystemButton.h"

namespace Dravon {

class CIcon;
class STRAVELLCocoaRadioButton;

// The platform's radio button of dialogs, built as the check box is
// (CCheckButton) with three differences: a click never changes its value;
// a click sends a command with the button's own id, as a push button's
// does; and while that command is handled IsPerformingAction is true, so
// its receiver (which sets the values of a group) can tell a click from a
// change made by the program.
//
// Radio buttons share one "RadioButtons" icon, loaded with the first and
// freed with the last.
class CRadioButton : public CSystemButton {
public:
    using Inherited = CSystemButton;

    // From a layout: "control_font", "tri_state", "button_label" and
    // "button_value". It never draws buffered.
    CRadioButton(CView& parent, CExpressView& layout);
    // In code; the "view_draw_buffer" option is dropped.
    CRadioButton(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, CFont const& font, CString const& title, EButtonValue value, bool triState);
    ~CRadioButton() override;

    static CPaneBuilder<CRadioButton>* GetBuilder();
    static int DefaultWidth() { return 21; }
    static int DefaultHeight() { return 16; }
    static CIcon const* SharedIcon();

    // Whether the native control is delivering its action now.
    bool IsPerformingAction() override;
    bool HasNeutralValue() const override { return mTriState; }
    // As the check box's.
    EButtonValue GetValue() const override;
    // The control is set only when it shows another value. No message.
    void SetValue(EButtonValue value) override;
    // The command with the button's id, the modifiers and the time; the
    // value stays.
    void ButtonClicked(CKeyboardMod const& modifiers, CSystemTime const& time) override;

    // (title width + 27, 16); (0, 0) outside a root.
    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    void Draw(CViewState const& state) override;

    // The native control's drawing, from its drawRect; false when the
    // pane cannot draw it.
    bool DrawNative(bool highlighted, bool enabled);
    // The circle (the widget skin), on or off, and the title as the check
    // box's. Without a port the pane's own.
    void DrawButton(CSystemPort* port, CRectL const& rect, bool on, bool highlighted, bool enabled, bool focused);

private:
    STRAVELLCocoaRadioButton* NativeButton() const;

    bool mTriState;
};

template <>
class CPaneBuilder<CRadioButton> : public CPaneBuilder<CSystemButton> {
public:
    using CPaneBuilder<CSystemButton>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
