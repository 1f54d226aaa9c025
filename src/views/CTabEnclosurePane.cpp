/*
 * Builds a tab stack inside a pane and keeps it fitted there. The constructors that take a hub end
 * in MakeStack, which sizes the stack to the pane's bounds, adds the docks and only then arranges
 * them. Later size changes reach the docks through AdjustView, and destruction deletes the stack
 * before the pane's own end.
 */
#include "views/CTabEnclosurePane.h"

#include <algorithm>

#include "graphics/CDrawTools.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/CSystemPort.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "views/CTabHub.h"
#include "views/CTabStack.h"
#include "views/CViewState.h"

namespace Dravon {
namespace {

CPaneBuilder<CTabEnclosurePane> gBuilder("CTabEnclosurePane");

} // namespace

CPaneBuilder<CTabEnclosurePane>* CTabEnclosurePane::GetBuilder() { return &gBuilder; }

CTabEnclosurePane::CTabEnclosurePane(CView& parent, CExpressView& view)
    : CPane(parent, view, LyxaFrame(view, &parent), LyxaViewOptions(view, 0, kView_Target, 0),
            LyxaViewBinding(view, 0, 0, 0), LyxaBoundsWidth(view, 0), LyxaBoundsHeight(view, 0),
            LyxaViewID(view, CObjID()))
    , mEnclosureIndex(LyxaEnclosureIndex(view, 0))
{
}

CTabEnclosurePane::CTabEnclosurePane(CView& parent, CExpressView& view, CTabHub* hub)
    : CTabEnclosurePane(parent, view)
{
    // The hub must be set before MakeStack, which asks it for the dock count; the delegated
    // constructor leaves it null.
    mHub = hub;
    MakeStack();
}

CTabEnclosurePane::CTabEnclosurePane(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                                     CFlags<unsigned int> binding, CObjID id, int enclosureIndex, CTabHub* hub)
    : CPane(parent, frame, options.Get() | kView_Target, binding, id)
    , mHub(hub)
    , mEnclosureIndex(enclosureIndex)
{
    MakeStack();
}

CTabEnclosurePane::~CTabEnclosurePane() { CTabEnclosurePane::DestructPane(); }

void CTabEnclosurePane::MakeStack()
{
    CRectL bounds;
    GetBounds(bounds);
    mStack = new CTabStack(*this, bounds, kView_Target, static_cast<unsigned int>(mEnclosureIndex));
    // A hub that reports 3 docks gives 3; a count of 0, or no hub, still gives 1.
    unsigned int const docks = std::max(1u, mHub ? mHub->DockCount(mEnclosureIndex) : 1u);
    for (unsigned int i = 0; i < docks; ++i)
        mStack->AppendDock();
    mStack->ArrangeDocks();
    SnapToStack();
}

void CTabEnclosurePane::AdjustView(CRectL const& frameDelta)
{
    CPane::AdjustView(frameDelta);
    // The stack is null in a pane made without a hub argument, and again once destruction has
    // begun.
    if (!DoesSnap() && mStack != nullptr)
        mStack->SnapDocks();
}

void CTabEnclosurePane::Draw(CViewState const& state)
{
    CSystemPort* const port = state.GetPort();
    if (port == nullptr)
        return;
    CSaveGraphicsPort const save(port);
    port->SetClipRegion(state.GetDrawArea());
    CRectL bounds;
    GetBounds(bounds);
    port->FillRect(bounds, CDrawTools::Get(true)->Brush_Workspace());
}

void CTabEnclosurePane::DestructPane()
{
    if (CTabStack* const stack = mStack) {
        // Cleared before the delete, so that a size change during it finds no stack, and a second
        // call, from the destructor, deletes nothing twice.
        mStack = nullptr;
        delete stack;
    }
    CPane::DestructPane();
}

} // namespace Dravon
