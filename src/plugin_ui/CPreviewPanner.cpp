/*
 * Ends a pan by sending the tracked view a mouse-up.
 */
#include "plugin_ui/CPreviewPanner.h"

#include "views/CView.h"
#include "windows/CMouseState.h"

namespace Project {

CPreviewPanner::CPreviewPanner(Dravon::CView& view, Dravon::CFlags<unsigned int> options) : CPanner(view, options) {}

CPreviewPanner::~CPreviewPanner() = default;

void CPreviewPanner::TrackEnd(bool)
{
    // Without a view there is nothing to notify.
    if (Dravon::CView* const view = GetView())
        view->MouseUp(Dravon::CMouseClick());
}

} // namespace Project
