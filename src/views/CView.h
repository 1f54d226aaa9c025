#pragma once

#include "core/CMessenger.h"

namespace Dravon {

// A node of a window's view tree. So far it keeps the process-wide mouse
// view: the view under the mouse, which the process forgets when it goes to
// the back or a mouse event falls outside every window.
class CView : public virtual CMessenger {
public:
    CView() = default;
    // A view that goes away is no longer the mouse view.
    ~CView() override;

    // The view under the mouse, or null.
    static CView* GetMouseView();
    static void SetMouseView(CView* view);
    static void ClearMouseView();
};

} // namespace Dravon
