#pragma once

#include "controls/CSystemButton.h"
#include "graphics/CWidgetSkin.h"
#include "plat/ui/Button.h"

namespace Dravon {

class CIcon;
class STRAVELLCocoaCheckButton;

// The platform's check box of dialogs, with an optional third, neutral
// value (tri-state). The platform toggles its native control on a click; the
// button then reports its new value to its owner in a value message
// (CValMsg<EButtonValue>, code 2: new, previous, previous). No outset.
//
// The native control holds the value as its object value: 0 off, 1 on, 2
// neutral (the platform's mixed state), so all three come back as set.
//
// Check buttons share one "CheckBoxes" icon, loaded with the first and
// freed with the last.
class CCheckButton : public CSystemButton {
public:
    using Inherited = CSystemButton;

    // From a layout: "control_font", "tri_state", "button_label" and
    // "button_value". It never draws buffered.
    CCheckButton(CView& parent, CExpressView& layout);
    // In code; the "view_draw_buffer" option is dropped.
    CCheckButton(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, CFont const& font, CString const& title, EButtonValue value, bool triState);
    ~CCheckButton() override;

    static CPaneBuilder<CCheckButton>* GetBuilder();
    // The room for the box beside the title, and the height.
    static int DefaultWidth() { return 21; }
    static int DefaultHeight() { return 16; }
    static CRectL DefaultOutset() { return CRectL(); }
    // The shared icon while a check button lives; else null.
    static CIcon const* SharedIcon();

    bool HasNeutralValue() const override { return mTriState; }
    // Off without a native control; else the control's: 1 on, 2 neutral,
    // anything else off.
    EButtonValue GetValue() const override;
    // Kept as the last value; the control is set only when it shows
    // another. No message.
    void SetValue(EButtonValue value) override;
    // After the platform toggled the control: the new value reported with
    // the previous one (twice).
    void ButtonClicked(CKeyboardMod const& modifiers, CSystemTime const& time) override;

    // (title width + 21, 16); (0, 0) outside a root.
    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    // What lies behind the pane, then the host's drawing.
    void Draw(CViewState const& state) override;

    // The native control's drawing, from its drawRect; false when the
    // pane cannot draw it.
    bool DrawNative(bool highlighted, bool enabled);
    // The box (the widget skin) in the drawing state, and the title 21
    // pixels right of the rectangle's left edge (see DrawTitle). Without a
    // port the pane's own.
    void DrawButton(CSystemPort* port, CRectL const& rect, CB_STATE state, bool highlighted, bool enabled,
                    bool focused);

    // What check and radio buttons share. The value a native button shows.
    static EButtonValue ValueOf(plat::ui::Button const* native);
    // The title from 21 pixels right of the rectangle's left edge, left
    // aligned, centred from top to bottom, clipped to the rectangle: in the
    // view's pen when the view has a foreground colour of its own, else in
    // the font, grey when disabled, else in the button text colour.
    static void DrawTitle(CSystemButton& button, CSystemPort& port, CRectL const& rect, bool enabled);
    // Measures an undefined width as the label ("button_label" in
    // "control_font") + "pad_width" + `width`, an undefined height as
    // "pad_height" + 16.
    static void MeasureLayout(CContext& context, CExpressView& view, int width);

private:
    STRAVELLCocoaCheckButton* NativeButton() const;

    bool mTriState;
    int mLastValue = 0;
};

template <>
class CPaneBuilder<CCheckButton> : public CPaneBuilder<CSystemButton> {
public:
    using CPaneBuilder<CSystemButton>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
