/*
 * Routes the platform popup's presses, choice and drawing to the bound framework popup, which can
 * refuse to open the menu.
 */
#include "controls/STRAVELLCocoaRadioPopup.h"

#include "controls/CRadioPopup.h"
#include "controls/NativeAction.h"
#include "controls/NativeSeenPart.h"

namespace Dravon {

void STRAVELLCocoaRadioPopup::initButton(CWindow* window, CRadioPopup* popup)
{
    fWindow = window;
    fDravonButton = popup;
    if (popup && !popup->IsUsingLegacyUIUpdatePath())
        setWantsLayer(true);
}

void STRAVELLCocoaRadioPopup::mouseDown(plat::ui::Event const& event)
{
    bool open = false;
    // The answer starts as false and is set in the callback, so an unbound popup, or a HitTest
    // that throws, leaves the menu shut.
    RunNativeAction([&] { open = fDravonButton && fDravonButton->HitTest(); }, true);
    if (open)
        plat::ui::PopUpButton::mouseDown(event);
}

plat::ui::Responder* STRAVELLCocoaRadioPopup::hitTest(plat::ui::Point local)
{
    return IsSeenAt(fDravonButton, *this, local) ? plat::ui::PopUpButton::hitTest(local) : nullptr;
}

void STRAVELLCocoaRadioPopup::performAction()
{
    RunNativeAction([this] {
        if (CRadioPopup* const popup = fDravonButton) {
            CSystemControl::TTrackData data;
            popup->HandleAction(CSystemControl::kTrackAction_Hit, data, nullptr, 0);
        }
    });
    // Asked for outside the callback, so the redraw does not depend on a popup being bound.
    setNeedsDisplay(true);
}

void STRAVELLCocoaRadioPopup::drawRect(plat::ui::Rect dirty)
{
    if (!fDravonButton || !fDravonButton->DrawNative())
        plat::ui::PopUpButton::drawRect(dirty);
}

} // namespace Dravon
