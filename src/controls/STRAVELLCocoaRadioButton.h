#pragma once

#include "controls/NativeToggleButton.h"

namespace Dravon {

class CRadioButton;
class CWindow;

// The platform radio button of a CRadioButton: it keeps the platform's
// default type, so a click does not change it, and it says whether it is
// delivering its action. It holds plain pointers to the button and its
// window and owns neither; the button unbinds it when it goes.
class STRAVELLCocoaRadioButton : public NativeToggleButton {
public:
    using NativeToggleButton::NativeToggleButton;

    // Binds the button and window (null: unbound); not performing.
    void initButton(CWindow* window, CRadioButton* button);
    CRadioButton* GetDravonButton() const { return fDravonButton; }

    bool isPerformingAction() const { return _isPerformingAction; }
    // Open popups closed and the tip cleared, then, performing, the button's ButtonClicked with
    // the live modifiers and the event's time; an exception is reported.
    // It is not performing afterwards, also when the handling threw.
    void performAction();

protected:
    bool drawByFramework() override;

private:
    CWindow* fWindow = nullptr;
    CRadioButton* fDravonButton = nullptr;
    bool _isPerformingAction = false;
};

} // namespace Dravon
