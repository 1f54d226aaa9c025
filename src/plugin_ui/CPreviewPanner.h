#pragma once

#include "windows/CPanner.h"

namespace Project {

// The hand of the filter preview: pans as any panner does, and when the
// drag ends tells the pane the mouse went up, so that the preview is
// filtered again for where it now shows.
class CPreviewPanner : public Dravon::CPanner {
public:
    CPreviewPanner(Dravon::CView& view, Dravon::CFlags<unsigned int> options);
    ~CPreviewPanner() override;

    // The tracked view's MouseUp with an empty click, however the drag
    // ended.
    void TrackEnd(bool cancelled) override;
};

} // namespace Project
