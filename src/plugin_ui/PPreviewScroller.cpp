#include "plugin_ui/PPreviewScroller.h"

#include "layout/CPaneBuilder.h"
#include "plugin_ui/PDialog.h"
#include "plugin_ui/PPreviewPane.h"

namespace Project {
namespace {

Dravon::CPaneBuilder<PPreviewScroller> gBuilder("PPreviewScroller");

} // namespace

PPreviewScroller::PPreviewScroller(Dravon::CView& parent, Dravon::CExpressView& view) : CPane(parent, view) {}

PPreviewScroller::PPreviewScroller(Dravon::CView& parent, Dravon::CRectL const& frame, Dravon::CObjID id)
    : CPane(parent, frame, 0, 0, id)
{
}

PPreviewScroller::~PPreviewScroller() = default;

Dravon::CPaneBuilder<PPreviewScroller>* PPreviewScroller::GetBuilder() { return &gBuilder; }

PPreviewPane* PPreviewScroller::GetPreviewPane() const
{
    return dynamic_cast<PPreviewPane*>(FindChildPane(kDialog_PreviewPane, true));
}

} // namespace Project
