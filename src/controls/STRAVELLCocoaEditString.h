#pragma once

#include "plat/ui/TextField.h"

namespace Dravon {

class CEditString;
class CWindow;

// The native view of a single-line edit field: a text field inside the
// field's clip view (STRAVELLCocoaEditClipView), edited through its
// window's shared field editor. It holds plain pointers to the framework
// window and field and owns neither; the field unbinds it when it goes.
//
// It hands the field the focus decisions (becoming the first responder
// asks the field to become the bullseye; ending an edit asks Entered, a
// refusal keeping the focus), its text changes (SyncAutoGrow, Changed) and
// the end of an entry (performAction: the entered command), and shows the
// field's colours. Its frame is set in the window content's coordinates and
// places the clip view over the visible part of the pane.
class STRAVELLCocoaEditString : public plat::ui::TextField {
public:
    explicit STRAVELLCocoaEditString(plat::ui::Rect frame);
    // Clears both back pointers.
    ~STRAVELLCocoaEditString() override;

    // Binds the window (null in a root without one) and the field, and
    // applies the field's colours, the field editor's included.
    void initControl(CWindow* window, CEditString* edit);
    void unbind();
    CWindow* GetDravonWindow() const { return fWindow; }
    CEditString* GetDravonEdit() const { return fDravonEdit; }

    // The clip view that holds the field.
    plat::ui::Control* getClipView() const { return superview(); }
    // The window's shared field editor; none without a framework window. It
    // is bound to the field only while the field is (becoming) its
    // window's first responder.
    plat::ui::TextView* fieldEditor() override;

    // Marks the clip view too.
    void setNeedsDisplay(bool needs) override;
    // Hiding takes the clip view out of the window, showing puts it back
    // (into the content when it is in nothing); both take the flag.
    void setHidden(bool hidden) override;
    // `rect` in the window content's coordinates: the clip view takes the
    // bounds of the pane's visible part (the rectangle itself while the
    // pane is not visible), the field the rectangle within it, moved in by
    // the frame's room of a framed field. Nothing while another field's
    // frame is being set.
    void setFrame(plat::ui::Rect rect) override;

    // A press is the field's first (HandleEditStringEvent), the text
    // field's when the field leaves it.
    void mouseDown(plat::ui::Event const& event) override;
    // The entry ended: the field's entered command.
    void performAction();
    // Whether the field may take the focus at all (MayBecomeBullseye): a
    // press on a field refused the focus leaves the keyboard, and the entry
    // under way, where they are.
    bool acceptsFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool textShouldEndEditing(plat::ui::TextView& editor) override;
    // A key the field editor takes as a command (Return, Tab, Escape, ...):
    // the field's; whether it consumed it.
    bool doCommandBySelector(plat::ui::Event const& event);
    void textDidChange() override;
    // No focus ring: the pane draws its own frame.
    void drawFocusRingMask() {}
    // Clipped to the pane's visible part, the background in the field's
    // colour, then the field.
    void drawRect(plat::ui::Rect dirty) override;

private:
    void applyColors();

    CWindow* fWindow = nullptr;
    CEditString* fDravonEdit = nullptr;
    bool mBecoming = false;
};

} // namespace Dravon
