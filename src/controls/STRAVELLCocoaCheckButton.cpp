/*
 * Connects the platform check box to its CCheckButton: clicks go out through RunNativeAction, and
 * drawing is asked of DrawNative.
 */
#include "controls/STRAVELLCocoaCheckButton.h"

#include "controls/CCheckButton.h"
#include "controls/NativeAction.h"

namespace Dravon {

void STRAVELLCocoaCheckButton::initButton(CWindow* window, CCheckButton* button)
{
    fWindow = window;
    fDravonButton = button;
    bindPane(button, kSwitchButton);
}

void STRAVELLCocoaCheckButton::performAction()
{
    RunNativeAction([this] {
        if (CCheckButton* const button = fDravonButton)
            button->ButtonClicked(CurrentModifiers(), CurrentEventTime());
    });
}

bool STRAVELLCocoaCheckButton::drawByFramework()
{
    // False when unbound, which makes the base class's drawRect fall back to the platform.
    return fDravonButton && fDravonButton->DrawNative(isHighlighted(), isEnabled());
}

} // namespace Dravon
