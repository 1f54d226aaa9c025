#pragma once

#include <memory>

#include "core/CObjID.h"
#include "graphics/CIconSet.h"
#include "layout/CPaneBuilder.h"
#include "views/CPane.h"

namespace Dravon {

class CSizeBarTracker;

// A thin pane between two sibling panes that moves their shared edge when
// it is dragged. A vertical bar (orientation 0) divides a left pane from a
// right one and moves along x; a horizontal bar (1) divides a top pane from
// a bottom one and moves along y. "Left" stands for left-or-top and "right"
// for right-or-bottom throughout; a pane's size is its width for a vertical
// bar and its height for a horizontal one.
//
// The two panes are found by id in the bar's context, anywhere in its tree,
// whenever they are needed; an id of 0 means no pane on that side. Each may
// have a minimum size, held hard (never smaller) or soft (it snaps to the
// minimum or closed while dragged, and resolves on release). A bar with a
// snap direction closes the pane on that side on a double click and opens
// it again to the size it had, optionally animated for 0.1 s.
class CSizeBar : public CPane {
public:
    enum EOrientation : int { kVertical = 0, kHorizontal = 1 };
    enum ESnapDirection : int { kSnapNone = 0, kSnapLeft = 1, kSnapRight = 2 };
    enum ELimitKind : int { kLimitNone = 0, kLimitHard = 1, kLimitSoft = 2 };
    // The state flag set while the mouse is over the bar.
    static constexpr unsigned int kMouseOver = 0x4;

    // From a layout: "orientation", "snap_direction", "limit_kind",
    // "left_id", "right_id", "left_min", "right_min", "animated", the icon
    // offset, "icon" and "icon_dbg"; the options as the layout gives them.
    CSizeBar(CView& parent, CExpressView& view);
    // From code: no icon. The options gain kView_InvalidOnActivate.
    CSizeBar(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id,
             CObjID leftID, CObjID rightID, EOrientation orientation, ESnapDirection snap, ELimitKind limit,
             int leftMin, int rightMin, bool animated);
    // From code within a layout: the icon keys are read from it.
    CSizeBar(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
             CFlags<unsigned int> binding, CObjID id, CObjID leftID, CObjID rightID, EOrientation orientation,
             ESnapDirection snap, ELimitKind limit, int leftMin, int rightMin, bool animated);
    ~CSizeBar() override;

    static CPaneBuilder<CSizeBar>* GetBuilder();

    // The least (and default) size of a bar of the orientation: 7 across
    // the bar, 11 along it.
    static int DefaultWidth(EOrientation orientation) { return orientation == kHorizontal ? 11 : 7; }
    static int DefaultHeight(EOrientation orientation) { return orientation == kHorizontal ? 7 : 11; }

    EOrientation GetOrientation() const { return mOrientation; }
    ESnapDirection GetSnapDirection() const { return mSnap; }
    ELimitKind GetLimitKind() const { return mLimit; }
    CObjID GetLeftID() const { return mLeftID; }
    CObjID GetRightID() const { return mRightID; }
    int GetLeftMin() const { return mLeftMin; }
    int GetRightMin() const { return mRightMin; }
    int GetSavedSize() const { return mSavedSize; }
    bool IsMouseOver() const { return (mStateFlags & kMouseOver) != 0; }
    CPointL GetIconOffset() const { return mIconOffset; }
    // The two panes, looked up now; null when absent.
    CPane* GetLeftPane() const;
    CPane* GetRightPane() const;

    // The virtual operations it adds, in the order of their slots.

    // A snap direction, and the snap-side pane closed by the bar.
    virtual bool IsSnapClosed() const;
    // Closes the snap-side pane (remembering its size) or opens it again,
    // the bar and both panes moving with it; animated for 0.1 s when the
    // bar is animated and visible. Needs a snap direction and both panes.
    virtual void ToggleSnapOpen();
    virtual bool IsAnimated() const { return mAnimated; }
    virtual void SetAnimated(bool animated) { mAnimated = animated; }
    // The left edge of the bar in its enclosure, whatever the orientation.
    virtual int GetLocation() const;
    // The bar's leading edge to the location, the left pane's trailing edge
    // to the bar's leading edge, the right pane's leading edge to its
    // trailing edge. Needs both panes.
    virtual void SetLocation(int location);
    // The pane's enclosure rectangle, shown; an empty rectangle hides the
    // pane first. Nothing for null.
    virtual void SetPaneRect(CPane* pane, CRectL const& rect);
    // A tracker for a drag of the bar, with the snap-side pane's size when
    // the drag began.
    virtual std::shared_ptr<CSizeBarTracker> MakeTracker(int snapSize);

    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    // The icon, or the bands and the grip, by the interface's brightness.
    void Draw(CViewState const& state) override;
    void MouseEnter(CMouseState const& state) override;
    void MouseLeave() override;
    // The bar cursor of its direction while active and able.
    void SetCursor(CMouseState const& state) override;
    // Starts a drag when active and able and a pane is found.
    void Click(CMouseClick const& click) override;
    // A double click toggles the snap.
    bool MultiClick(CMouseClick const& click, unsigned int count) override;

