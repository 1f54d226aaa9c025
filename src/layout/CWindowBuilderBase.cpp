/*
 * Carries a built layout's width, height and optional title over to its window, in the stored
 * state as well as the live size.
 */
#include "layout/CWindowBuilderBase.h"

#include "core/CPointL.h"
#include "layout/CExpressView.h"
#include "windows/CWindow.h"
#include "windows/CWindowState.h"

namespace Dravon {

void CWindowBuilderBase::Finish(CWindow& window, CExpressView& view)
{
    int const width = view.GetMetric(CExpressView::kWidth);
    int const height = view.GetMetric(CExpressView::kHeight);
    CWindowState state;
    window.GetWindowState(state);
    // Changes only the local copy, so it must be written back below.
    state.SetSizeIfZero(CPointL(width, height));
    window.SetWindowState(state);
    window.Size(width, height);
    CString title;
    if (view.Find_CString("window_title", title))
        window.SetTitle(title);
}

} // namespace Dravon
