#include "views/CFrameInsert.h"

#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"

namespace Dravon {

namespace {

CPaneBuilder<CFrameInsert> gBuilder("CFrameInsert");

// The layout's alignment codes of an item: 1 left or top, 2 right or
// bottom.
constexpr int kAlignStart = 1;
constexpr int kAlignEnd = 2;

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

} // namespace Dravon
