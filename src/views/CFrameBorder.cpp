/*
 * Derives a border's three regions and its drawing from one grown rectangle, so what is measured
 * as frame and what is painted agree.
 */
#include "views/CFrameBorder.h"

#include "graphics/CRegion.h"
#include "graphics/CSystemPort.h"
#include "views/CContext.h"
#include "views/CPane.h"
#include "views/CViewState.h"

namespace Dravon {

CFrameBorder::~CFrameBorder() = default;

void CFrameBorder::GetBorderRegion(CRegion& region, CRectL const& rect) const
{
    region.SetRectangle(CFrameGraphic::OuterFrame(rect, mStyle));
}

void CFrameBorder::GetViewRegion(CRegion& region, CRectL const& rect) const { region.SetRectangle(rect); }

void CFrameBorder::GetFrameRegion(CRegion& region, CRectL const& rect) const
{
    // The region is both the first operand and the result of the subtraction, so the grown
    // rectangle has to be in it first.
    GetBorderRegion(region, rect);
    CRegion::DifferenceF(region, CRegion(rect), region);
}

void CFrameBorder::Draw(CViewState const& state, CRectL const& rect) const
{
    CFrameGraphic const graphic(CFrameGraphic::OuterFrame(rect, mStyle), mStyle);
    CPane* const owner = GetOwner();
    if (graphic.TransparentFrame() && owner)
        owner->PaintBehind(state);
    // A root found through the owner wins over the state's port; with neither, nothing is drawn.
    CContext* const root = owner ? owner->GetContext() : nullptr;
    CSystemPort* const port = root ? static_cast<CSystemPort*>(root) : state.GetPort();
    if (port)
        port->DrawGraphic(graphic);
}

} // namespace Dravon
