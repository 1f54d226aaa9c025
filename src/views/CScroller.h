#pragma once

#include "controls/SliderTypes.h"
#include "core/CObjID.h"
#include "layout/CPaneBuilder.h"
#include "views/CFramePane.h"

namespace Dravon {

class CScrollPane;
class CScrollbarControl;
class CSizeBox;

// The ids of a scroller's own children, found again by them.
extern CObjID const kID_ScrollerXBar;    // "Dravon/Scroller/HorizontalBar"
extern CObjID const kID_ScrollerYBar;    // "Dravon/Scroller/VerticalBar"
extern CObjID const kID_ScrollerSizeBox; // "Dravon/Scroller/SizeBox"

// What a scroller has (the layout's "scroller_attributes").
enum : unsigned int {
    kScroller_NoControls = 0,
    kScroller_XBar = 0x1,
    kScroller_YBar = 0x2,
    kScroller_SizeBox = 0x4,
    kScroller_WellFrame = 0x8,
    kScroller_AutoHideScrollBars = 0x10,
    kScroller_AllControls = 0x7,
};

// The interiors a scroller answers besides a frame pane's bands: the scroll
// pane's area and the four gaps kept free at the ends of the bars.
enum : unsigned int {
    kInterior_ScrollerPane = 0,
    kInterior_ScrollerGapLeft = 5,
    kInterior_ScrollerGapTop = 6,
    kInterior_ScrollerGapRight = 7,
    kInterior_ScrollerGapBottom = 8,
};

// The framed pane around a scroll pane that owns its scroll bars and size
// box. It makes them when it is made, places them along its bottom and
// right edges, and keeps them in step with the pane:
//
//   +-----------------------------+
//   | scroll pane            | Y  |    T  the bars' thickness
//   |                        | bar|    O  how far a bar overlaps the frame
//   |                        |    |       and the other bar
//   |------------------------+----|
//   | gL | X bar        | gR | SB |    gaps (gL, gT, gR, gB) kept free at
//   +-----------------------------+    the bars' ends for other panes
//
// The scroll pane registers its id here when it is made (CScrollPane finds
// the nearest scroller up its parent chain); the scroller keeps no pointers
// to the pane or its own children, it finds them by id. A scroll of the pane
// comes in as a CScrollMessage that moves the bars; a bar moved by the user
// comes in as a value message that scrolls the pane. With auto-hide a bar
// whose range is empty hides and the pane grows into its place.
class CScroller : public CFramePane {
public:
    using Inherited = CFramePane;

    // The hide state: which bar auto-hide has hidden, and which is being
    // laid out again meanwhile.
    enum : unsigned int {
        kHiddenX = 0x1,
        kHiddenY = 0x2,
        kBusyX = 0x4,
        kBusyY = 0x8,
    };

    // From a layout: a frame pane's frame, frame size, options, binding and
    // id; "frame_style", "scroller_attributes" (7), "scrollbar_style" (0)
    // and the "scroller_gap_..." keys (0).
    CScroller(CView& parent, CExpressView& view);
    CScroller(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
              CObjID id, CRectL const& gaps, CFlags<unsigned int> attributes, EFrameStyle frameStyle,
              EScrollbarStyle barStyle);
    ~CScroller() override;

    // The builder that layout texts reach as "CScroller".
    static CPaneBuilder<CScroller>* GetBuilder();

    // The frame style a scroller draws: the given one, else the well frame
    // when the attributes ask for it, else none.
    static EFrameStyle ScrollerFrameStyle(EFrameStyle style, CFlags<unsigned int> attributes);
    // Across a bar, how far bars overlap, and the least length of a bar: the
    // native bar's for the default style, else the drawn bar's.
    static int DefaultBarThickness(EScrollbarStyle style);
    static int DefaultBarOverlap(EScrollbarStyle style);
    static int DefaultBarLength(EScrollbarStyle style);

    CFlags<unsigned int> GetAttributes() const { return mAttributes; }
    unsigned int GetHideState() const { return mHideState; }
    EScrollbarStyle GetScrollbarStyle() const { return mBarStyle; }
    CRectL GetGaps() const { return mGaps; }
    // The distances from the view's edges to the scroll pane's area.
    CRectL GetInteriorInsets() const { return mInsets; }
    CObjID GetScrollPaneID() const { return mPaneID; }

    // The virtual operations it adds, in the order of their slots.

    // The pane with the id is the one to follow; the bars follow it now.
    virtual void SetScrollPaneID(CObjID id);
    // The registered pane among the children; null when none registered or
    // the child is no scroll pane.
    virtual CScrollPane* GetScrollPane() const;
    virtual CScrollbarControl* GetScrollBarX() const;
    virtual CScrollbarControl* GetScrollBarY() const;
    virtual CSizeBox* GetSizeBox() const;
    // The bars' values, limits, page and steps from the pane (all zero
    // without a pane); with auto-hide a bar hides while its range is empty
    // and the pane grows into its place, and shows again when there is
    // something to scroll. The size box hides only with both bars.
    virtual void SynchronizeScrollBars();
    // Up and down by a line or a page of the pane, and to its home or end;
    // nothing without a pane.
    virtual void DoLineUp();
    virtual void DoLineDown();
    virtual void DoPageUp();
    virtual void DoPageDown();
    virtual void DoHome();
    virtual void DoEnd();
    // A value of one of the bars scrolls the pane there, without telling
    // the bars again; taken even without a pane or a value.
    bool HandleValue(CValueMessage const& message) override;
    // The pane's CScrollMessage moves the value of each bar along whose
    // axis it scrolled.
    bool HandleOther(CMessage const& message) override;

    // Kind 0 (and any above 8) the scroll pane's area, 1 to 4 the frame's
    // bands, 5 to 8 the gaps at the left, top, right and bottom ends of the
    // bars.
    void GetInterior(CRectL& interior, unsigned int kind) const override;
    // The view's adjustment, then the bars follow.
    void AdjustView(CRectL const& frameDelta) override;
    // Page Up, Page Down, Home and End scroll the pane; other keys go to
    // the view.
    bool HandleKeyboard(CKeyboardMessage const& message) override;
    // The wheel and scroll gestures go to the pane first; to the view when
    // there is none or it did not scroll.
    bool HandleMouseWheel(CMouseState const& state, EScrollWheelAxis axis, int amount) override;
    bool HandleMouseScroll(CMouseState const& state, CPointL const& delta) override;

private:
    // The insets and the children for the attributes.
    void Construct();
    // The content rectangle inside the frame, for the present view.
    CRectL ContentRect() const;
    CPane* ChildPane(CObjID id) const;
    // One pass of SynchronizeScrollBars.
    void SynchronizeOnce();
    // Auto-hide of one bar: hides it and grows the pane (and the other bar)
    // into its place while its range is empty, or shows it again.
    void AutoHide(CPane* bar, CPane* otherBar, bool horizontal);
    // Scrolls the pane to a position along the pane's increments.
    void StepTo(int CPointL::*axis, int lines, int pages);

    CFlags<unsigned int> mAttributes;
    unsigned int mHideState = 0;
    EScrollbarStyle mBarStyle;
    CRectL mGaps;
    CRectL mInsets;
    CObjID mPaneID;
};

// "CScroller" gives a layout without a width or a height room for its
// frame and bars, and the frame and the bars as margins, so that the pane
// laid out inside keeps clear of them.
template <> class CPaneBuilder<CScroller> : public CPaneBuilder<CFramePane> {
public:
    using CPaneBuilder<CFramePane>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
