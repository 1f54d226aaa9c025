#pragma once

#include "core/CObjID.h"
#include "views/CView.h"

namespace Dravon {

class CBorder;
class CExpressView;
template <class T>
class CPaneBuilder;

// The command a pane sends up its messenger chain when it goes, before any
// of its children (CPane::DestructPane). The sender is the pane; a receiver
// may compare it with the panes it knows but must not take it for anything
// more than a CPane: a pane of a derived class sends it again from the base
// destructor, where it is no longer whole.
extern CObjID const kMsg_DisposePane;

// A view with a parent: every view of a window's tree below its root. A pane
// attaches itself to its parent when it is made, and the parent owns it
// from then on (a pane is made with new and deleted by its parent).
//
// Attached, a pane's messages go to its parent, it belongs to its parent's
// tree (context and port), and it takes the parent's visibility, ability,
// activity and window state as its seen, capable, active, minimized and
// maximized bits.
//
// Three regions, in local coordinates, shape what a pane covers:
//
//   pane region    all it covers, frame included
//   view region    where its content is drawn and clicked
//   frame region   what belongs to the frame only
//
// A border (CBorder) given to the pane makes them around the view
// rectangle; without one they come from the Make operations, which give the
// view rectangle, the view rectangle and nothing. The visible plane is what
// the parent leaves of it to show: the parent's visible view less the
// siblings in front. Invalidation, update and redraw work at three levels:
// the plane, the pane and the frame, each within the visible plane.
//
// Drawing from the parent comes in through PaintPane (or the event-driven
// tracker's DrawPane when it tracks the pane); DrawPane draws the view
// region through PaintView and the rest through PaintFrame, each clipped to
// its part. Clicks and moves come in through ClickPane, MouseUpPane and
// MouseInPane: in the view region they go on into the pane's tree, on the
// frame they belong to the pane itself.
//
// A pane that wears a target ring (view option 0x20) is given a focus frame
// as its border while it is the active target. A pane may have a hot key,
// which it registers with its window while it has one.
class CPane : public CView {
public:
    // Appended to the parent's children (the index form inserts at the
    // index); the frame is in the parent's coordinates. Without bounds
    // sizes the bounds take the frame's size. A pane whose attaching throws
    // is not left behind.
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
    // DestructPane.
    ~CPane() override;

    // The builder that layout texts reach as "CPane".
    static CPaneBuilder<CPane>* GetBuilder();

    // -- Attaching

    CView* GetParent() const override { return mParent; }
    // Called by the parent's InsertChild and RemoveChild: attaches the pane
    // to the parent (null: detaches it), registers its hot key with the
    // window, places it by its binding, and invalidates it when it shows.
    // VoidParent detaches it from that parent only.
    virtual void SetParent(CView* parent);
    virtual void VoidParent(CView* parent);
    // The pane's index among its parent's children; 0 without a parent.
    virtual unsigned int GetPaneIndex() const { return mParent ? mParent->GetChildIndex(this) : 0; }

    // -- Regions (local coordinates)

    // The border's regions of the view rectangle, else the Make ones.
    virtual void GetPaneRegion(CRegion& region) const;
    void GetViewRegion(CRegion& region) const override;
    virtual void GetFrameRegion(CRegion& region) const;
    // What the parent leaves visible of it: the parent's visible view less
    // the siblings in front, made local. Untouched without a parent.
    virtual void GetVisiblePlane(CRegion& region) const;
    // The view, pane and frame region within the visible plane.
    void GetVisibleView(CRegion& region) const override;
    virtual void GetVisiblePane(CRegion& region) const;
    virtual void GetVisibleFrame(CRegion& region) const;

    // -- Hot keys and scrubbing

    virtual bool HasHotKey() const { return mHotKey != 0; }
    virtual unsigned int GetHotKey() const { return mHotKey; }
    // A key where there was none registers the pane with its window, none
    // where there was one unregisters it; one key for another leaves the
    // registration alone.
    virtual void SetHotKey(unsigned int key);
    // The pane's hot key was pressed: a visible, active and able pane takes
    // the focus, selecting what it holds (keeping it when it has it, or when
    // it cannot take it); whether it did.
    virtual bool HandleHotKey(CKeyboardMessage const& message);
    // Scrubbing: a label's horizontal drag that changes the pane's value,
    // with the drag's phase (6 begin, 7 change, 8 end); a plain pane cannot
    // be scrubbed.
    virtual bool CanScrub() const { return false; }
    virtual void Scrub(CMouseState const& state, double delta, int phase) {}

