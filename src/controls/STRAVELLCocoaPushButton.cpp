#include "controls/STRAVELLCocoaPushButton.h"

#include "controls/CPushButton.h"
#include "controls/NativeAction.h"
#include "controls/NativeSeenPart.h"
#include "core/CMessenger.h"
#include "plat/ui/Window.h"
#include "windows/CWindow.h"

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

bool STRAVELLCocoaPushButton::performKeyEquivalent(plat::ui::Event const& event)
{
    CWindow const* const owner = fDravonButton ? fDravonButton->GetWindow() : nullptr;
    if (!owner)
        return plat::ui::Button::performKeyEquivalent(event);
    // The window's default button takes Return before the views, as the
    // platform's window does, while the framework's focus is in that
    // window; a popup open over it has the focus and closes on the key.
    if (window() && window()->defaultButtonCell() == this) {
        auto const* const focus = dynamic_cast<CView const*>(CMessenger::Bullseye());
        return (!focus || focus->GetWindow() == owner) && plat::ui::Button::performKeyEquivalent(event);
    }
    // A key of the button's own (Escape, of a cancel button) reaches the
    // content view first, which hands it to the framework: the window
    // presses its cancel button when the focused view and the window's own
    // handling leave the key.
    return false;
}

plat::ui::Responder* STRAVELLCocoaPushButton::hitTest(plat::ui::Point local)
{
    return IsSeenAt(fDravonButton, *this, local) ? plat::ui::Button::hitTest(local) : nullptr;
}

void STRAVELLCocoaPushButton::drawRect(plat::ui::Rect dirty)
{
    if (!fDravonButton || !fDravonButton->DrawNative(isHighlighted(), isEnabled()))
        plat::ui::Button::drawRect(dirty);
}

} // namespace Dravon
