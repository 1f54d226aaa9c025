#pragma once

#include "plat/ui/Button.h"

namespace Dravon {

class CPushButton;
class CWindow;

// The platform button of a CPushButton: a momentary push-in button with a
// rounded bezel whose action presses the framework's button, and which the
// framework draws. It holds plain pointers to the button and its window and
// owns neither; the button unbinds it when it goes.
class STRAVELLCocoaPushButton : public plat::ui::Button {
public:
    explicit STRAVELLCocoaPushButton(plat::ui::Rect frame);

    // Binds the framework's button and window (null: unbound), making the
    // platform button a momentary push-in one with a rounded bezel.
    void initButton(CWindow* window, CPushButton* button);
    CPushButton* GetDravonButton() const { return fDravonButton; }
    CWindow* GetDravonWindow() const { return fWindow; }

    // Later changes of type by the platform are ignored.
    void setButtonType(ButtonType type) override {}

    // The platform's action (a click, or the key equivalent): open popups
    // close and the tip is cleared; unless the button suppresses surrenders, the focus is asked
    // to let go (a refusal drops the press); then the button's ButtonClicked
    // with the live modifiers and the current event's time. An exception is
    // reported, never passed back to the platform. Nothing when unbound.
    void performAction();

    // Return presses the window's default button before the views see it
    // while the framework's focus is in the button's window (an open popup
    // over it takes the key to close itself). A key of the button's own
    // (Escape, as the cancel button) is the framework window's to decide:
    // it presses the button after the focused view and its own handling
    // left the key, whether the button shows or not. Unbound, or outside a
    // framework window, the platform's own.
    bool performKeyEquivalent(plat::ui::Event const& event) override;
    // Presses only where the button can be seen; elsewhere they pass to
    // what lies behind.
    plat::ui::Responder* hitTest(plat::ui::Point local) override;

    // The framework's drawing of the button (CPushButton::DrawNative);
    // the platform's own while unbound or outside a framework root.
    void drawRect(plat::ui::Rect dirty) override;

private:
    CWindow* fWindow = nullptr;
    CPushButton* fDravonButton = nullptr;
};

} // namespace Dravon
