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
// Attached, a pane's messages go to its parent, it belongs to its parent's
// tree (context and port), and it takes the parent's visibility, ability,
// activity and window state as its seen, capable, active, minimized and
// maximized bits.
//
// Without a border the pane's region (all it covers) and its view region
// (where its content draws) are both its view rectangle.
class CPane : public CView {
public:
    // Appended to the parent's children (the last form inserts at the
    // index); the frame is in the parent's coordinates. Without bounds
    // sizes the bounds take the frame's size.
    CPane(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id);
    CPane(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
          int boundsWidth, int boundsHeight, CObjID id);
    CPane(CView& parent, unsigned int index, CRectL const& frame, CFlags<unsigned int> options,
          CFlags<unsigned int> binding, int boundsWidth, int boundsHeight, CObjID id);
    // From a layout statement: its frame in the parent, "view_options",
    // "view_binding", "view_bounds_width", "view_bounds_height" and
    // "view_id"; appended, then given the layout's tips. The other two take
    // the geometry and id from the arguments and the tips from the layout.
    CPane(CView& parent, CExpressView& view);
    CPane(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
          CFlags<unsigned int> binding, CObjID id);
    CPane(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
          CFlags<unsigned int> binding, int boundsWidth, int boundsHeight, CObjID id);
    // The children go, the last first, then the pane leaves its parent.
    ~CPane() override;

    // The builder that layout texts reach as "CPane".
    static CPaneBuilder<CPane>* GetBuilder();

    CView* GetParent() const override { return mParent; }
    // Called by the parent's InsertChild and RemoveChild: attaches the pane
    // to the parent (null: detaches it), places it by its binding, and
    // invalidates it when it shows. VoidParent detaches it from that parent
    // only.
    virtual void SetParent(CView* parent);
    virtual void VoidParent(CView* parent);
    // The pane's index among its parent's children; 0 without a parent.
    virtual unsigned int GetPaneIndex() const { return mParent ? mParent->GetChildIndex(this) : 0; }

    // The parent's offset plus the pane's enclosure offset; (0, 0) without
    // a parent.
    CPointL LocalToPortOffset() const override;
    // The parent's bounds; empty without a parent.
    void GetEnclosureBounds(CRectL& bounds) const override;
    // All the pane covers, in its local coordinates.
    virtual void GetPaneRegion(CRegion& region) const;
    // What the parent leaves visible of it: the parent's visible view less
    // the siblings in front, made local. Untouched without a parent.
    virtual void GetVisiblePlane(CRegion& region) const;
    // The view (pane) region within the visible plane.
    void GetVisibleView(CRegion& region) const override;
    virtual void GetVisiblePane(CRegion& region) const;
    // The view eraser, its origin made relative to the parent's so that a
    // pattern stays aligned with it.
    CBrush GetEraser(CPointL* origin) const override;

    // The pane level of invalidation, update and redraw.
    void InvalidateAll() override { InvalidatePane(); }
    void UpdateAll(bool now) override { UpdatePane(); }
    void RedrawAll(bool now) override { RedrawPane(now); }
    virtual void InvalidatePane();
    virtual void InvalidatePane(CRegion const& region);
    virtual void UpdatePane();
    virtual void RedrawPane(bool now);

    // Drawing from the parent, with the port oriented for the pane: the
    // event-driven tracker draws instead when it tracks the pane.
    virtual void PaintPane(CViewState const& state);
    virtual void PaintFrame(CViewState const& state);
    // The view region of the area through PaintView, the rest (the frame)
    // through PaintFrame, each clipped to its part.
    virtual void DrawPane(CViewState const& state);
    virtual void DrawFrame(CViewState const& state);
    virtual void DrawBorder(CViewState const& state) { EraseBehind(state); }
    // A pane draws what lies behind it: its parent's content, unless the
    // parent draws back to front (then the parent has already).
    void Draw(CViewState const& state) override { EraseBehind(state); }
    virtual void EraseBehind(CViewState const& state);
    virtual void PaintBehind(CViewState const& state);

private:
    // The visible pane (within the region when one is given) in port
    // coordinates; false when the pane is not visible, has no root or
    // nothing is left.
    bool VisiblePaneInPort(CRegion const* within, CRegion& region) const;

    CView* mParent = nullptr;
};

} // namespace Dravon
