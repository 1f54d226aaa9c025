#include "windows/CDesktop.h"

#include <algorithm>

#include "core/CService.h"
#include "core/PlatformGeometry.h"
#include "plat/ui/Application.h"
#include "plat/ui/Menu.h"
#include "windows/CMenuBar.h"

namespace Dravon {

CDesktop* CDesktop::Get(bool create)
{
    static CServiceT<CDesktop> holder;
    return holder.Get(create);
}

CDesktop::~CDesktop() { RemoveMenuBar(); }

void CDesktop::InstallMenuBar(CMenuBar* bar)
{
    if (bar == mMenuBar)
        return;
    RemoveMenuBar();
    mMenuBar = bar;
    if (!bar)
        return;
    bar->SetDesktop(this);
    for (unsigned int i = 0; i < bar->MenuCount(); ++i)
        bar->Insert(i, bar->GetMenu(i), false);
}

CMenuBar* CDesktop::RemoveMenuBar()
{
    CMenuBar* const removed = mMenuBar;
    mMenuBar = nullptr;
    if (removed)
        removed->SetDesktop(nullptr);
    return removed;
}

void CDesktop::RedrawMenuBar(bool)
{
    if (std::shared_ptr<plat::ui::Menu> const menu = plat::ui::Application::shared().mainMenu())
        menu->update();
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

void CDesktop::GetMonitorsBounds(CRectL& bounds) const
{
    bounds = CRectL();
    bool first = true;
    for (plat::ui::Screen const& screen : mMonitors) {
        CRectL const rect = TranslateScreenCGtoCRect(screen.frame);
        if (first) {
            bounds = rect;
            first = false;
            continue;
        }
        bounds = CRectL(std::min(bounds.left, rect.left), std::min(bounds.top, rect.top),
                        std::max(bounds.right, rect.right), std::max(bounds.bottom, rect.bottom));
    }
}

} // namespace Dravon
