#pragma once

#include "views/CView.h"

namespace Dravon {

class CExpressView;
template <class T>
class CPaneBuilder;

// A view with a parent: every view of a window's tree below its root. A pane
// attaches itself to its parent when it is made, and the parent owns it
// from then on (a pane is made with new and deleted by its parent).
//
// Attached, a pane's messages go to its parent, and it takes the parent's
// seen, capable, active, minimized and maximized state.
class CPane : public CView {
public:
    // Appended to the parent's children; the frame is in the parent's
    // coordinates.
    CPane(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id);
    // From a layout statement: its frame in the parent, "view_options",
    // "view_binding" and "view_id"; appended, then given the layout's tips.
    CPane(CView& parent, CExpressView& view);

    // The builder that layout texts reach as "CPane".
    static CPaneBuilder<CPane>* GetBuilder();
    // A pane deleted while still attached leaves its parent first.
    ~CPane() override;

    CView* GetParent() const override { return mParent; }

    // Called by the parent's InsertChild and RemoveChild.
    virtual void SetParent(CView* parent);
    virtual void VoidParent(CView* parent);

private:
    CView* mParent = nullptr;
};

} // namespace Dravon
