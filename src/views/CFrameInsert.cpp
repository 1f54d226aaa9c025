/*
 * Places a pane in its parent's frame band and paints it so that the frame line breaks around its
 * children. Construction picks a side and widens the parent's inset there. Drawing splits the view
 * into rings around the visible children and the remainder, and paints each from a different level
 * of the view hierarchy. The eraser goes with the rings: it comes from the grandparent, shifted
 * into the insert's coordinates.
 */
#include "views/CFrameInsert.h"

#include <algorithm>

#include "graphics/CRegion.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/CSystemPort.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "views/CFramePane.h"
#include "views/CViewState.h"

namespace Dravon {

namespace {

CPaneBuilder<CFrameInsert> gBuilder("CFrameInsert");

// The layout's alignment codes of an item: 1 left or top, 2 right or
// bottom.
constexpr int kAlignStart = 1;
constexpr int kAlignEnd = 2;

// How far around each visible child the frame line gives way.
constexpr int kRingWidth = 2;

// Vertical alignment is tested before horizontal, so an item aligned both to the bottom and to the
// left gets the bottom side.
ESide SideOf(CExpressView const& layout)
{
    int const vertical = layout.GetMetric(CExpressView::kVertical);
    if (vertical == kAlignStart)
        return kSideTop;
    if (vertical == kAlignEnd)
        return kSideBottom;
    int const horizontal = layout.GetMetric(CExpressView::kHorizontal);
    if (horizontal == kAlignStart)
        return kSideLeft;
    if (horizontal == kAlignEnd)
        return kSideRight;
    return kSideTop;
}

} // namespace

CPaneBuilder<CFrameInsert>* CFrameInsert::GetBuilder() { return &gBuilder; }

CFrameInsert::CFrameInsert(CView& parent, CExpressView& layout)
    : CPane(parent, layout, LyxaFrame(layout, &parent), LyxaViewOptions(layout, 0, kView_Target, 0),
            LyxaViewBinding(layout, 0, 0, 0), LyxaBoundsWidth(layout, 0), LyxaBoundsHeight(layout, 0),
            LyxaViewID(layout, CObjID())),
      mSide(SideOf(layout))
{
    SetParentFrameInset(mSide);
}

CFrameInsert::CFrameInsert(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, ESide side)
    : CPane(parent, frame, options.Get() | kView_Target, binding, id), mSide(side)
{
    SetParentFrameInset(side);
}

void CFrameInsert::SetParentFrameInset(ESide side)
{
    auto* const frame = dynamic_cast<CFramePane*>(GetParent());
    if (frame == nullptr)
        return;
    CRectL bounds;
    GetBounds(bounds);
    // The inset can only grow here, so several inserts on one side share the largest extent: with
    // a top inset of 6, heights of 12 and 20 leave it at 20.
    CRectL inset = frame->GetInset();
    switch (side) {
    case kSideLeft:
        inset.left = std::max(inset.left, bounds.Width());
        break;
    case kSideRight:
        inset.right = std::max(inset.right, bounds.Width());
        break;
    case kSideBottom:
        inset.bottom = std::max(inset.bottom, bounds.Height());
        break;
    default:
        inset.top = std::max(inset.top, bounds.Height());
        break;
    }
    frame->SetInset(inset);
}

void CFrameInsert::GetInsertRegions(CRegion& own, CRegion& children) const
{
    CRectL view;
    GetView(view);
    own = CRegion(view);
    children = CRegion();
    for (unsigned int i = 0; i < ChildCount(); ++i) {
        CPane* const child = GetChild(i);
        if (child == nullptr || !child->IsVisible())
            continue;
        CRegion pane;
        child->GetPaneRegion(pane);
        // The ring comes from the bounding box of the child's pane region, moved into the insert's
        // coordinates before it grows: a box of (10, 4, 50, 16) there becomes (8, 2, 52, 18).
        CRectL ring = pane.GetBounds();
        child->LocalToEnclosure(ring);
        ring = CRectL(ring.left - kRingWidth, ring.top - kRingWidth, ring.right + kRingWidth,
                      ring.bottom + kRingWidth);
        children = CRegion(children, CRegion(ring), &CRegion::UnionF);
    }
    // Rings may reach past the view, so they are clipped to it before they are taken out of it.
    // The two results then cover the view without overlapping.
    children = CRegion(children, own, &CRegion::IntersectF);
    own = CRegion(own, children, &CRegion::DifferenceF);
}

CBrush CFrameInsert::GetEraser(CPointL* origin) const
{
    CView* const parent = GetParent();
    auto const* const parentPane = dynamic_cast<CPane const*>(parent);
    CView* const grandparent = parentPane != nullptr ? parentPane->GetParent() : nullptr;
    if (grandparent == nullptr)
        return CPane::GetEraser(origin);
    CBrush eraser = grandparent->GetEraser(origin);
    if (origin) {
        // The origin arrives in the grandparent's coordinates, so both offsets come off: (0, 0),
        // with the frame pane at (10, 20) and the insert at (5, 0) inside it, becomes (-15, -20).
        CPointL const up = parent->LocalToEnclosureOffset();
        CPointL const here = LocalToEnclosureOffset();
        *origin = CPointL(origin->x - up.x - here.x, origin->y - up.y - here.y);
    }
    return eraser;
}

void CFrameInsert::Draw(CViewState const& state)
{
    CRegion own;
    CRegion children;
    GetInsertRegions(own, children);
    CRegion const ownPart(own, state.GetDrawArea(), &CRegion::IntersectF);
    if (!ownPart.IsEmpty())
        PaintBehind(CViewState(state, ownPart));
    CRegion rings(children, state.GetDrawArea(), &CRegion::IntersectF);
    if (rings.IsEmpty())
        return;
    auto* const parent = dynamic_cast<CPane*>(GetParent());
    if (parent == nullptr) {
        // Nothing lies behind a parent that is a root: the rings show the
        // parent's content, as the rest does, rather than stay unpainted.
        PaintBehind(CViewState(state, rings));
        return;
    }
    CSystemPort* const port = GetPort();
    if (port == nullptr)
        return;
    // The parent paints in its own coordinates, so the port's origin and the ring region both move
    // by the insert's offset. The port is saved first because the moved origin must not outlast
    // this call.
    CSaveGraphicsPort const save(port);
    CPointL const offset = LocalToEnclosureOffset();
    port->AddOrigin(offset);
    rings.Offset(offset.x, offset.y);
    parent->PaintBehind(CViewState(parent->GetPort(), rings));
}

} // namespace Dravon
