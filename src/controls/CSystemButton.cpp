#include "controls/CSystemButton.h"

#include "core/CKeyboardMod.h"
#include "core/CProcess.h"
#include "core/CSystemTime.h"
#include "layout/CExpressView.h"
#include "layout/LayoutSum.h"
#include "layout/LyxaReaders.h"
#include "graphics/CFontMetrics.h"
#include "views/CContext.h"

namespace Dravon {

unsigned int CSystemButton::gIgnoreSpacebar = 0;

namespace {

CPaneBuilder<CSystemButton> gBuilder("CSystemButton");

// Whether the focus can come to the messenger: the focus passes down
// through every owner, and each must be able to be a target.
bool FocusCanReach(CMessenger const& messenger)
{
    for (CMessenger const* owner = messenger.GetOwner(); owner; owner = owner->GetOwner())
        if (!owner->CanTarget())
            return false;
    return true;
}

} // namespace

CPaneBuilder<CSystemButton>* CSystemButton::GetBuilder() { return &gBuilder; }

CSystemButton::CSystemButton(CView& parent, CExpressView& layout, CRectL const& outset, CFont const& font,
                             EButtonKind kind)
    : CSystemControl(parent, layout, LyxaFrame(layout, &parent), outset, LyxaViewOptions(layout, 0, 0, 0),
                     LyxaViewBinding(layout, 0, 0, 0), LyxaViewID(layout, CObjID()), font),
      CButtonControl(kind)
{
}

CSystemButton::CSystemButton(CView& parent, CRectL const& frame, CRectL const& outset, CFlags<unsigned int> options,
                             CFlags<unsigned int> binding, CObjID id, CFont const& font, EButtonKind kind)
    : CSystemControl(parent, frame, outset, options, binding, id, font), CButtonControl(kind)
{
}

int CSystemButton::LabelWidth(CSystemPort& port, CExpressView const& view, CFont const& font)
{
    CString label = LyxaButtonLabel(view, CString());
    label.ConvertYarlet();
    label.RemoveAccelerator();
    return port.StringWidth(label, font, 0);
}

int CSystemButton::TitleWidth() const
{
    CContext* const root = GetContext();
    return root ? root->StringWidth(Title(), GetFont(), 0) : 0;
}

int CSystemButton::LineHeight(CSystemPort& port, CFont const& font)
{
    CFontMetrics metrics;
    port.FontMetrics(font, metrics);
    return LayoutSum(LayoutSum(metrics.ascent, metrics.descent), metrics.leading);
}

void CSystemButton::ClickedNow()
{
    CProcess* const process = CProcess::Get();
    ButtonClicked(process ? process->LastOSEventMods() : CKeyboardMod(),
                  process ? process->LastOSEventTime() : CSystemTime());
}

bool CSystemButton::SimulatePress()
{
    if (!IsVisible() || !IsActive() || !IsAble())
        return false;
    if (CanBullseye() && !IsBullseye()) {
        // A button whose enclosing panes cannot hold the focus is pressed
        // where it stands, as the platform presses its default and cancel
        // buttons; the focus is still asked to let go, as a click on a view
        // that cannot take it asks. Otherwise the key gives it the focus
        // first, which the focus may refuse.
        bool const suppress = DoesSupressSurrenders();
        bool const granted = FocusCanReach(*this) ? BecomeBullseye(suppress)
                                                  : suppress || CMessenger::ConfirmBullseyeSurrender(false);
        if (!granted)
            return false;
    }
    ClickedNow();
    return true;
}

bool CSystemButton::CanTabStop() const
{
    if (IsRadioKind() && !IsOn())
        return false;
    return CSystemControl::CanTabStop();
}

void CSystemButton::SetTitle(CString const& title)
{
    CString shown(title);
    shown.ConvertYarlet();
    shown.RemoveAccelerator();
    CSystemControl::SetTitle(shown);
}

void CSystemButton::HandleAction(ETrackAction action, TTrackData&, void*, short part)
{
    if (action == kTrackAction_Hit && part != 0)
        ClickedNow();
}

void CSystemButton::StopIgnoringSpacebar()
{
    if (gIgnoreSpacebar > 0)
        --gIgnoreSpacebar;
}

} // namespace Dravon
