#pragma once

#include "plat/ui/ProgressIndicator.h"

namespace Dravon {

class CSystemProgress;
class CWindow;

// The platform progress indicator of a CSystemProgress, drawn by the
// framework. It holds plain pointers to the progress bar and its window and
// owns neither; the progress bar unbinds it when it goes.
class STRAVELLCocoaProgressBar : public plat::ui::ProgressIndicator {
public:
    using plat::ui::ProgressIndicator::ProgressIndicator;

    // Binds the progress bar and window (null: unbound).
    void initProgress(CWindow* window, CSystemProgress* progress);
    CSystemProgress* GetDravonProgress() const { return fDravonProgress; }

    // Presses only where the progress bar can be seen; elsewhere they pass to
    // what lies behind.
    plat::ui::Responder* hitTest(plat::ui::Point local) override;
    // The progress bar's drawing of the value; the platform's own while
    // unbound or in no window.
    void drawRect(plat::ui::Rect dirty) override;

private:
    CWindow* fWindow = nullptr;
    CSystemProgress* fDravonProgress = nullptr;
};

} // namespace Dravon
