#include "views/CPane.h"

namespace Dravon {

namespace {

// What a pane takes from its parent when it is attached.
constexpr unsigned int kInherited = CView::kStateSeen | CView::kStateCapable | CView::kStateActive
    | CView::kStateMinimized | CView::kStateMaximized;

} // namespace

CPane::CPane(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
             CObjID id)
    : CView(&parent, frame, options, binding, id)
{
    parent.AppendChild(this);
}

CPane::~CPane()
{
    if (mParent != nullptr)
        mParent->RemoveChild(this);
}

void CPane::SetParent(CView* parent)
{
    mParent = parent;
    SetOwner(parent);
    if (parent != nullptr) {
        SetStateBits(kInherited, false);
        SetStateBits(parent->GetState().Get() & kInherited, true);
    }
    UpdateTargeting();
}

void CPane::VoidParent(CView* parent)
{
    if (mParent == parent)
        mParent = nullptr;
}

} // namespace Dravon
