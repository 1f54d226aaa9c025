#pragma once

#include "plat/ui/Control.h"
#include "plat/ui/TextView.h"

namespace Dravon {

class CEditString;
class CWindow;

// The native view of a scrolling multi-line edit field: the text view in
// the field's scroll view (STRAVELLCocoaScrollView), holding the field's
// text and selection. It holds plain pointers to the framework window and
// field and owns neither.
//
// While bound it takes the window's keys first and hands each to the
// field (HandleEditStringEvent), typing only what the field leaves (never
// while an input method composes); its text changes grow the field and
// tell it (SyncAutoGrow, Changed); resigning the focus clears its
// selection.
class STRAVELLCocoaTextView : public plat::ui::TextView {
public:
    explicit STRAVELLCocoaTextView(plat::ui::Rect frame);
    // Clears both back pointers.
    ~STRAVELLCocoaTextView() override;

    // Binds the window and the field and applies the field's colours.
    void initControl(CWindow* window, CEditString* edit);
    void unbind();
    CWindow* GetDravonWindow() const { return fWindow; }
    CEditString* GetDravonEdit() const { return fDravonEdit; }
    // The clip view that holds the scroll view.
    plat::ui::Control* getClipView() const;

    // The scroll view and the clip view are marked, then the view.
    void setNeedsDisplay(bool needs);
    // The flag to the scroll view and the clip view.
    void setHidden(bool hidden);
    // Text in the control text colour when enabled, else the disabled one.
    void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }

    // As the single-line field's (STRAVELLCocoaEditString).
    bool acceptsFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool takesKeysFirst() const override { return fDravonEdit != nullptr; }
    bool keyDownFirst(plat::ui::Event const& event) override;
    void keyDown(plat::ui::Event const& event) override;
    void keyUp(plat::ui::Event const& event) override;

protected:
    // Clipped to the pane's visible part, the background in the field's
    // colour, then the text.
    void drawRect(plat::ui::Rect dirty) override;
    // SyncAutoGrow and Changed of the field.
    void didChangeText() override;

private:
    // The field's key; whether it consumed it.
    bool fieldTakes(plat::ui::Event const& event);
    void applyColors();

    CWindow* fWindow = nullptr;
    CEditString* fDravonEdit = nullptr;
    bool mEnabled = true;
    bool mBecoming = false;
};

} // namespace Dravon
