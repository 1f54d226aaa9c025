/*
 * Connects a scrollable pane to its CScroller and turns wheel turns and scroll gestures into moves
 * of the scroll position. Each constructor ends by registering the pane's id with the nearest
 * scroller above it. Wheel and gesture input follow one path: an increment is picked by the
 * modifiers, multiplied by the distance, offered to GetWheelScroll, and then applied by
 * ScrollAlong through ScrollTo. News of a scroll goes out as a CScrollMessage, while a change of
 * the bounds makes the scroller read the pane's values afresh.
 */
#include "views/CScrollPane.h"

#include <algorithm>
#include <cstdint>

#include "core/CKeyboardMod.h"
#include "core/CMessage.h"
#include "core/CoordinateCast.h"
#include "graphics/CDrawTools.h"
#include "graphics/CSystemPort.h"
#include "layout/CPaneBuilder.h"
#include "views/CScroller.h"
#include "views/CViewState.h"
#include "windows/CMouseState.h"

namespace Dravon {
namespace {

CPaneBuilder<CScrollPane> gBuilder("CScrollPane");

// The product is formed in 64 bits and then clamped, since two large ints can overflow int, which
// is undefined: 100000 * 100000 ends at the int limit.
int Product(int a, int b) { return SaturateToInt32(std::int64_t(a) * b); }

} // namespace

CPaneBuilder<CScrollPane>* CScrollPane::GetBuilder() { return &gBuilder; }

// A virtual call in a constructor body runs this class's AttachToScroller, even when a derived
// class overrides it.
CScrollPane::CScrollPane(CView& parent, CExpressView& view) : CPane(parent, view) { AttachToScroller(); }

CScrollPane::CScrollPane(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
                         CFlags<unsigned int> binding, int boundsWidth, int boundsHeight, CObjID id)
    : CPane(parent, view, frame, options, binding, boundsWidth, boundsHeight, id)
{
    AttachToScroller();
}

CScrollPane::CScrollPane(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                         CFlags<unsigned int> binding, int boundsWidth, int boundsHeight, CObjID id)
    : CPane(parent, frame, options, binding, boundsWidth, boundsHeight, id)
{
    AttachToScroller();
}

CScrollPane::~CScrollPane() = default;

CScroller* CScrollPane::FindScroller(bool searchUp) const
{
    // The search starts at the parent, so the pane itself is not considered; without searchUp it
    // ends after that one view.
    for (CView* view = GetParent(); view != nullptr; view = view->GetParent()) {
        if (auto* const scroller = dynamic_cast<CScroller*>(view))
            return scroller;
        if (!searchUp)
            break;
    }
    return nullptr;
}

void CScrollPane::AttachToScroller()
{
    // SetScrollPaneID synchronizes the bars at once, so the pane is asked for its increments and
    // ranges while still under construction. The base must be complete by then, which is why the
    // constructors attach in their bodies.
    if (CScroller* const scroller = FindScroller(true))
        scroller->SetScrollPaneID(ID());
}

void CScrollPane::GetScrollIncrements(CPointL& line, CPointL& page)
{
    CRectL view;
    GetView(view);
    line = CPointL(16, 16);
    // The page keeps one line of the old content in sight: a view 200 high pages by 184. The floor
    // of 32 keeps the step positive, so a view 20 high pages by 16.
    page = CPointL(std::max(view.Width(), 32) - 16, std::max(view.Height(), 32) - 16);
}

void CScrollPane::GetScrollHome(CPointL& position) { position = CPointL(0, 0); }

void CScrollPane::GetScrollEnd(CPointL& position) { position = GetScrollMax(); }

void CScrollPane::SetViewBounds(CRectL const& newBounds, CPointL const& anchor, double fx, double fy,
                                double (*snap)(double), bool invalidate)
{
    CScroller* const scroller = FindScroller(true);
    // The bounds change first, because the scroller reads the new range and page from the pane.
    CPane::SetViewBounds(newBounds, anchor, fx, fy, snap, invalidate);
    if (scroller)
        scroller->SynchronizeScrollBars();
}

bool CScrollPane::SetScrollBars(CPointL const& delta, CPointL const& position, CPointL const& maximum,
                                CPointL const& page)
{
    // The order of the points matters: CScroller::HandleOther reads the delta as point 0 and the
    // position as point 1.
    return SendOther(CScrollMessage(this, ID(), delta, position, maximum, page));
}

CBrush CScrollPane::GetEraser(CPointL* origin) const
{
    if (origin)
        *origin = CPointL(0, 0);
    return CDrawTools::Get(true)->Brush_3DContent();
}

void CScrollPane::FillWithEraser(CViewState const& state)
{
    if (CSystemPort* const port = state.GetPort())
        port->FillRegion(state.GetDrawArea(), GetEraser(nullptr));
}

void CScrollPane::Draw(CViewState const& state) { FillWithEraser(state); }

void CScrollPane::DrawBounds(CViewState const& state) { FillWithEraser(state); }

void CScrollPane::DrawBackground(CViewState const& state) { FillWithEraser(state); }

CPointL CScrollPane::WheelIncrement(CKeyboardMod const& modifiers)
{
    CPointL line(1, 1), page(10, 10);
    GetScrollIncrements(line, page);
    return modifiers.IsPageScroll() ? page : line;
}

void CScrollPane::ScrollAlong(EScrollWheelAxis axis, CPointL const& delta)
{
    CPointL const from = GetScrollPosition();
    CPointL to = from;
    if (axis == kWheelAxis_Both || axis == kWheelAxis_Horizontal)
        to.x = SaturateToInt32(std::int64_t(from.x) + delta.x);
    // Anything but horizontal moves y, so the vertical axis needs no test of its own.
    if (axis != kWheelAxis_Horizontal)
        to.y = SaturateToInt32(std::int64_t(from.y) + delta.y);
    ScrollTo(to, true, false);
}

bool CScrollPane::HandleMouseWheel(CMouseState const& state, EScrollWheelAxis axis, int amount)
{
    CRectL view, bounds;
    GetView(view);
    GetBounds(bounds);
    // Both directions must fit; content that is too large in just one still takes the wheel.
    bool const allShows = view.Width() >= bounds.Width() && view.Height() >= bounds.Height();
    if (!IsAble() || !IsActive() || allShows)
        return CPane::HandleMouseWheel(state, axis, amount);
    CPointL const increment = WheelIncrement(state.Modifiers());
    // Both components are filled whatever the axis, and ScrollAlong uses those the axis names. An
    // amount of 3 with lines of 16 gives 48 each way.
    CPointL delta(Product(increment.x, amount), Product(increment.y, amount));
    GetWheelScroll(delta, axis, amount, state.Modifiers());
    ScrollAlong(axis, delta);
    // The wheel counts as handled even if the position could not move further.
    return true;
}

bool CScrollPane::HandleMouseScroll(CMouseState const& state, CPointL const& distance)
{
    if (!IsAble() || !IsActive())
        return CPane::HandleMouseScroll(state, distance);
    if (distance.x == 0 && distance.y == 0)
        return true;
    EScrollWheelAxis axis = kWheelAxis_Vertical;
    if (distance.x != 0 && distance.y != 0)
        axis = kWheelAxis_Both;
    else if (distance.x != 0)
        axis = kWheelAxis_Horizontal;
    CPointL const increment = WheelIncrement(state.Modifiers());
    // The content follows the fingers: the view moves the other way.
    CPointL delta(SaturateToInt32(-(std::int64_t(distance.x) * increment.x)),
                  SaturateToInt32(-(std::int64_t(distance.y) * increment.y)));
    // The hook gets one amount, the vertical one unless it is zero: a distance of (5, -2) passes
    // -2. Delta and axis go by reference, so ScrollAlong sees what the hook made of them.
    GetWheelScroll(delta, axis, distance.y != 0 ? distance.y : distance.x, state.Modifiers());
    ScrollAlong(axis, delta);
    return true;
}

} // namespace Dravon