    // -- Border

    // The pane takes the border (null: none; it owns it) and deletes the
    // one it had. A visible pane invalidates what changed, within its
    // visible plane: both frames, and what is in only one of the view
    // regions; with `update` it is drawn at once.
    virtual void GiveBorder(CBorder* border, bool update);
    CBorder* GetBorder() const { return mBorder; }
    // The layout gave the pane no width: its builder measured one from what
    // it holds (a row or a column from its children, a popup from its
    // items), so that it may widen when that grows. False for a pane made
    // in code or given a width.
    bool IsWidthFromContent() const { return mWidthFromContent; }

    // -- Orientation and clipping

    // The port's origin moves from this pane's coordinates to its parent's.
    virtual void OrientParent();
    // The port's clip becomes the visible pane (frame).
    virtual void ClipPane();
    virtual void ClipFrame();

    // -- Invalidation, update and redraw at three levels

    // The level's visible region (within the region) is invalidated, or
    // drawn now; nothing while the pane is not visible.
    virtual void InvalidatePlane();
    virtual void InvalidatePlane(CRegion const& region);
    virtual void InvalidatePane();
    virtual void InvalidatePane(CRegion const& region);
    virtual void InvalidateFrame();
    virtual void InvalidateFrame(CRegion const& region);
    virtual void UpdatePlane();
    virtual void UpdatePane();
    virtual void UpdateFrame();
    // Drawn at once (`now`) or else invalidated: the visible pane (frame),
    // within the region for the region forms.
    virtual void RedrawPane(bool now);
    virtual void RedrawPane(CRegion const& region, bool now);
    virtual void RedrawFrame(bool now);
    virtual void RedrawFrame(CRegion const& region, bool now);
    void InvalidateAll() override { InvalidatePane(); }
    void UpdateAll(bool now) override { UpdatePane(); }
    void RedrawAll(bool now) override { RedrawPane(now); }

    // -- Painting and drawing

    // Drawing from the parent, with the port oriented for the pane: the
    // event-driven tracker draws instead when it tracks the pane.
    virtual void PaintPane(CViewState const& state);
    virtual void PaintFrame(CViewState const& state);
    // What lies behind the pane: its parent's content, unless the parent
    // draws back to front (then it has already). PaintBehind paints it
    // regardless; PaintWindow paints the root's content there instead.
    virtual void EraseBehind(CViewState const& state);
    virtual void PaintBehind(CViewState const& state);
    virtual void PaintWindow(CViewState const& state);
    // The view region of the area through PaintView, the rest (the frame)
    // through PaintFrame, each clipped to its part.
    virtual void DrawPane(CViewState const& state);
    // The border's drawing, else DrawBorder.
    virtual void DrawFrame(CViewState const& state);
    virtual void DrawBorder(CViewState const& state) { EraseBehind(state); }
    // A plain pane draws what lies behind it.
    void Draw(CViewState const& state) override { EraseBehind(state); }

    // -- Mouse

    // Mouse input from the parent, in the pane's coordinates with the port
    // oriented for it. A point in the view region goes on into the pane's
    // tree (MouseInView, ClickView, MouseUpView); one on the frame belongs
    // to the pane itself: it becomes the mouse view, and a click, clipped to
    // the frame, takes the focus (dropped when the focus is refused), counts
    // as no multiple click and goes to ClickFrame.
    virtual void MouseInPane(CMouseState const& state);
    // The arrow here.
    virtual void MouseInFrame(CMouseState const& state);
    virtual void ClickPane(CMouseClick const& click);
    virtual void ClickFrame(CMouseClick const& click) {}
    virtual void MouseUpPane(CMouseClick const& click);
    virtual void MouseUpFrame(CMouseClick const& click) {}
    // A point on the frame finds the pane itself.
    CView* FindViewByLocation(CPointD const& point) override;
    // What the pane does not take goes on to the parent, the state moved
    // into the parent's coordinates.
    bool ReceiveMouseWheel(CMouseState const& state, EScrollWheelAxis axis, int delta) override;
    bool ReceiveMouseScroll(CMouseState const& state, CPointL const& delta) override;
    // A pane is no drop target of its own: its parent's answer.
    CView* DragTarget(CDrop& drop) override;

