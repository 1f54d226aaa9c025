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

    // The hot key: a key code with modifiers that presses the pane in a
    // window that shows hot keys; 0 for none. A pane with a hot key is
    // registered with its window while it is attached.
    virtual bool HasHotKey() const { return mHotKey != 0; }
    virtual unsigned int GetHotKey() const { return mHotKey; }
    // A change from none to a key registers the pane with its window, from
    // a key to none unregisters it; one key for another leaves it.
    virtual void SetHotKey(unsigned int key);
    // Performs the hot key: a pane that is visible, active and able takes
    // the focus (selecting what it holds); true when it has it. False and
    // nothing done otherwise.
    virtual bool HandleHotKey(CKeyboardMessage const& message);
    // Scrubbing: a label's horizontal drag that changes the pane's value,
    // with the drag's phase (6 begin, 7 change, 8 end); a plain pane cannot
    // be scrubbed.
    virtual bool CanScrub() const { return false; }
    virtual void Scrub(CMouseState const& state, double delta, int phase) {}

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

    // Mouse input from the parent, in the pane's coordinates with the port
    // oriented for it. A point in the view region goes on into the pane's
    // tree (MouseInView, ClickView, MouseUpView); one on the frame belongs
    // to the pane itself: it becomes the mouse view, and a click takes the
    // focus, counts as no multiple click and goes to ClickFrame.
    virtual void MouseInPane(CMouseState const& state);
    virtual void ClickPane(CMouseClick const& click);
    virtual void MouseUpPane(CMouseClick const& click);
    // The arrow here.
    virtual void MouseInFrame(CMouseState const& state);
    virtual void ClickFrame(CMouseClick const& click) {}
    virtual void MouseUpFrame(CMouseClick const& click) {}
    // A point on the frame finds the pane itself.
    CView* FindViewByLocation(CPointD const& point) override;
    // What the pane does not take goes on to the parent, the state moved
    // into the parent's coordinates.
    bool ReceiveMouseWheel(CMouseState const& state, EScrollWheelAxis axis, int delta) override;
    bool ReceiveMouseScroll(CMouseState const& state, CPointL const& delta) override;
    // A pane is no drop target of its own: its parent's answer.
    CView* DragTarget(CDrop& drop) override;
    // The tab stops among the children, then on in the parent (which is
    // where a search that finds none goes); never wrapping.
    CView* NextTabStop(CPane* from, bool forward) override;

private:
    // Whether the point (the pane's coordinates) lies in its view region.
    bool ViewRegionHolds(CPointD const& point) const;
    // ClickPane and MouseUpPane: to the view or to the frame.
    void RouteFrameClick(CMouseClick const& click, bool press);
    // The visible pane (within the region when one is given) in port
    // coordinates; false when the pane is not visible, has no root or
    // nothing is left.
    bool VisiblePaneInPort(CRegion const* within, CRegion& region) const;

    CView* mParent = nullptr;
    unsigned int mHotKey = 0;
};

} // namespace Dravon
