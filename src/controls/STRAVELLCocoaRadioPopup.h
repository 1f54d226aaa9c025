#pragma once

#include "plat/ui/PopUpButton.h"

namespace Dravon {

class CRadioPopup;
class CWindow;

// The platform popup button of a CRadioPopup, drawn by the framework. It
// holds plain pointers to the popup and its window and owns neither; the
// popup unbinds it when it goes.
class STRAVELLCocoaRadioPopup : public plat::ui::PopUpButton {
public:
    using plat::ui::PopUpButton::PopUpButton;

    // Binds the popup and window (null: unbound); a layer on the current
    // update path.
    void initButton(CWindow* window, CRadioPopup* popup);
    CRadioPopup* GetDravonButton() const { return fDravonButton; }

    // Open popup windows closed (redrawn behind) and the tip cleared; then
    // the menu opens only when the popup's HitTest lets it.
    void mouseDown(plat::ui::Event const& event) override;
    // Presses only where the popup can be seen; elsewhere they pass to
    // what lies behind.
    plat::ui::Responder* hitTest(plat::ui::Point local) override;
    // The popup's HandleAction with a hit, then a redraw; an exception is
    // reported.
    void performAction();
    // The framework's drawing; the platform's own when it cannot.
    void drawRect(plat::ui::Rect dirty) override;

private:
    CWindow* fWindow = nullptr;
    CRadioPopup* fDravonButton = nullptr;
};

} // namespace Dravon
