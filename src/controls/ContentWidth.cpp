#include "controls/ContentWidth.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>

#include "core/CRectL.h"
#include "layout/LayoutSum.h"
#include "views/CPane.h"

namespace Dravon {

namespace {

// Whether a visible sibling stands beside the view, to its right: the
// layout placed it there, with its spacing, and the view keeps to its place.
bool HasSiblingBeside(CView const& view, CView const& parent, CRectL const& frame)
{
    for (unsigned int i = 0; i < parent.ChildCount(); ++i) {
        CView const* const sibling = parent.GetChild(i);
        if (sibling == &view || !sibling->IsVisible())
            continue;
        CRectL other;
        sibling->GetEnclosureView(other);
        if (other.top < frame.bottom && frame.top < other.bottom && other.left >= frame.left)
            return true;
    }
    return false;
}

// A row or a column of a layout given no width, written as a plain pane: it
// may widen with what it holds. Windows, cases, frames, scrollers and panes
// given a width keep their sizes.
bool MayWiden(CView const& view)
{
    auto const* const pane = dynamic_cast<CPane const*>(&view);
    return pane && typeid(*pane) == typeid(CPane) && pane->IsWidthFromContent() && pane->GetParent();
}

// Moves the view's right edge towards `right` (its parent's coordinates),
// no further than `placed` when a sibling stands beside it, widening the
// plain panes around it where their own room allows; answers the right
// edge reached.
int WidenTo(CView& view, int right, int placed)
{
    CView* const parent = view.GetParent();
    CRectL frame;
    view.GetEnclosureView(frame);
    if (!parent || right <= frame.right)
        return frame.right;
    int const wanted = HasSiblingBeside(view, *parent, frame) ? std::min(right, placed) : right;
    CRectL room;
    parent->GetView(room);
    int reach = room.right;
    if (reach < wanted && MayWiden(*parent)) {
        CRectL outer;
        parent->GetEnclosureView(outer);
        int const reached = WidenTo(*parent, LayoutSum(outer.right, std::int64_t(wanted) - reach), outer.right);
        reach = LayoutSum(reach, std::int64_t(reached) - outer.right);
    }
    frame.right = std::max(frame.right, std::min(wanted, reach));
    view.SetEnclosureView(frame);
    return frame.right;
}

} // namespace

void FitWidthToContent(CPane& control, int wanted, int least)
{
    if (!control.IsWidthFromContent())
        return;
    CRectL frame;
    control.GetEnclosureView(frame);
    int const width = std::max(wanted, least);
    if (width < frame.Width()) {
        frame.right = LayoutSum(frame.left, width);
        control.SetEnclosureView(frame);
        return;
    }
    WidenTo(control, LayoutSum(frame.left, width), LayoutSum(frame.left, least));
}

} // namespace Dravon
