#pragma once

#include "plat/ui/Control.h"

namespace Dravon {

// The view that holds an edit field's native view in the window's content
// and cuts it to the part of the field's pane that can be seen. It is
// flipped and draws nothing of its own.
class STRAVELLCocoaEditClipView : public plat::ui::Control {
public:
    explicit STRAVELLCocoaEditClipView(plat::ui::Rect frame) : Control(frame) {}

    bool isFlipped() const { return true; }
};

} // namespace Dravon
