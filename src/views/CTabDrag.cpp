#include "views/CTabDrag.h"

#include "views/CTabDock.h"
#include "views/CTabEvent.h"
#include "views/CTabHub.h"
#include "views/CTabPane.h"

namespace Dravon {

CTabDrag::CTabDrag(CTabPane& tab, CPointL const& offset, CTabDock& dock)
    : CDrag(&tab, kTabDragFlags)
    , mTab(&tab)
    , mOffset(offset)
    , mDock(&dock)
{
    // The docks are the drop targets: the drag draws its own outline and
    // finds them itself.
    SetDragFlag(kDragPlatform, false);
}

void CTabDrag::NullDrop()
{
    if (mTab == nullptr || mTab->GetHub() == nullptr || !mTab->GetHub()->CanTearOff(*mTab))
        return;
    CPointD const& where = CurrentMouse().Where();
    CTabEvent::Post(mTab, CPointL(static_cast<int>(where.x) - mOffset.x, static_cast<int>(where.y) - mOffset.y));
}

void CTabDrag::TrackDispose()
{
    if (mDock != nullptr)
        mDock->DoTrackDispose(IsEngaged());
    CDrag::TrackDispose();
}

} // namespace Dravon
