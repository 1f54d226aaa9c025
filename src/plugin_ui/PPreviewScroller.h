#pragma once

#include "views/CScroller.h"

namespace Dravon {
template <class T>
class CPaneBuilder;
} // namespace Dravon

namespace Project {

class PPreviewPane;

// The scroller around a filter dialog's preview pane, with its bars and
// size box, which the dialog finds by its id. The preview pane registers
// with it when it is made, so the bars follow the preview's zoom and
// scrolling and scroll it in turn.
class PPreviewScroller : public Dravon::CScroller {
public:
    using Inherited = Dravon::CScroller;

    // A scroller from a layout.
    PPreviewScroller(Dravon::CView& parent, Dravon::CExpressView& view);
    // In code, with both bars and the size box.
    PPreviewScroller(Dravon::CView& parent, Dravon::CRectL const& frame, Dravon::CObjID id);
    // Its panes go first.
    ~PPreviewScroller() override;

    // The builder that layout texts reach as "PPreviewScroller"; it
    // measures as a scroller does.
    static Dravon::CPaneBuilder<PPreviewScroller>* GetBuilder();

    // The preview pane among the descendants, by its id; null when the pane
    // with that id is of another kind.
    PPreviewPane* GetPreviewPane() const;
};

} // namespace Project
