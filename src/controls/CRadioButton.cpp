/*
 * Puts a radio button of dialogs over a native control that holds the value itself: GetValue and
 * SetValue work on that control, and no copy is kept here. Both constructors end by building the
 * control together with the one icon of this class, and the destructor gives both up. A click
 * arrives as ButtonClicked, which sends a command and leaves the value alone, so the receiver has
 * to set it. Painting comes back from the native control through DrawNative to DrawButton, and the
 * title is drawn by the check box's code.
 */
#include "controls/CRadioButton.h"

#include <memory>

#include "controls/CCheckButton.h"
#include "controls/CSharedSkinIcon.h"
#include "controls/STRAVELLCocoaRadioButton.h"
#include "core/CMessage.h"
#include "graphics/CSystemPort.h"
#include "graphics/CWidgetSkin.h"
#include "layout/CExpressView.h"
#include "layout/LayoutSum.h"
#include "layout/LyxaReaders.h"
#include "views/CContext.h"

namespace Dravon {

namespace {

CPaneBuilder<CRadioButton> gBuilder("CRadioButton");
CSharedSkinIcon gIcon("RadioButtons");

// The room beside the title of a radio button's least size.
constexpr int kTitleRoom = 27;

} // namespace

CPaneBuilder<CRadioButton>* CRadioButton::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CRadioButton>::Build(CView& parent, CExpressView& view) { return new CRadioButton(parent, view); }

void CPaneBuilder<CRadioButton>::Measure(CContext& context, CExpressView& view)
{
    CCheckButton::MeasureLayout(context, view, kTitleRoom);
    CPaneBuilder<CSystemButton>::Measure(context, view);
}

CRadioButton::CRadioButton(CView& parent, CExpressView& layout)
    : CSystemButton(parent, layout, CRectL(), LyxaControlFont(layout), kRadioButton),
      mTriState(LyxaTriState(layout, false))
{
    // Buffering is turned off after the base is built from the layout; the other constructor masks
    // the option out before the base sees it.
    SetDrawBuffer(false);
    ConstructToggle<STRAVELLCocoaRadioButton>(this, LyxaButtonLabel(layout, CString()), LyxaButtonValue(layout, kButtonOff), gIcon);
}

CRadioButton::CRadioButton(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, CFont const& font, CString const& title,
                           EButtonValue value, bool triState)
    : CSystemButton(parent, frame, CRectL(), options.Get() & ~kView_DrawBuffer, binding, id, font, kRadioButton),
      mTriState(triState)
{
    ConstructToggle<STRAVELLCocoaRadioButton>(this, title, value, gIcon);
}

CRadioButton::~CRadioButton() { DestructToggle<STRAVELLCocoaRadioButton>(gIcon); }

CIcon const* CRadioButton::SharedIcon() { return gIcon.Get(); }

STRAVELLCocoaRadioButton* CRadioButton::NativeButton() const
{
    return static_cast<STRAVELLCocoaRadioButton*>(GetControl());
}

bool CRadioButton::IsPerformingAction()
{
    STRAVELLCocoaRadioButton const* const button = NativeButton();
    return button && button->isPerformingAction();
}

EButtonValue CRadioButton::GetValue() const { return CCheckButton::ValueOf(NativeButton()); }

void CRadioButton::SetValue(EButtonValue value)
{
    // The value is compared first, so the native control is written only on a change. Without a
    // native control the call does nothing.
    if (STRAVELLCocoaRadioButton* const button = NativeButton(); button && GetValue() != value)
        button->setObjectValue(int(value));
}

void CRadioButton::ButtonClicked(CKeyboardMod const& modifiers, CSystemTime const& time)
{
    SendCommand(CCommandMessage(this, modifiers, time, ID()));
}

CPointL CRadioButton::GetMinSize() const
{
    if (!GetContext())
        return CPointL(0, 0);
    // A title 50 wide gives a least size of 77 by 16.
    return CPointL(LayoutSum(TitleWidth(), kTitleRoom), DefaultHeight());
}

void CRadioButton::Draw(CViewState const& state)
{
    PaintBehind(state);
    CSystemButton::Draw(state);
}

bool CRadioButton::DrawNative(bool highlighted, bool enabled)
{
    STRAVELLCocoaRadioButton* const button = NativeButton();
    if (!button)
        return false;
    // Only the on state draws as on; a mixed state is drawn as off.
    bool const on = button->state() == plat::ui::Button::kOnState;
    return PaintFromNative([&] { DrawButton(nullptr, NativeLocalRect(), on, highlighted, enabled, false); });
}

void CRadioButton::DrawButton(CSystemPort* port, CRectL const& rect, bool on, bool highlighted, bool enabled,
                              bool focused)
{
    if (!port)
        port = GetPort();
    if (!port)
        return;
    {
        // The inner block ends the skin's life before the title is drawn on the same port.
        CWidgetSkin skin(this, rect, port);
        skin.DrawRadioButton(rect, on, highlighted, enabled, focused);
    }
    CCheckButton::DrawTitle(*this, *port, rect, enabled);
}

} // namespace Dravon
