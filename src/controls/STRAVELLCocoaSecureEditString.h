#pragma once

#include "plat/ui/SecureTextField.h"

namespace Dravon {

class CEditString;
class CWindow;

// The native view of a password field: a secure text field in the field's
// clip view. It edits itself (no shared field editor sees its text), hands
// the field its keys, the focus decisions and its text changes as the
// single-line field does, and sits at its clip view's origin whatever part
// of the pane shows.
class STRAVELLCocoaSecureEditString : public plat::ui::SecureTextField {
public:
    explicit STRAVELLCocoaSecureEditString(plat::ui::Rect frame);

    // Binds the window and the field and sets the field's colours.
    void initControl(CWindow* window, CEditString* edit);
    void unbind();
    CWindow* GetDravonWindow() const { return fWindow; }
    CEditString* GetDravonEdit() const { return fDravonEdit; }
    plat::ui::Control* getClipView() const { return superview(); }

    void setNeedsDisplay(bool needs) override;
    // The flag to the clip view and the field.
    void setHidden(bool hidden) override;
    // The clip view takes the bounds of the pane's visible part, the field
    // lies at the clip view's origin (moved in by a framed field's room).
    void setFrame(plat::ui::Rect rect) override;

    void performAction();
    // As the single-line field's (STRAVELLCocoaEditString).
    bool acceptsFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool textShouldEndEditing(plat::ui::TextView& editor) override;
    // Keys go to the field first; what it leaves the secure field types.
    bool keyDownFirst(plat::ui::Event const& event) override;
    void keyDown(plat::ui::Event const& event) override;
    void textDidChange() override;
    void drawFocusRingMask() {}
    void drawRect(plat::ui::Rect dirty) override;

private:
    void applyColors();

    CWindow* fWindow = nullptr;
    CEditString* fDravonEdit = nullptr;
    bool mBecoming = false;
};

} // namespace Dravon
