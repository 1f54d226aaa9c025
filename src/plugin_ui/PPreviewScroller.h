#pragma once

#include "views/CPane.h"

namespace Dravon {
template <class T>
class CPaneBuilder;
} // namespace Dravon

namespace Project {

class PPreviewPane;

// The pane around a filter dialog's preview pane, which the dialog finds by
// its id. Until the framework has scrollers with bars, a plain pane.
class PPreviewScroller : public Dravon::CPane {
public:
    PPreviewScroller(Dravon::CView& parent, Dravon::CExpressView& view);
    PPreviewScroller(Dravon::CView& parent, Dravon::CRectL const& frame, Dravon::CObjID id);
    ~PPreviewScroller() override;

    // The builder that layout texts reach as "PPreviewScroller".
    static Dravon::CPaneBuilder<PPreviewScroller>* GetBuilder();

    // The preview pane among the descendants, by its id; null when the pane
    // with that id is of another kind.
    PPreviewPane* GetPreviewPane() const;
};

} // namespace Project
