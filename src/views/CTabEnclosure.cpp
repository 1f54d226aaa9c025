/*
 * Answers the window and size questions of a tab enclosure through its stack parent, giving a null
 * window and a zero size when there is no such parent.
 */
#include "views/CTabEnclosure.h"

#include "views/CView.h"

namespace Dravon {

CTabEnclosure::~CTabEnclosure() = default;

CContext* CTabEnclosure::GetStackWindow() const
{
    CView const* const parent = GetStackParent();
    return parent ? parent->GetContext() : nullptr;
}

CPointL CTabEnclosure::EnclosureSize() const
{
    CView const* const parent = GetStackParent();
    if (parent == nullptr)
        return CPointL(0, 0);
    CRectL view;
    parent->GetView(view);
    return CPointL(view.right - view.left, view.bottom - view.top);
}

} // namespace Dravon
