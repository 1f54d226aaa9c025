#pragma once

#include "views/CPane.h"

namespace Dravon {

// The zoom panel of a plug-in dialog: the zoom shown with its + and -
// buttons. So far the least of it: a pane a dialog finds by its id, so the
// filter layer knows the dialog offers zooming.
class CZoomPanel : public CPane {
public:
    CZoomPanel(CView& parent, CRectL const& frame, CObjID id);
    ~CZoomPanel() override;

    // The zoom the panel shows.
    double GetZoom() const { return mZoom; }
    void SetZoom(double zoom) { mZoom = zoom; }
    // Whether the panel shows a render in progress.
    bool IsInProgress() const { return mInProgress; }
    void SetInProgress(bool inProgress) { mInProgress = inProgress; }

private:
    double mZoom = 1;
    bool mInProgress = false;
};

} // namespace Dravon