    // -- Going

    // The pane's end, run by its destructor and again by the base
    // destructors of derived panes (so it does nothing the second time):
    // kMsg_DisposePane up the messenger chain while the pane is whole, the
    // children deleted the last first, the border deleted, the hot key
    // unregistered, the pane taken from its parent.
    virtual void DestructPane();

    // -- Regions without a border, for derived panes to shape

    // The view rectangle, the view rectangle, and nothing.
    virtual void MakeBorderRegion(CRegion& region) const;
    virtual void MakeViewRegion(CRegion& region) const;
    virtual void MakeFrameRegion(CRegion& region) const;

    // -- Focus frame

    // Becoming the target while active (or active while the target) gives a
    // pane with a target ring its focus frame; losing either takes it away.
    void Target_Activate() override;
    void Target_Deactivate() override;

    // -- What comes from the parent

    // The parent's offset plus the pane's enclosure offset; (0, 0) without
    // a parent.
    CPointL LocalToPortOffset() const override;
    // The parent's bounds; empty without a parent.
    void GetEnclosureBounds(CRectL& bounds) const override;
    // The view eraser, its origin made relative to the parent's so that a
    // pattern stays aligned with it.
    CBrush GetEraser(CPointL* origin) const override;
    // The parent's fonts.
    CFont LabelFont() const override;
    CFont BoldLabelFont() const override;
    CFont ControlFont() const override;
    CFont PushButtonFont() const override;
    // The tab stops among the children, then on in the parent (which is
    // where a search that finds none goes); never wrapping.
    CView* NextTabStop(CPane* from, bool forward) override;

protected:
    void DoActivate() override;
    void DoDeactivate() override;

private:
    // One of the three regions: the border's of the view rectangle, else
    // the pane's own.
    using MakeRegion = void (CPane::*)(CRegion&) const;
    using BorderRegion = void (CBorder::*)(CRegion&, CRectL const&) const;
    void ShapedRegion(CRegion& region, MakeRegion make, BorderRegion shaped) const;
    // Whether the point (the pane's coordinates) lies in its view region.
    bool ViewRegionHolds(CPointD const& point) const;
    // ClickPane and MouseUpPane: to the view or to the frame.
    void RouteFrameClick(CMouseClick const& click, bool press);
    // The region cut to the visible plane; false when nothing is left.
    bool WithinPlane(CRegion& region) const;
    // The three levels' invalidate and update: the level's visible region
    // (within `within` when given) in port coordinates to the root.
    enum class Level { kPlane, kPane, kFrame };
    void GetVisibleLevel(Level level, CRegion& region) const;
    void InvalidateLevel(Level level, CRegion const* within);
    void UpdateLevel(Level level);
    void RedrawLevel(Level level, CRegion const* within, bool now);
    void ClipLevel(Level level);
    // A pane that wears a target ring takes its focus frame (when the
    // other condition holds), or takes it off.
    void GiveFocusFrame(bool when);
    void TakeFocusFrame();

    CView* mParent = nullptr;
    CBorder* mBorder = nullptr;
    unsigned int mHotKey = 0;
    bool mWidthFromContent = false;
};

// Whether the focus is in a text a user can type into: an editable
// string field, or an editable combo box.
bool TextInputHasFocus();
// Whether the focus is in a field that Enter makes give up the focus: a
// string field, a combo box or a radio popup.
bool EnterSurrenderHasFocus();
// The two panes trade places in their parents.
void SwapPaneLocations(CPane& first, CPane& second);
// From a (t = 0) to b (t = 1) along a quarter sine, eased out: a plus the
// rounded sin(t x pi/2) x (b - a), kept within b and then a.
int SmoothInterpolation(int a, int b, double t);

} // namespace Dravon
