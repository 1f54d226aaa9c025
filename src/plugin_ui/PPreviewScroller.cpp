#include "plugin_ui/PPreviewScroller.h"

namespace Project {

PPreviewScroller::PPreviewScroller(Dravon::CView& parent, Dravon::CRectL const& frame, Dravon::CObjID id)
    : CPane(parent, frame, 0, 0, id)
{
}

PPreviewScroller::~PPreviewScroller() = default;

} // namespace Project
