#include "views/CPane.h"

#include "layout/CExpressView.h"
#include "layout/CPaneBuilder.h"
#include "layout/LyxaReaders.h"

namespace Dravon {

namespace {

// What a pane takes from its parent when it is attached.
constexpr unsigned int kInherited = CView::kStateSeen | CView::kStateCapable | CView::kStateActive
    | CView::kStateMinimized | CView::kStateMaximized;

CPaneBuilder<CPane> gBuilder("CPane");

// A layout size grown by two cushions, wrapping as layout arithmetic does.
int Grown(int size, int first, int second)
{
    return static_cast<int>(static_cast<unsigned int>(size) + static_cast<unsigned int>(first)
                            + static_cast<unsigned int>(second));
}

} // namespace

CView* CPaneBuilder<CPane>::Build(CView& parent, CExpressView& view) { return new CPane(parent, view); }

void CPaneBuilder<CPane>::Measure(CContext& context, CExpressView& view)
{
    int const width = view.GetMetric(CExpressView::kWidth);
    if (CExpressView::IsDefined(width))
        view.SetMetric(CExpressView::kWidth, Grown(width, LyxaCushionLeft(view, 0), LyxaCushionRight(view, 0)));
    int const height = view.GetMetric(CExpressView::kHeight);
    if (CExpressView::IsDefined(height))
        view.SetMetric(CExpressView::kHeight, Grown(height, LyxaCushionTop(view, 0), LyxaCushionBottom(view, 0)));
    CPaneBuilderBase::Measure(context, view);
}

CPaneBuilder<CPane>* CPane::GetBuilder() { return &gBuilder; }

CPane::CPane(CView& parent, CExpressView& view)
    : CPane(parent, LyxaFrame(view, &parent), LyxaViewOptions(view, 0, 0, 0), LyxaViewBinding(view, 0, 0, 0),
            LyxaViewID(view, CObjID()))
{
    LyxaViewTips(view, *this);
}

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
