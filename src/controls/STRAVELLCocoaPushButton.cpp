#include "controls/STRAVELLCocoaPushButton.h"

#include "controls/CPushButton.h"
#include "controls/NativeAction.h"
#include "core/CMessenger.h"

namespace Dravon {

STRAVELLCocoaPushButton::STRAVELLCocoaPushButton(plat::ui::Rect frame) : plat::ui::Button(frame, std::string()) {}

void STRAVELLCocoaPushButton::initButton(CWindow* window, CPushButton* button)
{
    fWindow = window;
    fDravonButton = button;
    plat::ui::Button::setButtonType(kMomentaryPushInButton);
    setBezelStyle(kRoundedBezelStyle);
}

void STRAVELLCocoaPushButton::performAction()
{
    RunNativeAction([this] {
        CPushButton* const button = fDravonButton;
        if (!button)
            return;
        if (!button->DoesSupressSurrenders() && !CMessenger::ConfirmBullseyeSurrender(false))
            return;
        button->ButtonClicked(CurrentModifiers(), CurrentEventTime());
    });
}

void STRAVELLCocoaPushButton::drawRect(plat::ui::Rect dirty)
{
    if (!fDravonButton || !fDravonButton->DrawNative(isHighlighted(), isEnabled()))
        plat::ui::Button::drawRect(dirty);
}

} // namespace Dravon
