/*
 * Turns a platform click into the bound button's ButtonClicked and keeps a flag raised for that
 * call, so code reached from it can tell a click from a change made by the program.
 */
#include "controls/STRAVELLCocoaRadioButton.h"

#include <utility>

#include "controls/CRadioButton.h"
#include "controls/NativeAction.h"

namespace Dravon {

void STRAVELLCocoaRadioButton::initButton(CWindow* window, CRadioButton* button)
{
    _isPerformingAction = false;
    fWindow = window;
    fDravonButton = button;
    bindPane(button, kMomentaryLightButton);
}

void STRAVELLCocoaRadioButton::performAction()
{
    RunNativeAction([this] {
        // Read when the callback runs, not before, so a button unbound by then gets no click.
        CRadioButton* const button = fDravonButton;
        if (!button)
            return;
        // Cleared on every way out: left set, later changes made by the
        // program would read as clicks.
        struct Performing {
            bool& flag;
            explicit Performing(bool& f) : flag(f) { flag = true; }
            ~Performing() { flag = false; }
        } const performing(_isPerformingAction);
        button->ButtonClicked(CurrentModifiers(), CurrentEventTime());
    });
}

bool STRAVELLCocoaRadioButton::drawByFramework()
{
    return fDravonButton && fDravonButton->DrawNative(isHighlighted(), isEnabled());
}

} // namespace Dravon
