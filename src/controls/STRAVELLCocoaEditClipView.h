#pragma once

#include "plat/ui/Control.h"

namespace Dravon {

class CView;

// The view that holds an edit field's native view in the window's content
// and cuts it to the part of the field's pane that can be seen. It is
// flipped and draws nothing of its own; presses reach what it holds only
// where the pane can be seen (NativeSeenPart.h). It holds a plain pointer
// to the pane (null: unbound), which unbinds it when it goes.
class STRAVELLCocoaEditClipView : public plat::ui::Control {
public:
    explicit STRAVELLCocoaEditClipView(plat::ui::Rect frame) : Control(frame) {}

    bool isFlipped() const { return true; }
    void bindPane(CView const* pane) { mPane = pane; }

    plat::ui::Responder* hitTest(plat::ui::Point local) override;

private:
    CView const* mPane = nullptr;
};

} // namespace Dravon
