#pragma once

#include "controls/NativeToggleButton.h"

namespace Dravon {

class CCheckButton;
class CWindow;

// The platform check box of a CCheckButton: a button of the switch type,
// which the platform toggles on a click. It holds plain pointers to the
// button and its window and owns neither; the button unbinds it when it
// goes.
class STRAVELLCocoaCheckButton : public NativeToggleButton {
public:
    using NativeToggleButton::NativeToggleButton;

    // Binds the button and window (null: unbound).
    void initButton(CWindow* window, CCheckButton* button);
    CCheckButton* GetDravonButton() const { return fDravonButton; }

    // Open popups closed and the tip cleared, then the button's ButtonClicked with the live
    // modifiers and the event's time; an exception is reported.
    void performAction();

protected:
    bool drawByFramework() override;

private:
    CWindow* fWindow = nullptr;
    CCheckButton* fDravonButton = nullptr;
};

} // namespace Dravon
