#include "windows/CDesktop.h"

#include "core/CService.h"
#include "windows/CMenuBar.h"

namespace Dravon {

CDesktop* CDesktop::Get(bool create)
{
    static CServiceT<CDesktop> holder;
    return holder.Get(create);
}

void CDesktop::InstallMenuBar(CMenuBar* bar)
{
    if (bar == mMenuBar)
        return;
    RemoveMenuBar();
    mMenuBar = bar;
}

CMenuBar* CDesktop::RemoveMenuBar()
{
    CMenuBar* const removed = mMenuBar;
    mMenuBar = nullptr;
    return removed;
}

void CDesktop::UpdateMenuBar(bool first, bool second)
{
    if (mMenuBar != nullptr)
        mMenuBar->Update(first, second);
}

void CDesktop::EnterModalState()
{
    if (++mModalDepth == 1) {
        BeginModalState();
        UpdateMenuBar(false, true);
    }
}

void CDesktop::LeaveModalState()
{
    if (mModalDepth == 0)
        return;
    if (--mModalDepth == 0) {
        EndModalState();
        UpdateMenuBar(false, true);
    }
}

void CDesktop::UpdateMonitors() { mMonitors = plat::ui::Screen::screens(); }

} // namespace Dravon
