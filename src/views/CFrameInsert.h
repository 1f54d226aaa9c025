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
// title or a small control that interrupts the frame line. It is always a
// target view. A label whose parent is an insert draws in the button text
// colour.
//
// So far it is a plain pane of its own kind: widening its frame pane
// parent's inset, and the drawing that opens the frame line around its
// children, come later.
class CFrameInsert : public CPane {
public:
    // The side from the layout item's alignment: aligned to the top or the
    // bottom, that side; else aligned left or right, that side; else the
    // top.
    CFrameInsert(CView& parent, CExpressView& layout);
    CFrameInsert(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, ESide side);

    // The builder that layout texts reach as "CFrameInsert".
    static CPaneBuilder<CFrameInsert>* GetBuilder();

    // Widens a frame pane parent's inset on the side to the insert's size;
    // a parent of any other kind is left alone. So far it does nothing.
    void SetParentFrameInset(ESide side) {}

    ESide GetSide() const { return mSide; }

private:
    ESide mSide;
};

} // namespace Dravon
