#pragma once

#include "views/CPane.h"

namespace Dravon {

class CKeyboardMod;
class CScroller;

// A pane whose content (its bounds) may be larger than its view: it scrolls
// the content with the view's scrolling operations, turns the wheel and
// scroll gestures into scrolling, and tells whoever listens up its
// messenger chain where it scrolled to (a CScrollMessage).
//
// A scroller, the framed pane that owns a scroll pane's bars, is found up
// the parent chain when the pane is made; the pane registers its id there
// and the scroller keeps its bars in step with it.
class CScrollPane : public CPane {
public:
    using Inherited = CPane;

    // The pane's layout constructor; the explicit forms take the frame,
    // options, binding, content size and id from the arguments. Each
    // attaches the pane to its scroller last.
    CScrollPane(CView& parent, CExpressView& view);
    CScrollPane(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
                CFlags<unsigned int> binding, int boundsWidth, int boundsHeight, CObjID id);
    CScrollPane(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                int boundsWidth, int boundsHeight, CObjID id);
    ~CScrollPane() override;

    // The builder that layout texts reach as "CScrollPane"; it measures as
    // a pane does.
    static CPaneBuilder<CScrollPane>* GetBuilder();

    // The scroller of the pane: its parent when that is one, or (searching
    // up) the nearest ancestor that is one; null without one.
    virtual CScroller* FindScroller(bool searchUp) const;
    // The pane's id goes to its scroller, which then follows the pane.
    virtual void AttachToScroller();
    // One line and one page of scrolling: lines of 16, pages of the view's
    // size (at least 32) less one line. Callers fill both beforehand, so an
    // override may leave either as it was.
    virtual void GetScrollIncrements(CPointL& line, CPointL& page);
    // A hook before a wheel or gesture scroll is applied: it may change the
    // distance or the axis; nothing here.
    virtual void GetWheelScroll(CPointL& delta, EScrollWheelAxis& axis, int amount, CKeyboardMod const& modifiers)
    {
    }
    // Where Home and End scroll to: the top left, and the furthest position.
    virtual void GetScrollHome(CPointL& position);
    virtual void GetScrollEnd(CPointL& position);

    // The view's SetViewBounds, then the scroller's bars follow.
    void SetViewBounds(CRectL const& newBounds, CPointL const& anchor, double fx, double fy, double (*snap)(double),
                       bool invalidate) override;
    // The news goes up the messenger chain as a CScrollMessage; whether a
    // receiver took it.
    bool SetScrollBars(CPointL const& delta, CPointL const& position, CPointL const& maximum,
                       CPointL const& page) override;
    // The drawing tools' 3-D content brush, from the origin.
    CBrush GetEraser(CPointL* origin) const override;
    // Each fills the area with the eraser.
    void Draw(CViewState const& state) override;
    void DrawBounds(CViewState const& state) override;
    void DrawBackground(CViewState const& state) override;
    // A turn of the wheel scrolls lines (pages with the page-scroll
    // modifier) times the amount, along its axis; a scroll gesture scrolls
    // against its direction. Not while the pane is unable or inactive, nor
    // (the wheel) when the whole content shows: then they go to the view.
    bool HandleMouseWheel(CMouseState const& state, EScrollWheelAxis axis, int amount) override;
    bool HandleMouseScroll(CMouseState const& state, CPointL const& delta) override;

private:
    // Fills the area of the state with the eraser.
    void FillWithEraser(CViewState const& state);
    // Scrolls by the distance along the axis (both, across, else down).
    void ScrollAlong(EScrollWheelAxis axis, CPointL const& delta);
    // The line or page increments, by the page-scroll modifier.
    CPointL WheelIncrement(CKeyboardMod const& modifiers);
};

} // namespace Dravon
