#pragma once

#include "plat/ui/View.h"

namespace Dravon {

class CWindow;

// The content view of a framework window's platform window: the root view
// follows its size (CWindow::UpdateSize), and what the platform asks it to
// draw the window draws (CWindow::HandleWindowDrawContent) with the
// platform's context of that draw as its port.
class STRAVELLCocoaContentView : public plat::ui::View {
public:
    STRAVELLCocoaContentView(plat::ui::Rect frame, double backingScale) : View(frame, backingScale) {}

    void init(CWindow* window) { mWindow = window; }
    CWindow* getDravonWindow() const { return mWindow; }

protected:
    void frameDidChange() override;
    void drawRect(plat::ui::Rect dirty) override;

private:
    CWindow* mWindow = nullptr;
};

} // namespace Dravon
