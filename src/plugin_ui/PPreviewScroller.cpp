/*
 * Makes the scroller from a layout or in code, and looks the preview pane up at each call instead
 * of keeping a pointer to it.
 */
#include "plugin_ui/PPreviewScroller.h"

#include "controls/SliderTypes.h"
#include "layout/CPaneBuilder.h"
#include "plugin_ui/PDialog.h"
#include "plugin_ui/PPreviewPane.h"

namespace Project {
namespace {

Dravon::CPaneBuilder<PPreviewScroller> gBuilder("PPreviewScroller");

} // namespace

PPreviewScroller::PPreviewScroller(Dravon::CView& parent, Dravon::CExpressView& view) : CScroller(parent, view) {}

PPreviewScroller::PPreviewScroller(Dravon::CView& parent, Dravon::CRectL const& frame, Dravon::CObjID id)
    : CScroller(parent, frame, 0, 0, id, Dravon::CRectL(), Dravon::kScroller_AllControls, Dravon::EFrameStyle(0),
                Dravon::kScrollbarStyle_Default)
{
}

// Called here, while the object is still a PPreviewScroller; during the base destructor virtual
// calls no longer reach this class.
PPreviewScroller::~PPreviewScroller() { DestructPane(); }

Dravon::CPaneBuilder<PPreviewScroller>* PPreviewScroller::GetBuilder() { return &gBuilder; }

PPreviewPane* PPreviewScroller::GetPreviewPane() const
{
    // A null from the search passes through the cast as null.
    return dynamic_cast<PPreviewPane*>(FindChildPane(kDialog_PreviewPane, true));
}

} // namespace Project
