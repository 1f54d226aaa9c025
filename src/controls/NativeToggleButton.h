#pragma once

#include "plat/ui/Button.h"

namespace Dravon {

class CView;

// What the platform check box and radio button share: the type is the one
// they set when bound (later changes by the platform are ignored), no focus
// ring, a layer on the current update path; each press and release is told
// to the pane first (an empty click) and then handled by the platform; the
// framework draws them, the platform only when the framework cannot.
class NativeToggleButton : public plat::ui::Button {
public:
    explicit NativeToggleButton(plat::ui::Rect frame);

    void setButtonType(ButtonType type) override {}

    void mouseDown(plat::ui::Event const& event) override;
    void mouseUp(plat::ui::Event const& event) override;
    void rightMouseDown(plat::ui::Event const& event) override;
    void rightMouseUp(plat::ui::Event const& event) override;

    // Presses only where the pane can be seen; elsewhere they pass to
    // what lies behind.
    plat::ui::Responder* hitTest(plat::ui::Point local) override;
    void drawRect(plat::ui::Rect dirty) override;

protected:
    // The pane (null: unbound), with a layer when it draws on the current
    // update path, and the type.
    void bindPane(CView* pane, ButtonType type);
    // The pane's drawing; false when it cannot draw.
    virtual bool drawByFramework() = 0;

private:
    CView* mPane = nullptr;
};

} // namespace Dravon
