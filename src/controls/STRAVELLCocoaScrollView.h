#pragma once

#include "plat/ui/ScrollView.h"

namespace Dravon {

// The scroll view of a scrolling multi-line edit field, inside the field's
// clip view, its document the field's text view (STRAVELLCocoaTextView).
// Hiding it hides the text view's clip view with it.
class STRAVELLCocoaScrollView : public plat::ui::ScrollView {
public:
    explicit STRAVELLCocoaScrollView(plat::ui::Rect frame) : ScrollView(frame) {}

    void setFrame(plat::ui::Rect frame) override { ScrollView::setFrame(frame); }
    void setHidden(bool hidden) override;
    // Its frame, scroller and document clipped to the part of the field's
    // pane that can be seen; the platform's own without a field.
    void drawRect(plat::ui::Rect dirty) override;
};

} // namespace Dravon
