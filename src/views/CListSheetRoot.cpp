#include "views/CListSheetRoot.h"

#include "views/CListSheet.h"

namespace Dravon {

CListSheetRoot::CListSheetRoot(CListSheet* sheet) : CListSheetNode(nullptr), mSheet(sheet) {}

// The rows go while the root still knows its sheet, which forgets them.
CListSheetRoot::~CListSheetRoot() { DisposeChildren(); }

bool CListSheetRoot::GetContentOffset(int* top)
{
    if (!mSheet)
        return false;
    CRectL bounds;
    mSheet->GetBounds(bounds);
    if (top)
        *top = bounds.top;
    return true;
}

void CListSheetRoot::InvalidateParentSize()
{
    if (mSheet)
        mSheet->InvalidateSheetSize();
}

void CListSheetRoot::BuildChildren()
{
    if (mSheet)
        mSheet->BuildRoot(Children());
}

} // namespace Dravon
