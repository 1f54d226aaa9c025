#include "windows/STRAVELLCocoaContentView.h"

#include "core/CProcess.h"
#include "graphics/CRegion.h"
#include "plat/gfx/GraphicsContext.h"
#include "windows/CWindow.h"

namespace Dravon {

void STRAVELLCocoaContentView::frameDidChange()
{
    if (mWindow)
        mWindow->UpdateSize();
}

void STRAVELLCocoaContentView::drawRect(plat::ui::Rect dirty)
{
    if (!mWindow)
        return;
    CWindow& window = *mWindow;
    CPointL origin;
    CRegion clip;
    window.GetOriginAndClip(origin, clip);
    // The port draws into this draw's context for its duration only, also
    // when drawing throws.
    struct Back {
        CWindow& window;
        CPointL origin;
        CRegion clip;
        ~Back()
        {
            window.SetPortContext(nullptr, CRectL());
            window.SetDrawing(false);
            window.SetOriginAndClip(origin, clip);
        }
    } const back{window, origin, clip};
    window.SetDrawing(true);
    window.SetPortContext(plat::gfx::GraphicsContext::Current(), CRectL());
    THandlerInfo info;
    info.rect = dirty;
    window.HandleWindowDrawContent(info);
}

} // namespace Dravon
