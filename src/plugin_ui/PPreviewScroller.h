#pragma once

#include "views/CPane.h"

namespace Project {

// The scroller around a filter dialog's preview pane. So far the least of
// it: a pane the dialog finds by its id.
class PPreviewScroller : public Dravon::CPane {
public:
    PPreviewScroller(Dravon::CView& parent, Dravon::CRectL const& frame, Dravon::CObjID id);
    ~PPreviewScroller() override;
};

} // namespace Project