    // The snap-side pane's size now (0 without a snap direction or both
    // panes).
    int SnapSideSize() const;
    // A drag that ended with the snap-side pane closed (its size when the
    // drag began), or that moved the bar (which opens it).
    void DragEnded(int snapSize, bool moved);

protected:
    // The layout keys of the two sides' ids and minimum sizes.
    struct SideKeys {
        char const* leftID;
        char const* rightID;
        char const* leftMin;
        char const* rightMin;
    };
    // The fixed forms from a layout: geometry, the sides by their keys,
    // "snap_direction", "limit_kind", "animated" and the icon keys.
    CSizeBar(CView& parent, CExpressView& view, EOrientation orientation, SideKeys const& keys);

private:
    // The bar's and both panes' enclosure rectangles.
    struct Rects {
        CRectL bar;
        CRectL left;
        CRectL right;
    };
    Rects GetRects(CPane* left, CPane* right) const;
    // The bar at `bar`, and the panes' facing edges set to its edges.
    void PlaceAround(CRectL const& bar, CPane* left, CPane* right, Rects const& start);
    void ReadIcons(CExpressView& view);

    EOrientation mOrientation;
    ESnapDirection mSnap;
    ELimitKind mLimit;
    CObjID mLeftID;
    CObjID mRightID;
    int mLeftMin;
    int mRightMin;
    bool mSnapClosed = false;
    int mSavedSize = 0;
    bool mAnimated;
    unsigned int mStateFlags = 0;
    CPointL mIconOffset;
    CIconSet mIcon;
    CIconSet mDarkIcon;
};

// A bar between a top and a bottom pane.
class CHorizontalSizeBar : public CSizeBar {
public:
    using Inherited = CSizeBar;

    // "top_id", "bottom_id", "snap_direction", "limit_kind", "top_min",
    // "bottom_min", "animated" and the icon keys.
    CHorizontalSizeBar(CView& parent, CExpressView& view);
    // Limit none, not animated.
    CHorizontalSizeBar(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, CObjID id, CObjID topID, CObjID bottomID, ESnapDirection snap,
                       int topMin, int bottomMin);

    static CPaneBuilder<CHorizontalSizeBar>* GetBuilder();
};

// A bar between a left and a right pane.
class CVerticalSizeBar : public CSizeBar {
public:
    using Inherited = CSizeBar;

    // "left_id", "right_id", "snap_direction", "limit_kind", "left_min",
    // "right_min", "animated" and the icon keys.
    CVerticalSizeBar(CView& parent, CExpressView& view);
    CVerticalSizeBar(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                     CObjID id, CObjID leftID, CObjID rightID, ESnapDirection snap, int leftMin, int rightMin);

    static CPaneBuilder<CVerticalSizeBar>* GetBuilder();
};

// "CSizeBar" defines the bar's constants and fills an undefined width or
// height by the "orientation" key; the fixed forms by their orientation.
template <> class CPaneBuilder<CSizeBar> : public CPaneBuilder<CPane> {
public:
    using CPaneBuilder<CPane>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void SetGlobals(CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
    // The orientation whose defaults fill the layout's undefined sizes.
    virtual CSizeBar::EOrientation MeasuredOrientation(CExpressView& view) const;
};

template <> class CPaneBuilder<CHorizontalSizeBar> : public CPaneBuilder<CSizeBar> {
public:
    using CPaneBuilder<CSizeBar>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void SetGlobals(CExpressView& view) override;
    CSizeBar::EOrientation MeasuredOrientation(CExpressView&) const override { return CSizeBar::kHorizontal; }
};

template <> class CPaneBuilder<CVerticalSizeBar> : public CPaneBuilder<CSizeBar> {
public:
    using CPaneBuilder<CSizeBar>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void SetGlobals(CExpressView& view) override;
    CSizeBar::EOrientation MeasuredOrientation(CExpressView&) const override { return CSizeBar::kVertical; }
};

} // namespace Dravon
