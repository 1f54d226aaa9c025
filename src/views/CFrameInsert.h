#pragma once

#include "layout/CPaneBuilder.h"
#include "views/CPane.h"

namespace Dravon {

// A side of a rectangle.
enum ESide : int {
    kSideLeft = 0,
    kSideTop = 1,
    kSideRight = 2,
    kSideBottom = 3,
};

// A pane set into one side of its parent frame pane's frame band, to carry a
// title or a small control that interrupts the frame line. Made, it widens
// the parent's band on its side to hold it. It draws the parent's frame
// over itself except for a ring two pixels wide around each visible child,
// where what lies behind the frame pane shows, so that the children sit in
// a gap of the frame line. It is always a target view. A label whose parent
// is an insert draws in the button text colour.
class CFrameInsert : public CPane {
public:
    using Inherited = CPane;

    // The side from the layout item's alignment: aligned to the top or the
    // bottom, that side; else aligned left or right, that side; else the
    // top.
    CFrameInsert(CView& parent, CExpressView& layout);
    CFrameInsert(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, ESide side);

    // The builder that layout texts reach as "CFrameInsert".
    static CPaneBuilder<CFrameInsert>* GetBuilder();

    // Widens a frame pane parent's inset on the side to at least the
    // insert's width (left, right) or height (top, bottom); a parent of any
    // other kind is left alone.
    void SetParentFrameInset(ESide side);

    ESide GetSide() const { return mSide; }

    // The insert's view rectangle split in two: the rings two pixels wide
    // around its visible children (`children`), and the rest (`own`).
    virtual void GetInsertRegions(CRegion& own, CRegion& children) const;
    // What lies behind its frame pane: the grandparent's eraser, its origin
    // made the insert's; the pane's without a grandparent.
    CBrush GetEraser(CPointL* origin) const override;
    // Its own part shows the parent's content, the children's rings what
    // lies behind the parent.
    void Draw(CViewState const& state) override;

private:
    ESide mSide;
};

} // namespace Dravon
