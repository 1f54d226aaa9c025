/*
 * Wraps a native check box that holds the value itself; this class reads it back, draws the box
 * and title, and reports clicks. By the time ButtonClicked runs the control has already toggled,
 * so mLastValue keeps the earlier value for the message. DrawNative turns the native state into a
 * skin state and paints through DrawButton, which leaves the title to DrawTitle.
 */
#include "controls/CCheckButton.h"

#include <memory>

#include "controls/CSharedSkinIcon.h"
#include "controls/STRAVELLCocoaCheckButton.h"
#include "core/CMessage.h"
#include "graphics/CDrawTools.h"
#include "graphics/CRegion.h"
#include "graphics/CSystemPort.h"
#include "layout/CExpressView.h"
#include "layout/LayoutSum.h"
#include "layout/LyxaReaders.h"
#include "views/CContext.h"

namespace Dravon {

namespace {

CPaneBuilder<CCheckButton> gBuilder("CCheckButton");
CSharedSkinIcon gIcon("CheckBoxes");

// The title starts this far right of the button's left edge.
constexpr int kTitleOffset = 21;
// The string flags of a title: in the view's pen, or in the font.
constexpr unsigned int kTitleFlags = 0x41;
constexpr unsigned int kTitleInPen = 0x10;
constexpr int kLineHeight = 16;

} // namespace

CPaneBuilder<CCheckButton>* CCheckButton::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CCheckButton>::Build(CView& parent, CExpressView& view) { return new CCheckButton(parent, view); }

void CPaneBuilder<CCheckButton>::Measure(CContext& context, CExpressView& view)
{
    // Fills in the undefined sizes first, so that the base measure finds them defined.
    CCheckButton::MeasureLayout(context, view, CCheckButton::DefaultWidth());
    CPaneBuilder<CSystemButton>::Measure(context, view);
}

void CCheckButton::MeasureLayout(CContext& context, CExpressView& view, int width)
{
    if (!CExpressView::IsDefined(view.GetMetric(CExpressView::kWidth))) {
        int const label = LabelWidth(context, view, LyxaControlFont(view));
        // A label 50 wide with a pad of 4 and the box's 21 gives 75.
        view.SetMetric(CExpressView::kWidth, LayoutSum(LayoutSum(label, LyxaPadWidth(view, 0)), width));
    }
    if (!CExpressView::IsDefined(view.GetMetric(CExpressView::kHeight)))
        view.SetMetric(CExpressView::kHeight, LayoutSum(LyxaPadHeight(view, 0), kLineHeight));
}

CCheckButton::CCheckButton(CView& parent, CExpressView& layout)
    : CSystemButton(parent, layout, DefaultOutset(), LyxaControlFont(layout), kCheckButton),
      mTriState(LyxaTriState(layout, false))
{
    // The base constructor has taken its options from the layout by now, so buffering is switched
    // off afterwards; the other constructor masks the option out beforehand.
    SetDrawBuffer(false);
    ConstructToggle<STRAVELLCocoaCheckButton>(this, LyxaButtonLabel(layout, CString()), LyxaButtonValue(layout, kButtonOff), gIcon);
    mLastValue = 0;
}

CCheckButton::CCheckButton(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, CFont const& font, CString const& title,
                           EButtonValue value, bool triState)
    : CSystemButton(parent, frame, DefaultOutset(), options.Get() & ~kView_DrawBuffer, binding, id, font,
                    kCheckButton),
      mTriState(triState)
{
    ConstructToggle<STRAVELLCocoaCheckButton>(this, title, value, gIcon);
    mLastValue = 0;
}

CCheckButton::~CCheckButton() { DestructToggle<STRAVELLCocoaCheckButton>(gIcon); }

CIcon const* CCheckButton::SharedIcon() { return gIcon.Get(); }

STRAVELLCocoaCheckButton* CCheckButton::NativeButton() const
{
    // The cast holds because both constructors make the control through ConstructToggle with this
    // same type.
    return static_cast<STRAVELLCocoaCheckButton*>(GetControl());
}

EButtonValue CCheckButton::ValueOf(plat::ui::Button const* native)
{
    if (!native)
        return kButtonOff;
    switch (native->intValue()) {
    case 1:
        return kButtonOn;
    case 2:
        return kButtonNeutral;
    default:
        return kButtonOff;
    }
}

EButtonValue CCheckButton::GetValue() const { return ValueOf(NativeButton()); }

void CCheckButton::SetValue(EButtonValue value)
{
    // Recorded even when the control already shows the value or is absent, so that the next click
    // reports it as the previous one.
    mLastValue = value;
    if (STRAVELLCocoaCheckButton* const button = NativeButton(); button && GetValue() != value)
        button->setObjectValue(int(value));
}

void CCheckButton::ButtonClicked(CKeyboardMod const& modifiers, CSystemTime const& time)
{
    // Saved before mLastValue is overwritten. A click that turns an off box on sends 1 as the new
    // value and 0 twice as the previous one.
    auto const previous = static_cast<EButtonValue>(mLastValue);
    mLastValue = GetValue();
    InvalidateContent();
    // Sent last, so that a handler finds mLastValue current and the repaint already requested.
    SendValue(CValMsg<EButtonValue>(this, modifiers, time, ID(), 2, static_cast<EButtonValue>(mLastValue), previous,
                                    previous));
}

CPointL CCheckButton::GetMinSize() const
{
    // Without a context the title cannot be measured.
    if (!GetContext())
        return CPointL(0, 0);
    return CPointL(LayoutSum(TitleWidth(), DefaultWidth()), DefaultHeight());
}

void CCheckButton::Draw(CViewState const& state)
{
    PaintBehind(state);
    CSystemButton::Draw(state);
}

bool CCheckButton::DrawNative(bool highlighted, bool enabled)
{
    STRAVELLCocoaCheckButton* const button = NativeButton();
    if (!button)
        return false;
    int const native = button->state();
    // Any native state other than on or mixed is drawn unchecked.
    CB_STATE const state = native == plat::ui::Button::kOnState      ? kCB_Checked
                           : native == plat::ui::Button::kMixedState ? kCB_Mixed
                                                                      : kCB_Unchecked;
    // The null port makes DrawButton use the pane's own port, and the focused look is never asked
    // for on this path.
    return PaintFromNative([&] { DrawButton(nullptr, NativeLocalRect(), state, highlighted, enabled, false); });
}

void CCheckButton::DrawButton(CSystemPort* port, CRectL const& rect, CB_STATE state, bool highlighted, bool enabled,
                              bool focused)
{
    if (!port)
        port = GetPort();
    if (!port)
        return;
    {
        // The enclosing block ends the skin's life before DrawTitle uses the same port.
        CWidgetSkin skin(this, rect, port);
        skin.DrawCheckButton(rect, state, highlighted, enabled, focused);
    }
    DrawTitle(*this, *port, rect, enabled);
}

void CCheckButton::DrawTitle(CSystemButton& button, CSystemPort& port, CRectL const& rect, bool enabled)
{
    CRegion saved;
    port.GetClipRegion(saved);
    // Intersecting with the old clip keeps the title inside the area already being painted, as
    // well as inside the rectangle. The old clip is put back at the end, so an early return added
    // in between would have to restore it too.
    port.SetClipRegion(CRegion(CRegion(rect), saved, &CRegion::IntersectF));
    CFont font = button.GetFont();
    unsigned int flags = kTitleFlags;
    // A foreground colour set on the view wins in both the enabled and disabled looks; otherwise
    // the colour goes into the local font, and the flag tells DrawString which of the two to use.
    if (button.IsForegroundColorSet(enabled)) {
        port.SetPen(button.GetPen(), false, 1.0f);
        flags |= kTitleInPen;
    } else {
        CDrawTools& tools = *CDrawTools::Get(true);
        font.SetForeground(enabled ? tools.Color_ButtonText() : tools.Color_3DTextDisabled());
    }
    // A rectangle starting at 10 puts the title at 31, leaving the room to its left for the box.
    CRectL const text(LayoutSum(rect.left, kTitleOffset), rect.top, rect.right, rect.bottom);
    port.DrawString(button.Title(), text, font, kAlign_Left, kAlign_Center, flags);
    port.SetClipRegion(saved);
}

} // namespace Dravon
