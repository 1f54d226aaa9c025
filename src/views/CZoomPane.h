#pragma once

#include "views/CPane.h"

namespace Dravon {

// A pane that zooms its content. Here is what the zoom marquee needs of it:
// the zoom after a marquee or click, and the pane leaving a running zoom
// tracker when it goes. The zoom itself (its ladder, limits and scale)
// comes with the scale panes.
class CZoomPane : public CPane {
public:
    using CPane::CPane;
    // No running zoom tracker keeps the pane as its observer.
    ~CZoomPane() override;

    // Zooms after a zoom click or marquee to the rectangle (local
    // coordinates); the click is the one that started it. Nothing yet.
    virtual void DoZoomAfterClick(CMouseClick const& click, CRectL const& rect) {}

    // A running zoom tracker forgets the pane as its observer.
    static void RemoveObserver(CZoomPane const* pane);
};

} // namespace Dravon
