#pragma once

#include "controls/CButtonControl.h"
#include "controls/CSharedSkinIcon.h"
#include "controls/CSystemControl.h"

namespace Dravon {

class CKeyboardMod;
class CSystemTime;

// The base of the platform's push, check and radio buttons: a native
// control host that is also a button control. It settles their identity,
// their tab stops, their titles, and how a native hit or a key press
// becomes ButtonClicked, which each concrete button fills in. It stores no
// value; each concrete button keeps its own.
class CSystemButton : public CSystemControl, public CButtonControl {
public:
    using Inherited = CSystemControl;

    // How many are using the space bar for something else (the zooming
    // panes, while the mouse is over them); nothing here reads it.
    static unsigned int gIgnoreSpacebar;

    // From a layout: the frame, "view_options", "view_binding" and
    // "view_id" of the layout, with the outset (white space) and font
    // given.
    CSystemButton(CView& parent, CExpressView& layout, CRectL const& outset, CFont const& font, EButtonKind kind);
    CSystemButton(CView& parent, CRectL const& frame, CRectL const& outset, CFlags<unsigned int> options,
                  CFlags<unsigned int> binding, CObjID id, CFont const& font, EButtonKind kind);

    // The builder that layout texts reach as "CSystemButton"; it builds
    // nothing, as layouts name the concrete buttons.
    static CPaneBuilder<CSystemButton>* GetBuilder();

    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }
    // What a press of the button does; nothing here.
    virtual void ButtonClicked(CKeyboardMod const& modifiers, CSystemTime const& time) {}
    // Presses the button as the keyboard would, when it is visible, active
    // and able: it takes the focus first when it can and has not (false
    // when that is refused), then ButtonClicked with the modifiers and time
    // of the process's last event. No pressed look, no pause.
    bool SimulatePress() override;

    // A radio button is a tab stop only while it is on.
    bool CanTabStop() const override;
    // The native control draws itself.
    void Draw(CViewState const& state) override { CSystemControl::Draw(state); }
    // SimulatePress.
    bool HandleHotKey(CKeyboardMessage const& message) override { return SimulatePress(); }
    // Translated and without its accelerator marker ("&Open" shows "Open").
    void SetTitle(CString const& title) override;
    // A hit on a part of the native control is a press: ButtonClicked with
    // the modifiers and time of the process's last event.
    void HandleAction(ETrackAction action, TTrackData& data, void* context, short part) override;

    // The label a layout gives ("button_label", translated, accelerator
    // marks removed), measured in the font with the port.
    static int LabelWidth(CSystemPort& port, CExpressView const& view, CFont const& font);
    // The native title's width in the button's font; 0 without a root.
    int TitleWidth() const;
    // The button's font's line height (ascent + descent + leading) with
    // the port.
    static int LineHeight(CSystemPort& port, CFont const& font);

    static void StartIgnoringSpacebar() { ++gIgnoreSpacebar; }

protected:
    // What a check box and a radio button do when made: in a window, the
    // native control of class N at the frame shrunk by the outset, titled,
    // set to the value and enabled while the pane is active and able; then
    // targeting without a tab stop, no focus on a click, and the class's
    // skin icon counted in.
    template <class N, class P>
    void ConstructToggle(P* pane, CString const& title, EButtonValue value, CSharedSkinIcon& icon)
    {
        if (std::shared_ptr<N> const native = MakeNative<N>(pane, GetOutset())) {
            SetTitle(title);
            pane->SetValue(value);
            native->setEnabled(IsActive() && IsAble());
        }
        SetTargeting(IsTargetView(), IsBullseyeView(), false);
        SetNoFocusOnClick(true);
        icon.CountIn();
    }
    // And when they go: the native control unbound and detached, the icon
    // counted out.
    template <class N>
    void DestructToggle(CSharedSkinIcon& icon)
    {
        if (N* const native = static_cast<N*>(GetControl()))
            native->initButton(nullptr, nullptr);
        CSystemControl::DestructPane();
        icon.CountOut();
    }

public:
    // Never below 0.
    static void StopIgnoringSpacebar();

protected:
    // ButtonClicked with the modifiers and time of the process's last event.
    void ClickedNow();
};

// "CSystemButton" builds nothing and measures as the control host.
template <>
class CPaneBuilder<CSystemButton> : public CPaneBuilder<CSystemControl> {
public:
    using CPaneBuilder<CSystemControl>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override { return nullptr; }
};

} // namespace Dravon
