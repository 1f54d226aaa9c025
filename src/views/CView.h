#pragma once

#include "core/CMessenger.h"
#include "core/CPointL.h"
#include "graphics/Forward.h"

namespace Dravon {

// A node of a window's view tree. So far it keeps the process-wide mouse
// view (the view under the mouse, which the process forgets when it goes to
// the back or a mouse event falls outside every window), its eraser and its
// place in its port, which the widget skins ask through the views layer
// (core/UpperLayers.h).
class CView : public virtual CMessenger {
public:
    CView() = default;
    // A view that goes away is no longer the mouse view.
    ~CView() override;

    // The view under the mouse, or null.
    static CView* GetMouseView();
    static void SetMouseView(CView* view);
    static void ClearMouseView();

    // The brush that erases the view's background, and through `origin`,
    // when given, the brush's origin. A view with no colours of its own at
    // the root of its tree answers the drawing tools' face brush, origin
    // (0, 0).
    virtual CBrush GetEraser(CPointL* origin) const;

    // The offset from the view's local coordinates to its port's; (0, 0)
    // for a view at the root of its port.
    virtual CPointL LocalToPortOffset() const { return CPointL(); }
    // The point moved from local to port coordinates, in place.
    virtual void LocalToPort(CPointL& point) const;
};

} // namespace Dravon
